/*
 * Keeps a registry of debug actions and editable values and shows it as an ImGui panel, drawn by a
 * render-phase hook. Everything works on one shared ConsoleState. Input comes in as SDL events
 * through ProcessEvent or as plain pointer positions through HandlePointer; both can complete the
 * corner gesture and both answer whether the panel takes the input. A drawn frame builds the panel
 * or the error badge, turns ImGui's triangles into overlay triangles, and then runs the calls its
 * widgets queued. A log sink feeds the Log tab and the error count. Drawing needs a successful
 * Init or InitOffscreen first, while registration and visibility work without one.
 */
#include "platform/debug/DebugConsole.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_stdlib.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/log/Log.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Overlay.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/scene/FrameLoop.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

// When a new record exceeds this count, the oldest line is dropped.
constexpr size_t KeptLogLines = 200;
// Longest gap between one press and the next, not for the whole gesture: three presses may span up
// to 1000 ms.
constexpr uint32_t GesturePressGapMs = 500;
constexpr float GestureCorner = 0.15f; // share of the width and height from the top-left corner
// The error badge sits at the left edge this share of the height down: below a screen's top
// bar and its corner buttons, beside the content in the middle.
constexpr float BadgeTopShare = 0.25f;
// In ImGui points, like the window position it is used for.
constexpr float BadgeEdgeInset = 6.f;

struct LogLine {
    LogLevel Level;
    std::string Text;
};

struct ConsoleState {
    // Held by pointer so that an entry's address survives growth of the vector: Upsert and Find
    // hand that address out, and DrawEntry uses it as the ImGui id.
    std::vector<std::unique_ptr<DebugConsole::Entry>> Entries;
    // Each category once, in order of first use. A name stays only while some entry uses it;
    // DropEmptyCategories restores this after removals.
    std::vector<std::string> CategoryOrder;
    bool Visible = false;

    bool Initialized = false;
    bool SdlBackend = false;
    // Zero until InitOffscreen sets them; HandlePointer then takes the Screen size instead.
    int OffscreenWidth = 0, OffscreenHeight = 0;
    ImGuiContext* Context = nullptr;
    // ImGui keeps only a raw pointer to this texture as its texture id, so this reference must
    // live as long as the context draws.
    std::shared_ptr<Texture> Font;
    uint64_t Hook = 0;
    // Set by Render and read by the input functions, so input is judged by what the last frame
    // showed.
    bool BadgeShown = false;
    // The panel's (or the badge's) rectangle in the last frame, in ImGui points from the
    // top-left: a press there is the panel's even before ImGui has seen the pointer move.
    ImVec2 PanelMin, PanelMax;

    bool Gesture = false;
    bool PointerDown = false;
    // The answer given for the press in progress, kept from its first moment until it is lifted.
    bool PressCaptured = false;
    int Presses = 0;
    uint32_t LastPress = 0;

    bool ErrorNote = false;
    // Zero means that no sink is registered; Hook uses zero the same way.
    int Sink = 0;
    std::mutex LogLock; // log records may come from other threads
    std::deque<LogLine> Lines;
    // Guarded by LogLock together with Lines.
    int Unseen = 0;

    // Widgets put their effects here instead of calling back in the middle of an ImGui frame;
    // Render empties it afterwards.
    std::vector<std::function<void()>> Pending;
    // Reused for each draw command, so its storage is not allocated anew each time.
    std::vector<OverlayVertex> Scratch;

    Event<> Shown, Hidden;
    Event<const std::string&> PropertyChanged;
};

// Never destroyed: the log sink may still be called by records written at exit.
ConsoleState& S() {
    static ConsoleState* state = new ConsoleState;
    return *state;
}

// Registers the sink at most once, so the start functions and SetErrorNotification can each call
// it without doubling the log lines.
void EnsureLogSink() {
    ConsoleState& s = S();
    if (s.Sink != 0) return;
    s.Sink = Log::AddSink([](LogLevel level, const std::string& text) {
        ConsoleState& st = S();
        std::lock_guard<std::mutex> guard(st.LogLock);
        st.Lines.push_back({level, text});
        while (st.Lines.size() > KeptLogLines) st.Lines.pop_front();
        // Levels above Error count too. Errors logged while the panel is open are not counted,
        // since the Log tab already shows them.
        if (level >= LogLevel::Error && st.ErrorNote && !st.Visible) ++st.Unseen;
    });
}

