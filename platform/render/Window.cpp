/*
 * Owns a single SDL window and its OpenGL context, and turns SDL events into calls on the
 * application, the screen and the event sink. Open builds everything in order and registers a
 * frame hook; the hook runs PumpEvents each frame until Close removes it and tears things down in
 * reverse. One WindowState is shared by all functions, and many of them do nothing or return an
 * empty value while its handle is null. Settings made before Open, such as size and vsync, are
 * kept there and applied when the window is made.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/time/Application.h"

namespace Platform {
namespace {

// Handle is the test for an open window. Width and Height are in window points: the size to ask
// for while closed, the size SDL reports once open.
struct WindowState {
    SDL_Window* Handle = nullptr;
    SDL_GLContext Context = nullptr;
    WindowEvents Sink;
    uint64_t Hook = 0;
    int Width = Window::DefaultWidth;
    int Height = Window::DefaultHeight;
    bool Vsync = true;
    bool Focused = true;
    bool Minimised = false;
    int ScreenSaverState = -1; // -1 unknown, 0 allowed, 1 kept off
};

// A function-local static is built at the first call, so code that runs during static
// initialisation can already use it.
WindowState& S() {
    static WindowState s;
    return s;
}

// Reads both sizes together because ToPixels scales by their ratio. On a high-DPI display a 540 x
// 960 window may have a 1080 x 1920 drawable, and Screen gets the latter.
void UpdateScreenSize() {
    WindowState& s = S();
    if (!s.Handle) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(s.Handle, &s.Width, &s.Height);
    SDL_GL_GetDrawableSize(s.Handle, &w, &h);
    Screen::SetSize(w, h);
}

void UpdateScreenSaver() {
    const int want = Application::ScreenNeverSleeps() ? 1 : 0;
    // SDL is called only when the wish changes, so this is cheap enough to run every frame.
    if (S().ScreenSaverState == want) return;
    S().ScreenSaverState = want;
    if (want) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

// Either condition alone pauses, so a window that is restored but still lacks focus stays paused.
void UpdatePause() { Application::NotifyPause(!S().Focused || S().Minimised); }

void SendPointer(int x, int y, bool pressed) {
    if (!S().Sink.Pointer) return;
    const Vector2 p = Window::ToPixels(static_cast<float>(x), static_cast<float>(y));
    S().Sink.Pointer(p.x, p.y, pressed);
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
    WindowState& s = S();
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        s.Focused = false;
        UpdatePause();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        s.Focused = true;
        UpdatePause();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        s.Minimised = true;
        UpdatePause();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        s.Minimised = false;
        UpdatePause();
        UpdateScreenSize();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        UpdateScreenSize();
        break;
    default: break;
    }
}

} // namespace

bool Window::Open(const std::string& title, int width, int height) {
    WindowState& s = S();
    if (s.Handle) {
        Log::Warning("Window: already open");
        return s.Context != nullptr;
    }
    // A size counts only when both numbers are positive; otherwise the stored size stays as it is.
    if (width > 0 && height > 0) {
        s.Width = width;
        s.Height = height;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Window: cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the renderer draws into its own frame buffer
    const std::string name = title.empty() ? Application::DisplayName() : title;
    s.Handle = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.Width, s.Height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.Handle) {
        Log::Error(std::string("Window: cannot open a window: ") + SDL_GetError());
        // SDL counts subsystem starts, so each failed exit after the start above has to give its
        // own back.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    s.Context = SDL_GL_CreateContext(s.Handle);
    // The version is coded as major x 10 + minor, so 3.3 is 33. The query needs a current context,
    // which SDL_GL_CreateContext has just provided.
    if (s.Context && epoxy_gl_version() < 33) {
        Log::Error("Window: OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                   std::to_string(epoxy_gl_version() % 10) + " only; OpenGL 3.3 core is needed");
        SDL_GL_DeleteContext(s.Context);
        s.Context = nullptr;
    }
    if (!s.Context) {
        Log::Error(std::string("Window: OpenGL 3.3 core context not available (") + SDL_GetError() +
                   "); run headless instead");
        SDL_DestroyWindow(s.Handle);
        s.Handle = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GL_MakeCurrent(s.Handle, s.Context);
    // Applies the stored wish, which could only be remembered while there was no context.
    SetVsync(s.Vsync);
    s.Focused = true;
    s.Minimised = false;
    // Unknown matches neither wish, so the next call is sure to reach SDL even if an earlier
    // window had set the same state.
    s.ScreenSaverState = -1;
    UpdateScreenSaver();
    UpdateScreenSize();
    float dpi = 0.f;
    const int display = SDL_GetWindowDisplayIndex(s.Handle);
    // When SDL cannot tell the density, the value Screen already has is left alone.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.f) Screen::SetDpi(dpi);
    // Added last, after every failure exit, so a failed Open leaves no hook behind.
    s.Hook = FrameLoop::AddHook(LoopPhase::FrameStart, PumpOrder, [] { Window::PumpEvents(); });
    Log::Info("Window: " + std::to_string(s.Width) + " x " + std::to_string(s.Height) + " (" +
              std::to_string(Screen::Width()) + " x " + std::to_string(Screen::Height()) + " pixels), " + GlRenderer() +
              ", OpenGL " + GlVersion());
    return true;
}

void Window::Close() {
    WindowState& s = S();
    if (!s.Handle) return;
    // Goes first because the renderer needs the context to release its OpenGL objects. A headless
    // renderer does not depend on this window and keeps running.
    if (Renderer::IsInitialized() && !Renderer::IsHeadless()) Renderer::Shutdown();
    FrameLoop::RemoveHook(s.Hook);
    s.Hook = 0;
    if (s.Context) SDL_GL_DeleteContext(s.Context);
    s.Context = nullptr;
    SDL_DestroyWindow(s.Handle);
    s.Handle = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::IsOpen() { return S().Handle != nullptr; }
void* Window::NativeWindow() { return S().Handle; }
void* Window::NativeGlContext() { return S().Context; }
bool Window::HasGlContext() { return S().Handle != nullptr && S().Context != nullptr; }

void Window::PumpEvents() {
    WindowState& s = S();
    if (!s.Handle) return;
    // Checked every frame so that a change of the application's setting takes effect without a
    // call to the window.
    UpdateScreenSaver();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Quit and window events bypass the raw handler, so it cannot swallow a close request or a
        // focus change. For other events, true skips the handling below.
        if (s.Sink.Raw && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT && s.Sink.Raw(&e)) continue;
        switch (e.type) {
        case SDL_QUIT: Application::RequestQuit(); break;
        case SDL_APP_WILLENTERBACKGROUND: Application::NotifyPause(true); break;
        // Recomputed from the flags rather than simply resumed, so returning without focus leaves
        // the application paused.
        case SDL_APP_DIDENTERFOREGROUND: UpdatePause(); break;
        case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
        // Motion is also sent with no button down, as pressed false, so the sink can follow a
        // hovering pointer.
        case SDL_MOUSEMOTION: SendPointer(e.motion.x, e.motion.y, (e.motion.state & SDL_BUTTON_LMASK) != 0); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) SendPointer(e.button.x, e.button.y, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat == 0 && s.Sink.Key) s.Sink.Key(static_cast<int>(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        default: break;
        }
    }
}

void Window::Swap() {
    if (S().Handle && S().Context) SDL_GL_SwapWindow(S().Handle);
}

void Window::SetEventSink(WindowEvents events) { S().Sink = std::move(events); }

void Window::SetSize(int width, int height) {
    WindowState& s = S();
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    s.Width = width;
    s.Height = height;
    if (s.Handle) {
        SDL_SetWindowSize(s.Handle, width, height);
        // The size is read back because the window system may grant a different one from that
        // requested.
        UpdateScreenSize();
    }
}

int Window::Width() { return S().Width; }
int Window::Height() { return S().Height; }

// Asks SDL directly instead of using the size stored in Screen; 0 when closed.
int Window::DrawableWidth() {
    if (!S().Handle) return 0;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(S().Handle, &w, &h);
    return w;
}

int Window::DrawableHeight() {
    if (!S().Handle) return 0;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(S().Handle, &w, &h);
    return h;
}

void Window::SetTitle(const std::string& title) {
    if (S().Handle) SDL_SetWindowTitle(S().Handle, title.c_str());
}

void Window::SetVsync(bool on) {
    S().Vsync = on;
    if (!HasGlContext()) return;
    // Adaptive vsync first where the driver has it, then plain vsync.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    // Reached when vsync is turned off or the adaptive mode is refused. A failure is logged only
    // when vsync was wanted.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) Log::Info(std::string("Window: no vsync here: ") + SDL_GetError());
}

bool Window::Vsync() { return S().Vsync; }

std::string Window::DisplayName() {
    if (!S().Handle) return "";
    const int display = SDL_GetWindowDisplayIndex(S().Handle);
    // SDL returns null for a display it cannot name, and a std::string must not be built from
    // null.
    const char* name = display >= 0 ? SDL_GetDisplayName(display) : nullptr;
    return name ? name : "";
}

std::string Window::GlRenderer() {
    if (!HasGlContext()) return "";
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return s ? s : "";
}

std::string Window::GlVersion() {
    if (!HasGlContext()) return "";
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return s ? s : "";
}

Vector2 Window::ToPixels(float windowX, float windowY) {
    const WindowState& s = S();
    // Held to at least 1 so the division below cannot be by zero.
    const float ww = static_cast<float>(std::max(s.Width, 1)), wh = static_cast<float>(std::max(s.Height, 1));
    const float dw = static_cast<float>(Screen::Width()), dh = static_cast<float>(Screen::Height());
    // The half point aims at the centre, and y is flipped to count from the bottom. With a 540 x
    // 960 window and 1080 x 1920 pixels, point (0, 0) becomes (1, 1919).
    return {(windowX + 0.5f) * dw / ww, dh - (windowY + 0.5f) * dh / wh};
}

} // namespace Platform
