/*
 * Builds small interface scenes and checks what graphics make of them, from canvas group state
 * down to triangle counts. Results are read in two ways. Some tests ask a component directly for
 * its mesh, layout or effective state, which needs no frame. Others call Frame() and then read the
 * counters of UiRenderer, Overlay and OverlayBridge, or a button state that the frame pass
 * refreshes. The counters and the renderer are reached through static calls, so they belong to no
 * single canvas.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "UiTestScene.h"
#include "platform/render/Camera.h"
#include "platform/render/Overlay.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/text/Font.h"
#include "platform/text/OverlayBridge.h"
#include "platform/text/TextSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

using namespace Platform;
using namespace UiTest;

namespace {
class GraphicTest : public UiTestScene {};
} // namespace

TEST_F(GraphicTest, CanvasGroupsInheritAlphaInteractableAndBlocking) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("panel", &canvas->Object(), {0.5f, 0.5f}, {}, {100, 100});
    RectTransform* row = MakeRect("row", &panel->Object(), {0.5f, 0.5f}, {}, {100, 100});
    RectTransform* icon = MakeRect("icon", &row->Object(), {0.5f, 0.5f}, {}, {100, 100});
    auto* outer = panel->Object().AddComponent<CanvasGroup>();
    auto* inner = row->Object().AddComponent<CanvasGroup>();
    outer->Alpha = 0.5f;
    inner->Alpha = 0.4f;
    // The icon has no group of its own, so its state comes wholly from its ancestors: 0.5 from the
    // panel times 0.4 from the row gives 0.2.
    CanvasGroup::State s = CanvasGroup::EffectiveState(icon->Object());
    EXPECT_FLOAT_EQ(s.Alpha, 0.2f);
    EXPECT_TRUE(s.Interactable);
    EXPECT_TRUE(s.BlocksRaycasts);

    // The two flags are cleared on different groups, so a lookup that stopped at the nearest group
    // would miss the panel's Interactable.
    outer->Interactable = false;
    inner->BlocksRaycasts = false;
    s = CanvasGroup::EffectiveState(icon->Object());
    EXPECT_FALSE(s.Interactable) << "any group above saying no is enough";
    EXPECT_FALSE(s.BlocksRaycasts);
    EXPECT_TRUE(CanvasGroup::EffectiveState(panel->Object()).BlocksRaycasts) << "a child's group does not reach up";

    // The row's own group still counts; only what lies above it is cut off. Alpha is therefore 0.4
    // instead of 0.2, and the panel's Interactable = false no longer reaches the icon.
    inner->IgnoreParentGroups = true;
    s = CanvasGroup::EffectiveState(icon->Object());
    EXPECT_FLOAT_EQ(s.Alpha, 0.4f);
    EXPECT_TRUE(s.Interactable) << "the groups above no longer count";

    inner->IgnoreParentGroups = false;
    // Switching the row's group off drops its alpha and its IgnoreParentGroups alike, which leaves
    // the panel's 0.5 alone.
    inner->SetEnabled(false);
    s = CanvasGroup::EffectiveState(icon->Object());
    EXPECT_FLOAT_EQ(s.Alpha, 0.5f) << "a disabled group does not count";
    outer->Alpha = 1.2f;  // a fade may overshoot
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveState(icon->Object()).Alpha, 1.f);
    // NaN compares unequal to everything, so this passes only if the lookup turns it into a real
    // 0, and the branch then counts as hidden.
    outer->Alpha = std::nanf("");
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveState(icon->Object()).Alpha, 0.f);
}

TEST_F(GraphicTest, FramePassDrawsVisibleGraphicsAndKeepsHiddenState) {
    Canvas* canvas = MakeCanvas();
    Image* bg = MakeImage("bg", &canvas->Object(), {0.5f, 0.5f}, {}, {600, 600});
    RectTransform* popup = MakeRect("popup", &canvas->Object(), {0.5f, 0.5f}, {}, {400, 300});
    auto* group = popup->Object().AddComponent<CanvasGroup>();
    auto* label = MakeRect("label", &popup->Object(), {0.5f, 0.5f}, {}, {400, 100})->Object().AddComponent<Text>();
    label->SetText("Level 3");
    Frame();
    EXPECT_EQ(UiRenderer::LastDrawnGraphics(), 2);
    // "Level 3" has seven characters, but the space makes no quad: six signs of two triangles plus
    // two for the background make 14. The counter runs on from frame to frame, so this exact total
    // holds only after the first one.
    EXPECT_EQ(OverlayBridge::SubmittedTriangles(), 2 + 2 * 6) << "the background and six signs";
    // Frame() may have left calls in the queue, so the pass is run once more by itself and only
    // the growth is checked.
    const int queued = Overlay::QueuedCount();
    UiRenderer::Draw();
    EXPECT_EQ(Overlay::QueuedCount() - queued, 2) << "one overlay call per graphic and texture";

    group->Alpha = 0.f;
    Frame();
    EXPECT_EQ(UiRenderer::LastDrawnGraphics(), 1) << "a faded-out popup draws nothing";
    EXPECT_GT(label->RenderedSize().x, 50.f) << "but keeps its layout";
    // This hides a graphic by its component instead of by a group. With the label still faded out,
    // nothing is left to draw, and the clip depth must still come back to zero.
    bg->SetEnabled(false);
    Frame();
    EXPECT_EQ(UiRenderer::LastDrawnGraphics(), 0);
    EXPECT_EQ(OverlayBridge::ClipDepth(), 0);
}

// With the null renderer and no statistics asked for, the pass draws nothing but keeps the
// buttons' states: a canvas group locking them by its field, by being switched off, and by a
// button moved out from under it, each seen on the next frame.
TEST_F(GraphicTest, OnTheNullRendererThePassDrawsNothingButKeepsButtonStates) {
    // The renderer is chosen before the first Frame(), so each pass below runs on it until the
    // reset at the end.
    ASSERT_TRUE(Renderer::Init(true));
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("panel", &canvas->Object(), {0.5f, 0.5f}, {}, {600, 600});
    auto* group = panel->Object().AddComponent<CanvasGroup>();
    Image* inside = MakeImage("inside", &panel->Object(), {0.5f, 0.5f}, {0, 100}, {200, 80});
    auto* locked = inside->Object().AddComponent<Button>();
    // This button hangs directly on the canvas with no group above it. It is the control: whatever
    // happens to the group, it must stay Normal.
    auto* free = MakeImage("outside", &canvas->Object(), {0.5f, 0.5f}, {0, -500}, {200, 80})->Object().AddComponent<Button>();
    Frame();
    EXPECT_EQ(UiRenderer::LastDrawnGraphics(), 0);
    EXPECT_EQ(OverlayBridge::SubmittedTriangles(), 0);
    EXPECT_EQ(locked->CurrentSelectionState(), SelectionState::Normal);
    struct Step {
        const char* What;
        std::function<void()> Change;
        // The state expected of the button that starts under the group, which is Normal in half of
        // the steps.
        SelectionState Locked;
    };
    // The order matters, as each step starts from what the one before left. Switching the group
    // off frees the button only because Interactable is still false by then, and the last step
    // moves the button out while the group is locking again.
    const std::vector<Step> steps = {
        {"the group's field", [&] { group->Interactable = false; }, SelectionState::Disabled},
        {"the field back", [&] { group->Interactable = true; }, SelectionState::Normal},
        {"locked again", [&] { group->Interactable = false; }, SelectionState::Disabled},
        {"the group switched off", [&] { group->SetEnabled(false); }, SelectionState::Normal},
        {"the group switched on", [&] { group->SetEnabled(true); }, SelectionState::Disabled},
        {"the button moved out", [&] { inside->GetTransform().SetParent(&canvas->GetTransform(), true); },
         SelectionState::Normal},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        step.Change();
        // One frame per step: the change itself is not expected to update the button, the next
        // pass is.
        Frame();
        EXPECT_EQ(locked->CurrentSelectionState(), step.Locked);
        EXPECT_EQ(free->CurrentSelectionState(), SelectionState::Normal);
    }
    Renderer::SetStatisticsWanted(true);
    Frame();
    // The two graphics are the buttons' images; the panel has a group but nothing to draw.
    EXPECT_EQ(UiRenderer::LastDrawnGraphics(), 2) << "drawn once the figures are wanted";
    // The renderer's state is static and would outlast this test, so the reset comes last, once
    // the figures have been read.
    Renderer::ResetForTests();
}

TEST_F(GraphicTest, RadialFillKeepsItsAmountAndCutsTheImage) {
    Canvas* canvas = MakeCanvas();
    Image* timer = MakeImage("timer", &canvas->Object(), {0.5f, 0.5f}, {}, {200, 200});
    timer->SetSprite(Sprites::Circle(64));
    timer->SetType(ImageType::Filled);
    timer->SetFillMethod(FillMethod::Radial360);
    timer->SetFillOrigin(Image::OriginTop);
    timer->SetFillAmount(0.3f);
    EXPECT_FLOAT_EQ(timer->FillAmount(), 0.3f);
    Frame();
    EXPECT_FLOAT_EQ(timer->FillAmount(), 0.3f) << "drawing does not change it";
    struct Case {
        float Amount;
        float Kept;
        int Triangles;
    };
    // The fill is a fan around the centre, starting at the middle of the top edge. On a square the
    // corners lie at 0.125, 0.375, 0.625 and 0.875 of the turn, and each corner passed adds a
    // triangle to the first. So 0.3 passes one corner and gives 2, 0.6 passes two and gives 3, and
    // a full turn gives 5. Amounts outside 0 to 1 are clamped before they are kept.
    const Case cases[] = {{0.3f, 0.3f, 2}, {0.125f, 0.125f, 1}, {0.6f, 0.6f, 3}, {1.f, 1.f, 5},
                          {1.5f, 1.f, 5},  {-1.f, 0.f, 0},      {0.f, 0.f, 0}};
    for (const Case& c : cases) {
        timer->SetFillAmount(c.Amount);
        EXPECT_FLOAT_EQ(timer->FillAmount(), c.Kept) << c.Amount;
        EXPECT_EQ(timer->Mesh().TriangleCount(), c.Triangles) << c.Amount;
    }
    timer->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(timer->FillAmount(), 0.f);
    // A quarter clockwise from the top covers the upper-right quarter of the rectangle.
    timer->SetFillAmount(0.25f);
    const UiMesh& mesh = timer->Mesh();
    ASSERT_EQ(mesh.TriangleCount(), 2);
    for (const UiVertex& v : mesh.Vertices) {
        // Positions are relative to the pivot in the centre, with y pointing up, so the
        // upper-right quarter has no negative coordinates beyond rounding.
        EXPECT_GE(v.Position.x, -0.001f);
        EXPECT_GE(v.Position.y, -0.001f);
    }
    // Horizontal fill from the right keeps the right part.
    timer->SetFillMethod(FillMethod::Horizontal);
    timer->SetFillOrigin(Image::OriginHorizontalRight);
    ASSERT_EQ(timer->Mesh().TriangleCount(), 2);
    // The amount is still 0.25: a quarter of 200 units is 50, so the kept strip runs from x = 50
    // to the right edge at 100.
    EXPECT_NEAR(timer->Mesh().Vertices[0].Position.x, 50.f, 1e-3f);
}

TEST_F(GraphicTest, SlicedRoundedPanelsAndNativeSize) {
    Canvas* canvas = MakeCanvas();
    const Sprite rounded = Sprites::RoundedRect(24);
    ASSERT_TRUE(rounded.IsValid());
    EXPECT_EQ(rounded.Border, Vector4(24, 24, 24, 24));
    // Two borders of 24 and a middle of 4 units make 52; pixel 26 lies in that middle.
    EXPECT_EQ(rounded.Size, Vector2(52, 52));
    EXPECT_EQ(rounded.Source->GetPixel(0, 0).a, 0.f) << "the corner is cut";
    EXPECT_FLOAT_EQ(rounded.Source->GetPixel(26, 26).a, 1.f);
    EXPECT_EQ(Sprites::RoundedRect(24).Source, rounded.Source) << "made once";

    Image* panel = MakeImage("panel", &canvas->Object(), {0.5f, 0.5f}, {}, {600, 300});
    panel->SetSprite(rounded);
    panel->SetType(ImageType::Sliced);
    const UiMesh& mesh = panel->Mesh();
    // Nine pieces of two triangles each; leaving out the centre below takes away one piece and
    // gives 16.
    EXPECT_EQ(mesh.TriangleCount(), 18);
    // The corner piece keeps its 24 units; the middle stretches.
    EXPECT_NEAR(mesh.Vertices[1].Position.x - mesh.Vertices[0].Position.x, 24.f, 1e-3f);
    panel->SetFillCenter(false);
    EXPECT_EQ(panel->Mesh().TriangleCount(), 16);
    // The borders need 48 units but the panel has 30, so both are scaled by 30/48 and 24 becomes
    // 15.
    panel->GetRectTransform().SetSizeDelta({30, 30});  // smaller than both borders: they shrink
    EXPECT_NEAR(panel->Mesh().Vertices[1].Position.x - panel->Mesh().Vertices[0].Position.x, 15.f, 1e-3f);

    Image* icon = MakeImage("icon", &canvas->Object(), {0.5f, 0.5f}, {}, {10, 10});
    icon->SetSprite(Sprites::Circle(96));
    icon->SetNativeSize();
    EXPECT_EQ(icon->GetRectTransform().Rect().Size(), Vector2(96, 96));
    EXPECT_FLOAT_EQ(icon->PreferredWidth(), 96.f);
}

TEST_F(GraphicTest, TextLabelLaysOutInItsRectangle) {
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeRect("price", &canvas->Object(), {0.5f, 0.5f}, {}, {300, 80});
    auto* text = box->Object().AddComponent<Text>();
    text->SetText("1.5k <sprite=2>");
    text->SetFontSize(48);
    text->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    const TextLayoutResult& layout = text->Layout();
    // The layout is measured from the rectangle's corner, so the centre of a 300 by 80 box is
    // (150, 40). The mesh further down is measured from the pivot instead.
    EXPECT_NEAR(layout.Bounds.Center().x, 150.f, 0.01f);
    EXPECT_NEAR(layout.Bounds.Center().y, 40.f, 0.01f);
    EXPECT_EQ(layout.Glyphs.back().Sprite, TextSprites::Gold);
    const UiMesh& mesh = text->Mesh();
    // Letters and icon come from different textures, and a batch holds one texture. The tag stands
    // last in the string, so its batch is the last one too.
    EXPECT_EQ(mesh.Batches.size(), 2u) << "the letters and the icon";
    EXPECT_EQ(mesh.Batches.back().Source, TextSprites::BuiltInAtlas().get());
    // The mesh is in the rectangle's space around the pivot.
    for (const UiVertex& v : mesh.Vertices) {
        EXPECT_GT(v.Position.x, -150.f);
        EXPECT_LT(v.Position.x, 150.f);
    }

    // Auto-size shrinks a long amount into the box.
    text->SetText("1,234,567,890 <sprite=0>");
    text->SetAutoSize(true);
    text->SetFontSizeRange(12, 48);
    EXPECT_LT(text->RenderedFontSize(), 48.f);
    EXPECT_LE(text->RenderedSize().x, 300.01f);
    // Preferred width is what the text would need at 48, not at the shrunken size; otherwise it
    // would follow the very box it is meant to size.
    EXPECT_GT(text->PreferredWidth(), 300.f) << "preferred width is at the largest size";
    box->SetSizeDelta({900, 80});
    EXPECT_FLOAT_EQ(text->RenderedFontSize(), 48.f) << "a wider box lets it grow back";

    // Colour fades reach the glyph tints.
    text->SetColor(Color(1, 1, 1, 0.5f));
    EXPECT_FLOAT_EQ(text->Mesh().Vertices[0].Tint.a, 0.5f);
}

TEST_F(GraphicTest, WorldSpaceCanvasDrawsThroughTheMainCamera) {
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    SceneObject* board = SceneObject::Create("Board");
    auto* canvas = board->AddComponent<Canvas>();
    canvas->RenderMode = CanvasRenderMode::WorldSpace;
    board->GetTransform().SetPosition({0, 0, 10});
    // At this scale the 400 by 200 canvas is 4 by 2 world units, ten units in front of a camera
    // left at its starting position.
    board->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    canvas->GetRectTransform().SetSizeDelta({400, 200});
    MakeImage("slot", board, {0.5f, 0.5f}, {}, {100, 100});
    Frame();
    EXPECT_EQ(UiRenderer::LastDrawnGraphics(), 1);
    board->GetTransform().SetPosition({0, 0, -10});  // behind the camera
    Frame();
    EXPECT_EQ(UiRenderer::LastDrawnGraphics(), 0);
}