void DropLogSink() {
    ConsoleState& s = S();
    if (s.Sink == 0) return;
    Log::RemoveSink(s.Sink);
    s.Sink = 0;
}

// Finds or creates the entry and returns it with only category, name and kind set; the Add
// functions then fill in the callbacks. An existing entry is reset in place, so it keeps its
// address and its position in the list but none of its old callbacks, even if the kind changes.
DebugConsole::Entry& Upsert(std::string category, std::string name, DebugConsole::EntryKind kind) {
    ConsoleState& s = S();
    // Must run before category is moved from below.
    if (std::find(s.CategoryOrder.begin(), s.CategoryOrder.end(), category) == s.CategoryOrder.end())
        s.CategoryOrder.push_back(category);
    for (auto& e : s.Entries)
        if (e->Category == category && e->Name == name) {
            *e = DebugConsole::Entry{};
            e->Category = std::move(category);
            e->Name = std::move(name);
            e->Kind = kind;
            return *e;
        }
    auto entry = std::make_unique<DebugConsole::Entry>();
    entry->Category = std::move(category);
    entry->Name = std::move(name);
    entry->Kind = kind;
    s.Entries.push_back(std::move(entry));
    return *s.Entries.back();
}

// Removes the categories that no entry uses any more; the remaining ones keep their order.
void DropEmptyCategories() {
    ConsoleState& s = S();
    std::erase_if(s.CategoryOrder, [&s](const std::string& c) {
        for (const auto& e : s.Entries)
            if (e->Category == c) return false;
        return true;
    });
}

