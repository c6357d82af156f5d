// The window's event pump: pointer and key events to the sink in drawable pixels from
// the lower-left, quit and pause notifications, the screen saver; and that drawn frames
// allocate nothing once warm. Needs a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/render/GlyphMeshBuilder.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/render/Window.h"
#include "platform/time/Application.h"
#include "tests/support/AllocationCounter.h"
#include "tests/render/RenderTestScene.h"
#include "tests/support/ScreenshotImage.h"

using namespace Platform;

namespace {

// Opens a real window for each test and stands in for the user by putting hand-made events into
// SDL's queue. Nothing reaches a receiver until the window's pump runs, either through
// Window::PumpEvents or inside a frame.
class WindowEventTest : public RenderTestScene {
protected:
    void SetUp() override {
        // The skip returns from SetUp and the test body does not run, but TearDown still does, so
        // it also has to work when no window was opened.
        if (!ScreenshotImage::HasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        RenderTestScene::SetUp();
        Application::ResetForTests();
        ASSERT_TRUE(Window::Open("window event test", 540, 960));
        // Pumping first moves the system's waiting events into SDL's queue. The flush drops what
        // is queued at that moment, so without the pump a late focus event could still arrive and
        // upset the pause checks.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // whatever the window system sent on opening
        Application::ResetForTests();
    }
    void TearDown() override {
        Window::Close();
        Window::SetEventSink({}); // the receivers were the test's locals
        Application::ResetForTests();
        RenderTestScene::TearDown();
    }

    // One call of the pointer sink, kept so that order and position can be checked after the
    // frame.
    struct Pointer {
        float X, Y;
        bool Pressed;
    };

    // Takes x and y in window units from the top-left, as SDL reports them. SDL copies the event
    // into its queue, so the local may go out of scope.
    static void PushButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void PushWindow(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
};

} // namespace

TEST_F(WindowEventTest, PointerKeysQuitAndPauseReachTheirReceivers) {
    std::vector<Pointer> pointer;
    std::vector<std::pair<int, bool>> keys;
    Window::SetEventSink({[&](float x, float y, bool pressed) { pointer.push_back({x, y, pressed}); },
                          [&](int key, bool pressed) { keys.emplace_back(key, pressed); }, {}});
    // Drawable pixels per window unit. A window 540 wide with a drawable 1080 wide gives 2; the
    // two sizes differ on high-density displays.
    const float sx = static_cast<float>(Screen::Width()) / static_cast<float>(Window::Width());
    const float sy = static_cast<float>(Screen::Height()) / static_cast<float>(Window::Height());

    PushButton(true, 10, 20);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 30;
    move.motion.y = 40;
    // The button mask is what marks this motion as a drag, so the sink should report it as
    // pressed.
    move.motion.state = SDL_BUTTON_LMASK;
    SDL_PushEvent(&move);
    PushButton(false, 30, 40);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_d;
    SDL_PushEvent(&key);
    key.key.repeat = 1; // held down: left out
    SDL_PushEvent(&key);
    key.type = SDL_KEYUP;
    key.key.repeat = 0;
    SDL_PushEvent(&key);
    FrameLoop::RunFrame(1.0 / 60.0); // the FrameStart hook pumps

    ASSERT_EQ(pointer.size(), 3u);
    // Half a unit is added to aim at the middle of the pixel, then y is flipped. At scale 1 and a
    // height of 960, (10, 20) becomes (10.5, 939.5).
    EXPECT_FLOAT_EQ(pointer[0].X, 10.5f * sx);
    EXPECT_FLOAT_EQ(pointer[0].Y, static_cast<float>(Screen::Height()) - 20.5f * sy);
    EXPECT_TRUE(pointer[0].Pressed);
    EXPECT_TRUE(pointer[1].Pressed) << "moving with the button held";
    EXPECT_FALSE(pointer[2].Pressed);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], std::make_pair(static_cast<int>(SDLK_d), true));
    EXPECT_EQ(keys[1], std::make_pair(static_cast<int>(SDLK_d), false));

    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    Window::PumpEvents();
    EXPECT_TRUE(Application::IsPaused());
    // Focus comes back while the window is still minimised, so both conditions must clear before
    // the pause ends. An event pair that merely toggled one flag would unpause here.
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    Window::PumpEvents();
    EXPECT_TRUE(Application::IsPaused()) << "still minimised";
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    Window::PumpEvents();
    EXPECT_FALSE(Application::IsPaused());

    EXPECT_FALSE(Application::QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Window::PumpEvents();
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(WindowEventTest, ScreenSaverFollowsTheNeverSleepSetting) {
    Application::SetScreenNeverSleeps(true);
    // The setting reaches SDL during a pump, so each change needs one before the screen saver
    // state is read.
    Window::PumpEvents();
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    Application::SetScreenNeverSleeps(false);
    Window::PumpEvents();
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
    EXPECT_EQ(Screen::Width(), Window::DrawableWidth());
    (void)Window::DisplayName();
    EXPECT_FALSE(Window::GlRenderer().empty());
}

TEST_F(WindowEventTest, DrawnFramesDoNotAllocateOnceWarm) {
    Renderer::Shutdown();
    ASSERT_TRUE(Renderer::Init(false));
    MakeCamera();
    auto sphere = MeshFactory::Sphere();
    auto material = Material::Create(ShaderKind::Lit, Color::Red());
    std::vector<GlyphPlacement> row;
    for (int i = 0; i < 50; ++i) {
        SceneObject* ball = SceneObject::Create("ball");
        // Ten columns and five rows, 3 units apart: ball 37 sits in column 7 of row 3, at x = 7 *
        // 3 - 15 = 6 and y = 9.
        ball->GetTransform().SetPosition({static_cast<float>(i % 10) * 3.f - 15.f, static_cast<float>(i / 10) * 3.f, 0.f});
        ball->AddComponent<MeshRenderer>(sphere, material);
        // The same vector serves all fifty layouts. Each must leave just the two glyphs of "12" in
        // it, or the instance count at the end would be too high.
        GlyphMeshBuilder::Shared().Layout("12", row);
        for (const auto& g : row)
            SceneObject::Create("glyph", ball)->AddComponent<MeshRenderer>(g.Item->Shape, material)->GetTransform().SetLocalPosition(
                {g.X, 0.f, -1.f});
    }
    Texture atlas(8, 8, TextureFormat::Alpha8);
    auto frame = [&] {
        // Textured and plain quads alternate, so neighbours in the draw order differ in texture.
        for (int q = 0; q < 20; ++q) Overlay::DrawQuad(Rect(q * 20.f, 0, 18, 18), Color::White(), q % 2 ? &atlas : nullptr);
        FrameLoop::RunFrame(1.0 / 60.0);
    };
    // Five frames let buffers and caches grow to their working size before counting starts; the
    // ten counted frames then draw the same content.
    for (int i = 0; i < 5; ++i) frame();
    AllocationCounter::Start();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    // Fifty balls with two glyphs each make 50 * 3 = 150. The twenty overlay quads are not part of
    // this number.
    EXPECT_EQ(Renderer::Stats().Instances, 150);
}