// Creates the context and its font texture, or leaves neither behind on failure. It also makes the
// context current, which the SDL back end relies on when Init starts it next.
bool MakeContext(float width, float height) {
    ConsoleState& s = S();
    IMGUI_CHECKVERSION();
    s.Context = ImGui::CreateContext();
    ImGui::SetCurrentContext(s.Context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no layout file next to the game
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(width, height);
    ImGui::StyleColorsDark();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Builds the font atlas, which ImGui needs before its first frame. The pixels belong to the
    // atlas and are not freed here; at one byte each, their size is w * h.
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    s.Font = Texture::FromPixels(w, h, TextureFormat::Alpha8, pixels, static_cast<size_t>(w) * static_cast<size_t>(h));
    if (!s.Font) {
        ImGui::DestroyContext(s.Context);
        s.Context = nullptr;
        Log::Error("Debug console: cannot make its font texture");
        return false;
    }
    s.Font->Name = "DebugConsoleFont";
    // QueueDrawData gets this pointer back from the draw commands and casts it to a Texture again.
    io.Fonts->SetTexID(static_cast<ImTextureID>(s.Font.get()));
    return true;
}

// Adds the drawing hook unless one is already there, so the panel is not drawn twice in a frame.
void AddHook() {
    ConsoleState& s = S();
    if (s.Hook == 0) s.Hook = FrameLoop::AddHook(LoopPhase::Render, DebugConsole::DrawOrder, [] { DebugConsole::Render(); });
}

// --- the panel ---------------------------------------------------------------------

void DrawEntry(DebugConsole::Entry& e) {
    ConsoleState& s = S();
    // The id comes from the entry's address, so items with the same name in different categories
    // do not share widget state.
    ImGui::PushID(&e);
    using Kind = DebugConsole::EntryKind;
    const char* label = e.Name.c_str();
    // The value kinds share one pattern: read the getter into a local, let the widget edit the
    // local, and queue the setter with the new value. The queued call holds its own copy of the
    // setter, so it still works if an earlier call in the queue removes the entry.
    switch (e.Kind) {
    case Kind::Action:
        if (ImGui::Button(label) && e.Action) s.Pending.push_back(e.Action);
        break;
    case Kind::Int: {
        int v = e.GetInt ? e.GetInt() : 0;
        // Without a setter the widget is greyed out and takes no input.
        ImGui::BeginDisabled(!e.SetInt);
        // Typed text is passed on when Enter is pressed, not at each keystroke, so the setter does
        // not see half-typed numbers. The step buttons change the value by 1, or by 10 with Ctrl
        // held.
        if (ImGui::InputInt(label, &v, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue) && e.SetInt)
            s.Pending.push_back([set = e.SetInt, v] { set(v); });
        ImGui::EndDisabled();
        break;
    }
    case Kind::Float: {
        float v = e.GetFloat ? e.GetFloat() : 0.f;
        ImGui::BeginDisabled(!e.SetFloat);
        // Zero steps leave out the plus and minus buttons.
        if (ImGui::InputFloat(label, &v, 0.f, 0.f, "%.3f", ImGuiInputTextFlags_EnterReturnsTrue) && e.SetFloat)
            s.Pending.push_back([set = e.SetFloat, v] { set(v); });
        ImGui::EndDisabled();
        break;
    }
    case Kind::Bool: {
        bool v = e.GetBool ? e.GetBool() : false;
        ImGui::BeginDisabled(!e.SetBool);
        if (ImGui::Checkbox(label, &v) && e.SetBool) s.Pending.push_back([set = e.SetBool, v] { set(v); });
        ImGui::EndDisabled();
        break;
    }
    case Kind::Text: {
        std::string v = e.GetText ? e.GetText() : std::string();
        ImGui::BeginDisabled(!e.SetText);
        if (ImGui::InputText(label, &v, ImGuiInputTextFlags_EnterReturnsTrue) && e.SetText)
            s.Pending.push_back([set = e.SetText, v] { set(v); });
        ImGui::EndDisabled();
        break;
    }
    case Kind::Dropdown: {
        int v = e.GetInt ? e.GetInt() : 0;
        const int count = static_cast<int>(e.Options.size());
        ImGui::BeginDisabled(!e.SetInt || count == 0);
        // An index outside Options gives an empty preview instead of a read past the end: with
        // three options, a value of 3 or -1 shows nothing.
        const char* preview = v >= 0 && v < count ? e.Options[static_cast<size_t>(v)].c_str() : "";
        if (ImGui::BeginCombo(label, preview)) {
            for (int i = 0; i < count; ++i) {
                const bool selected = i == v;
                if (ImGui::Selectable(e.Options[static_cast<size_t>(i)].c_str(), selected) && e.SetInt)
                    s.Pending.push_back([set = e.SetInt, i] { set(i); });
                // Puts the focus on the current option when the list opens.
                if (selected) ImGui::SetItemDefaultFocus();
            }
            ImGui::EndCombo();
        }
        ImGui::EndDisabled();
        break;
    }
    }
    ImGui::PopID();
}

// Draws the panel window with its two tabs and records its rectangle for the hit tests done
// between frames.
void DrawPanel() {
    ConsoleState& s = S();
    const ImGuiIO& io = ImGui::GetIO();
    // Applied when the window appears, so a move or resize by the user lasts until the panel is
    // hidden. On an 800 by 600 display it opens at (24, 18) with a size of 752 by 420.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.03f, io.DisplaySize.y * 0.03f), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.94f, io.DisplaySize.y * 0.7f), ImGuiCond_Appearing);
    bool open = true;
    // ImGui needs End after Begin even when Begin returns false, so only the contents depend on
    // the result.
    const bool expanded = ImGui::Begin("Debug console", &open, ImGuiWindowFlags_NoCollapse);
    s.PanelMin = ImGui::GetWindowPos();
    s.PanelMax = ImVec2(s.PanelMin.x + ImGui::GetWindowWidth(), s.PanelMin.y + ImGui::GetWindowHeight());
    if (expanded) {
        if (ImGui::BeginTabBar("tabs")) {
            if (ImGui::BeginTabItem("Options")) {
                // Index loops: the lists only change after the frame (pending calls).
                for (size_t c = 0; c < s.CategoryOrder.size(); ++c) {
                    if (!ImGui::CollapsingHeader(s.CategoryOrder[c].c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
                    // Scanning the whole list for each category gives its items in registration
                    // order, though entries of different categories may be interleaved.
                    for (size_t i = 0; i < s.Entries.size(); ++i)
                        if (s.Entries[i]->Category == s.CategoryOrder[c]) DrawEntry(*s.Entries[i]);
                }
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Log")) {
                // Held while the lines are drawn, because the sink may add or drop lines from
                // another thread. Avoid logging inside this block: the sink takes the same mutex,
                // which is not recursive.
                std::lock_guard<std::mutex> guard(s.LogLock);
                for (const LogLine& line : s.Lines) {
                    const ImVec4 colour = line.Level >= LogLevel::Error     ? ImVec4(1.f, 0.4f, 0.4f, 1.f)
                                          : line.Level == LogLevel::Warning ? ImVec4(1.f, 0.85f, 0.3f, 1.f)
                                                                            : ImVec4(0.85f, 0.85f, 0.85f, 1.f);
                    ImGui::PushStyleColor(ImGuiCol_Text, colour);
                    // The text goes in as an argument, so percent signs in a log line are not read
                    // as format codes.
                    ImGui::TextWrapped("%s", line.Text.c_str());
                    ImGui::PopStyleColor();
                }
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    ImGui::End();
    // The close button only clears the flag. Hiding is queued, so the handlers of Hidden run after
    // the ImGui frame has ended.
    if (!open) s.Pending.push_back([] { DebugConsole::SetVisible(false); });
}

// Draws the error count as a button that opens the panel. It shares PanelMin and PanelMax with the
// panel, which works because Render draws one or the other, never both.
void DrawBadge(int errors) {
    // Set without a condition, so the badge is pinned there each frame: on a display 600 points
    // high its top is at 150.
    ImGui::SetNextWindowPos(ImVec2(BadgeEdgeInset, ImGui::GetIO().DisplaySize.y * BadgeTopShare));
    ImGui::SetNextWindowBgAlpha(0.f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav;
    const bool expanded = ImGui::Begin("##errors", nullptr, flags);
    S().PanelMin = ImGui::GetWindowPos();
    S().PanelMax = ImVec2(S().PanelMin.x + ImGui::GetWindowWidth(), S().PanelMin.y + ImGui::GetWindowHeight());
    if (expanded) {
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.75f, 0.1f, 0.1f, 0.9f));
        const std::string text = std::to_string(errors) + (errors == 1 ? " error" : " errors");
        if (ImGui::Button(text.c_str())) S().Pending.push_back([] { DebugConsole::SetVisible(true); });
        ImGui::PopStyleColor();
    }
    ImGui::End();
}

// ImGui's triangles as overlay triangles: y flipped to the lower-left origin, texture v
// flipped, clip rectangles as overlay clips.
void QueueDrawData(const ImDrawData* data) {
    // Works in framebuffer pixels: ImGui's points are made relative to the display origin and
    // multiplied by the framebuffer scale, with 1 standing in for a scale that is not positive.
    if (data == nullptr || !data->Valid) return;
    ConsoleState& s = S();
    const float fx = data->FramebufferScale.x > 0.f ? data->FramebufferScale.x : 1.f;
    const float fy = data->FramebufferScale.y > 0.f ? data->FramebufferScale.y : 1.f;
    const float height = data->DisplaySize.y * fy;
    const ImVec2 origin = data->DisplayPos;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback != nullptr || cmd.ElemCount == 0) continue;
            // ClipRect holds left, top, right and bottom in x, y, z and w, not a position and a
            // size.
            const float x1 = (cmd.ClipRect.x - origin.x) * fx, y1 = (cmd.ClipRect.y - origin.y) * fy;
            const float x2 = (cmd.ClipRect.z - origin.x) * fx, y2 = (cmd.ClipRect.w - origin.y) * fy;
            // Written as negated comparisons so that a NaN edge is skipped along with an empty
            // rectangle.
            if (!(x2 > x1) || !(y2 > y1)) continue;
            s.Scratch.clear();
            for (unsigned int e = 0; e < cmd.ElemCount; ++e) {
                // Both offsets belong to the command: IdxOffset picks its first index, and
                // VtxOffset is added to the index value to find the vertex.
                const unsigned int index = cmd.IdxOffset + e;
                if (index >= static_cast<unsigned int>(list->IdxBuffer.Size)) break;
                const unsigned int vi = cmd.VtxOffset + list->IdxBuffer[static_cast<int>(index)];
                if (vi >= static_cast<unsigned int>(list->VtxBuffer.Size)) break;
                const ImDrawVert& v = list->VtxBuffer[static_cast<int>(vi)];
                const ImU32 col = v.col;
                const Color tint(static_cast<float>((col >> IM_COL32_R_SHIFT) & 0xFF) / 255.f,
                                 static_cast<float>((col >> IM_COL32_G_SHIFT) & 0xFF) / 255.f,
                                 static_cast<float>((col >> IM_COL32_B_SHIFT) & 0xFF) / 255.f,
                                 static_cast<float>((col >> IM_COL32_A_SHIFT) & 0xFF) / 255.f);
                // Indexed vertices are written out one by one, as the overlay gets a plain
                // triangle list. At scale 1 and a height of 600, a vertex 100 below the top lands
                // at y = 500.
                s.Scratch.push_back(OverlayVertex{{(v.pos.x - origin.x) * fx, height - (v.pos.y - origin.y) * fy},
                                                  {v.uv.x, 1.f - v.uv.y},
                                                  tint});
            }
            // An index out of range ends the loop early, so an incomplete last triangle is cut
            // off: 7 vertices become 6.
            const int count = static_cast<int>(s.Scratch.size() / 3 * 3);
            if (count == 0) continue;
            // The rectangle starts at its lower edge. With a height of 600, a clip from 100 to 300
            // below the top becomes y = 300 with height 200.
            Overlay::PushClip(Rect(x1, height - y2, x2 - x1, y2 - y1));
            Overlay::DrawTriangles(s.Scratch.data(), count, static_cast<const Texture*>(cmd.GetTexID()));
            Overlay::PopClip();
        }
    }
}

// Takes ImGui points from the top-left. The right and bottom edges are outside, so the zero
// rectangle left by Shutdown contains no point.
bool OverPanel(float x, float y) {
    const ConsoleState& s = S();
    return x >= s.PanelMin.x && x < s.PanelMax.x && y >= s.PanelMin.y && y < s.PanelMax.y;
}

bool IsPointerEvent(uint32_t type) {
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_MOUSEWHEEL || type == SDL_FINGERDOWN || type == SDL_FINGERUP || type == SDL_FINGERMOTION;
}

bool IsKeyEvent(uint32_t type) { return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT; }

// One press for the gesture: three quick ones in the top-left corner toggle the panel.
bool CountGesturePress(bool corner, uint32_t when) {
    ConsoleState& s = S();
    // A press elsewhere breaks the series, so normal play does not add up to a gesture.
    if (!corner) {
        s.Presses = 0;
        return false;
    }
    // The unsigned difference stays right when the millisecond counter wraps. Corner presses at
    // 1000, 1400 and 1850 have gaps of 400 and 450 and count 1, 2, 3; with the second at 1600 the
    // gap is 600 and the count starts again at 1.
    s.Presses = s.Presses > 0 && when - s.LastPress <= GesturePressGapMs ? s.Presses + 1 : 1;
    s.LastPress = when;
    if (s.Presses < 3) return false;
    s.Presses = 0;
    DebugConsole::Toggle();
    return true;
}

// Reduces a mouse or finger press to a corner flag and a timestamp for CountGesturePress. Returns
// true only for the press that completes the gesture.
bool CheckGesture(const SDL_Event& e) {
    bool corner = false;
    uint32_t when = 0;
    // SDL can also report a touch as a mouse press with this id. Skipping those keeps one tap from
    // counting twice, since the finger event is handled below.
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID) {
        int w = 0, h = 0;
        if (SDL_Window* window = SDL_GetWindowFromID(e.button.windowID)) SDL_GetWindowSize(window, &w, &h);
        if (w <= 0 || h <= 0) {
            w = Screen::Width();
            h = Screen::Height();
        }
        // SDL measures from the top-left, so in an 800 by 600 window the corner is x below 120 and
        // y below 90.
        corner = e.button.x < GestureCorner * static_cast<float>(w) && e.button.y < GestureCorner * static_cast<float>(h);
        when = e.button.timestamp;
    } else if (e.type == SDL_FINGERDOWN) {
        // Finger positions are already shares of the window from 0 to 1, so no size is needed.
        corner = e.tfinger.x < GestureCorner && e.tfinger.y < GestureCorner;
        when = e.tfinger.timestamp;
    } else {
        return false;
    }
    return CountGesturePress(corner, when);
}

} // namespace

// Starting again while running changes nothing and returns true. The log sink and the drawing hook
// are added last, so a failed start leaves neither to undo.
bool DebugConsole::Init(void* sdlWindow, void* glContext) {
    ConsoleState& s = S();
    if (s.Initialized) return true;
    if (sdlWindow == nullptr || glContext == nullptr) {
        Log::Error("Debug console: no window to start in");
        return false;
    }
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // A window that reports a zero size still gets a display of at least 1 by 1.
    if (!MakeContext(static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1)))) return false;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        Log::Error("Debug console: the SDL input back end did not start");
        ImGui::DestroyContext(s.Context);
        s.Context = nullptr;
        s.Font.reset();
        return false;
    }
    s.SdlBackend = true;
    s.Initialized = true;
    EnsureLogSink();
    AddHook();
    return true;
}

// Sizes are clamped, so 0 becomes 1. When the console is already started the new size is ignored.
bool DebugConsole::InitOffscreen(int width, int height) {
    ConsoleState& s = S();
    if (s.Initialized) return true;
    s.OffscreenWidth = std::clamp(width, 1, 16384);
    s.OffscreenHeight = std::clamp(height, 1, 16384);
    if (!MakeContext(static_cast<float>(s.OffscreenWidth), static_cast<float>(s.OffscreenHeight))) return false;
    s.SdlBackend = false;
    s.Initialized = true;
    EnsureLogSink();
    AddHook();
    return true;
}

// Undoes the start but keeps the registered items, the visibility and the switches, so a later
// start shows the same panel.
void DebugConsole::Shutdown() {
    ConsoleState& s = S();
    if (s.Hook != 0) {
        FrameLoop::RemoveHook(s.Hook);
        s.Hook = 0;
    }
    if (!s.Initialized) return;
    ImGui::SetCurrentContext(s.Context);
    // The back end keeps its data in the context, so it has to stop before the context is
    // destroyed.
    if (s.SdlBackend) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(s.Context);
    s.Context = nullptr;
    s.Font.reset();
    s.SdlBackend = false;
    s.Initialized = false;
    s.BadgeShown = false;
    s.PanelMin = s.PanelMax = ImVec2(0.f, 0.f);
    // With the error notification on, the sink stays so that errors are still counted.
    if (!s.ErrorNote) DropLogSink();
}

bool DebugConsole::IsInitialized() { return S().Initialized; }

bool DebugConsole::ProcessEvent(const void* sdlEvent) {
    if (sdlEvent == nullptr) return false;
    ConsoleState& s = S();
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    // Checked before the started test, so the gesture also toggles visibility when no panel is
    // running. The press that completes it is kept from the game.
    if (s.Gesture && CheckGesture(e)) return true;
    if (!s.Initialized || !s.SdlBackend) return false;
    ImGui::SetCurrentContext(s.Context);
    // Passed on even while the panel is hidden, so ImGui does not miss the release of a key or
    // button.
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (!s.Visible && !s.BadgeShown) return false;
    const ImGuiIO& io = ImGui::GetIO();
    if (e.type == SDL_MOUSEBUTTONDOWN && OverPanel(static_cast<float>(e.button.x), static_cast<float>(e.button.y)))
        return true;
    if (IsPointerEvent(e.type)) return io.WantCaptureMouse;
    // The badge alone does not take the keyboard.
    if (IsKeyEvent(e.type)) return s.Visible && io.WantCaptureKeyboard;
    return false;
}

bool DebugConsole::HandlePointer(float x, float y, bool pressed) {
    ConsoleState& s = S();
    // Rejected before any state changes, so a bad position neither starts nor ends a press.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    const float width = static_cast<float>(s.OffscreenWidth > 0 ? s.OffscreenWidth : Screen::Width());
    const float height = static_cast<float>(s.OffscreenHeight > 0 ? s.OffscreenHeight : Screen::Height());
    if (pressed && !s.PointerDown && s.Gesture) {
        // Here y grows upwards, so the top corner is the highest 15 percent: above 510 on a screen
        // 600 high.
        const bool corner = x < GestureCorner * width && y > (1.f - GestureCorner) * height;
        // Cut to 32 bits so that the time wraps like SDL's timestamps and the gap test in
        // CountGesturePress still holds.
        const auto ms = static_cast<uint32_t>(static_cast<uint64_t>(Time::RealtimeSinceStartup() * 1000.0) & 0xFFFFFFFFu);
        if (CountGesturePress(corner, ms)) {
            // This return skips the normal update below. Without this line the next call, with the
            // pointer still held, would look like a new press.
            s.PointerDown = pressed;
            return true;
        }
    }
    // Both edges compare with the previous call, so they must be worked out before PointerDown is
    // overwritten.
    const bool newPress = pressed && !s.PointerDown;
    const bool release = !pressed && s.PointerDown;
    s.PointerDown = pressed;
    if (!s.Initialized) return false;
    ImGui::SetCurrentContext(s.Context);
    ImGuiIO& io = ImGui::GetIO();
    // Pixels from the lower-left corner as ImGui points from the top-left.
    ImVec2 scale(1.f, 1.f);
    if (s.SdlBackend && io.DisplayFramebufferScale.x > 0.f && io.DisplayFramebufferScale.y > 0.f)
        scale = io.DisplayFramebufferScale;
    // With a scale of 2 and a height of 1200, the pixel (400, 200) becomes the point (200, 500).
    const ImVec2 point(x / scale.x, (height - y) / scale.y);
    if (!s.SdlBackend) {
        // With SDL input the backend reads the pointer itself.
        io.MousePos = point;
        io.MouseDown[0] = pressed;
    }
    const bool shown = s.Visible || s.BadgeShown;
    // A touch jumps: decide by where it lands (or an open dropdown), not by the last
    // frame's hover, and keep the answer until it is lifted.
    if (newPress)
        s.PressCaptured = shown && (OverPanel(point.x, point.y) ||
                                    ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel));
    // While held, and on the release itself, the answer from the start of the press is repeated: a
    // drag that began in the game stays with the game even when it crosses the panel.
    if (pressed || release) {
        const bool captured = s.PressCaptured;
        if (release) s.PressCaptured = false;
        return captured;
    }
    // Without a press, hovering over the panel is enough to take the pointer.
    return shown && OverPanel(point.x, point.y);
}

// Runs one whole ImGui frame, or none when there is nothing to show.
void DebugConsole::Render() {
    ConsoleState& s = S();
    if (!s.Initialized) return;
    int errors = 0;
    {
        // The count is copied so that the lock is free again before drawing, where the Log tab
        // takes it.
        std::lock_guard<std::mutex> guard(s.LogLock);
        errors = s.Unseen;
    }
    const bool badge = s.ErrorNote && !s.Visible && errors > 0;
    s.BadgeShown = badge;
    if (!s.Visible && !badge) return;

    ImGui::SetCurrentContext(s.Context);
    ImGuiIO& io = ImGui::GetIO();
    if (s.SdlBackend) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        io.DisplaySize = ImVec2(static_cast<float>(s.OffscreenWidth), static_cast<float>(s.OffscreenHeight));
        io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
        // A fixed step keeps offscreen frames independent of real time; ImGui needs a positive
        // one.
        io.DeltaTime = 1.f / 60.f;
    }
    if (!(io.DisplaySize.x > 0.f) || !(io.DisplaySize.y > 0.f)) return; // minimised
    ImGui::NewFrame();
    if (s.Visible) DrawPanel();
    else DrawBadge(errors);
    ImGui::Render();
    QueueDrawData(ImGui::GetDrawData());

    // Calls made from the panel run after its frame: they may change the lists freely.
    std::vector<std::function<void()>> pending;
    // Swapped into a local list because a call may itself queue calls or clear Pending, which
    // would disturb the loop. Calls queued now wait for the next drawn frame.
    pending.swap(s.Pending);
    for (auto& call : pending) call();
}

void DebugConsole::Toggle() { SetVisible(!S().Visible); }

// Setting the current value again does nothing, so the events are raised only on a real change.
// Visible is updated first, so handlers already see the new state.
void DebugConsole::SetVisible(bool visible) {
    ConsoleState& s = S();
    if (s.Visible == visible) return;
    s.Visible = visible;
    if (visible) {
        // Showing the panel marks the errors as seen. The lock ends with this block, before the
        // handlers run, so they may write log records.
        std::lock_guard<std::mutex> guard(s.LogLock);
        s.Unseen = 0;
    }
    if (visible) s.Shown.Raise();
    else s.Hidden.Raise();
}

bool DebugConsole::IsVisible() { return S().Visible; }
Event<>& DebugConsole::OnShown() { return S().Shown; }
Event<>& DebugConsole::OnHidden() { return S().Hidden; }

void DebugConsole::SetGestureTrigger(bool on) {
    S().Gesture = on;
    // Presses made before the switch do not count towards a later gesture.
    S().Presses = 0;
}

bool DebugConsole::GestureTrigger() { return S().Gesture; }

void DebugConsole::SetErrorNotification(bool on) {
    ConsoleState& s = S();
    s.ErrorNote = on;
    // Turning it on starts the sink even without a panel. Turning it off drops the sink only when
    // the console is not started, because the Log tab still needs it.
    if (on) EnsureLogSink();
    else if (!s.Initialized) DropLogSink();
}

bool DebugConsole::ErrorNotification() { return S().ErrorNote; }

int DebugConsole::UnseenErrorCount() {
    std::lock_guard<std::mutex> guard(S().LogLock);
    return S().Unseen;
}

void DebugConsole::AddAction(std::string category, std::string name, std::function<void()> action) {
    Upsert(std::move(category), std::move(name), EntryKind::Action).Action = std::move(action);
}

void DebugConsole::AddInt(std::string category, std::string name, std::function<int()> getter,
                          std::function<void(int)> setter) {
    Entry& e = Upsert(std::move(category), std::move(name), EntryKind::Int);
    e.GetInt = std::move(getter);
    e.SetInt = std::move(setter);
}

void DebugConsole::AddFloat(std::string category, std::string name, std::function<float()> getter,
                            std::function<void(float)> setter) {
    Entry& e = Upsert(std::move(category), std::move(name), EntryKind::Float);
    e.GetFloat = std::move(getter);
    e.SetFloat = std::move(setter);
}

void DebugConsole::AddBool(std::string category, std::string name, std::function<bool()> getter,
                           std::function<void(bool)> setter) {
    Entry& e = Upsert(std::move(category), std::move(name), EntryKind::Bool);
    e.GetBool = std::move(getter);
    e.SetBool = std::move(setter);
}

void DebugConsole::AddText(std::string category, std::string name, std::function<std::string()> getter,
                           std::function<void(const std::string&)> setter) {
    Entry& e = Upsert(std::move(category), std::move(name), EntryKind::Text);
    e.GetText = std::move(getter);
    e.SetText = std::move(setter);
}

void DebugConsole::AddDropdown(std::string category, std::string name, std::vector<std::string> options,
                               std::function<int()> getter, std::function<void(int)> setter) {
    Entry& e = Upsert(std::move(category), std::move(name), EntryKind::Dropdown);
    e.Options = std::move(options);
    e.GetInt = std::move(getter);
    e.SetInt = std::move(setter);
}

// Returns whether an entry was erased.
bool DebugConsole::Remove(std::string_view category, std::string_view name) {
    auto& entries = S().Entries;
    const size_t before = entries.size();
    std::erase_if(entries, [&](const auto& e) { return e->Category == category && e->Name == name; });
    DropEmptyCategories();
    return entries.size() != before;
}

void DebugConsole::RemoveCategory(std::string_view category) {
    std::erase_if(S().Entries, [&](const auto& e) { return e->Category == category; });
    DropEmptyCategories();
}

// Empties both lists together, so no category is left without entries.
void DebugConsole::Clear() {
    S().Entries.clear();
    S().CategoryOrder.clear();
}

// The pointer is valid until the entry is removed. Registering the same category and name again
// keeps the address but replaces the contents.
const DebugConsole::Entry* DebugConsole::Find(std::string_view category, std::string_view name) {
    for (const auto& e : S().Entries)
        if (e->Category == category && e->Name == name) return e.get();
    return nullptr;
}

std::vector<std::string> DebugConsole::Categories() { return S().CategoryOrder; }

std::vector<std::string> DebugConsole::Names(std::string_view category) {
    std::vector<std::string> names;
    for (const auto& e : S().Entries)
        if (e->Category == category) names.push_back(e->Name);
    return names;
}

int DebugConsole::EntryCount() { return static_cast<int>(S().Entries.size()); }

// Runs the action at once, whereas a button press queues it until the frame is over.
bool DebugConsole::Invoke(std::string_view category, std::string_view name) {
    const Entry* e = Find(category, name);
    if (e == nullptr || e->Kind != EntryKind::Action || !e->Action) return false;
    std::function<void()> action = e->Action; // it may remove itself
    action();
    return true;
}

void DebugConsole::NotifyPropertyChanged(const std::string& name) { S().PropertyChanged.Raise(name); }

Event<const std::string&>& DebugConsole::OnPropertyChanged() { return S().PropertyChanged; }

void DebugConsole::ResetForTests() {
    // Goes first, since it still needs the context. It keeps the sink when the error notification
    // is on, hence the separate DropLogSink after the switch is cleared.
    Shutdown();
    ConsoleState& s = S();
    s.ErrorNote = false;
    DropLogSink();
    // Set directly rather than through SetVisible, so Hidden is not raised during the reset.
    s.Visible = false;
    s.Gesture = false;
    s.PointerDown = false;
    s.PressCaptured = false;
    s.Presses = 0;
    s.OffscreenWidth = s.OffscreenHeight = 0;
    s.Pending.clear();
    {
        std::lock_guard<std::mutex> guard(s.LogLock);
        s.Lines.clear();
        s.Unseen = 0;
    }
    Clear();
    s.Shown.Clear();
    s.Hidden.Clear();
    s.PropertyChanged.Clear();
}

} // namespace Platform
