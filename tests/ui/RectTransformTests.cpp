/*
 * Tests how anchors, pivot, size and position turn into rectangles on the screen, and how those
 * rectangles react when something around them changes. The tests place rectangles on a canvas,
 * then alter the screen size, the scaling mode, the parent, the rotation or the local position,
 * and read the values back. Two kinds of value are kept apart throughout: layout values in canvas
 * units, and screen rectangles in pixels, which are those units times the canvas scale.
 */
#include <cmath>

#include "UiTestScene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

using namespace Platform;
using namespace UiTest;

namespace {

class RectTransformTest : public UiTestScene {};

// Filled by position in the case table, so the field order matters. Size is added to the span
// between the anchors: it is the full size where the anchors meet, and may be negative where they
// stretch.
struct Placement {
    const char* Name;
    Vector2 AnchorMin, AnchorMax, Pivot, Position, Size;
};

void Place(RectTransform& r, const Placement& p) {
    r.SetAnchors(p.AnchorMin, p.AnchorMax);
    r.SetPivot(p.Pivot);
    r.SetSizeDelta(p.Size);
    r.SetAnchoredPosition(p.Position);
}

// Counts size notifications for the object it is attached to. Tests compare with a count taken
// beforehand, because attaching and the first update may already have raised it.
class DimensionCounter : public UiBehaviour {
public:
    int Changes = 0;
    void OnRectTransformDimensionsChange() override { ++Changes; }
};

} // namespace

// Each rectangle is placed once and then read at three screen sizes with no setter call in
// between, so its screen rectangle must be worked out from the current screen.
TEST_F(RectTransformTest, AnchorsAndPivotGiveTheScreenRectAtAnyScreenSize) {
    Canvas* canvas = MakeCanvas();
    struct Case {
        Placement P;
        Rect AtReference;  // 1080 x 1920
        Rect AtHalf;       // 540 x 960: scale 0.5
        Rect AtTall;       // 1080 x 2340, matching width: scale 1, canvas 1080 x 2340
    };
    // Worked example, the stretched panel: its width is 1080 - 40 = 1040 and its height 1920 - 60
    // = 1860. The pivot is at the centre moved by (-10, -10), that is (530, 950), which puts the
    // lower-left corner at (10, 20).
    const Case cases[] = {
        {{"top-right button", {1, 1}, {1, 1}, {1, 1}, {-20, -40}, {200, 100}},
         Rect(860, 1780, 200, 100), Rect(430, 890, 100, 50), Rect(860, 2200, 200, 100)},
        {{"bottom bar", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {300, 80}},
         Rect(390, 100, 300, 80), Rect(195, 50, 150, 40), Rect(390, 100, 300, 80)},
        {{"stretched panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}},
         Rect(10, 20, 1040, 1860), Rect(5, 10, 520, 930), Rect(10, 20, 1040, 2280)},
        {{"left column", {0, 0}, {0, 1}, {0, 0.5f}, {16, 0}, {120, -200}},
         Rect(16, 100, 120, 1720), Rect(8, 50, 60, 860), Rect(16, 100, 120, 2140)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.P.Name);
        // The previous case ended on the tall screen, so the reference size has to be set again.
        Screen::SetSize(1080, 1920);
        RectTransform* r = MakeRect(c.P.Name, &canvas->Object(), {}, {}, {});
        Place(*r, c.P);
        ExpectRectNear(r->ScreenRect(), c.AtReference);
        Screen::SetSize(540, 960);
        ExpectRectNear(r->ScreenRect(), c.AtHalf);
        EXPECT_FLOAT_EQ(r->Rect().width, c.AtReference.width) << "canvas units do not change with the screen";
        Screen::SetSize(1080, 2340);
        ExpectRectNear(r->ScreenRect(), c.AtTall);
        EXPECT_EQ(r->AnchoredPosition(), c.P.Position) << "the layout values stay, the screen rect follows";
    }
    // A child placed in its parent's corner follows the parent.
    Screen::SetSize(1080, 1920);
    RectTransform* button = MakeRect("button", &canvas->Object(), {1, 1}, {-20, -40}, {200, 100}, {1, 1});
    RectTransform* badge = MakeRect("badge", &button->Object(), {0, 0}, {10, 10}, {50, 50}, {0, 0});
    // The button's lower-left corner is at (860, 1780), and the badge sits 10 units in from it on
    // both axes.
    ExpectRectNear(badge->ScreenRect(), Rect(870, 1790, 50, 50));
}

// The width ratio is 1080 / 1080 = 1 and the height ratio 2340 / 1920 = 1.21875. Match 0 takes the
// first, 1 the second, and 0.5 their geometric mean, about 1.104.
TEST_F(RectTransformTest, ScaleFactorMatchesWidthHeightOrBetween) {
    Canvas* canvas = MakeCanvas();
    Screen::SetSize(1080, 2340);
    struct Case {
        float Match;
        float Scale;
    };
    for (Case c : {Case{0.f, 1.f}, Case{1.f, 2340.f / 1920.f}, Case{0.5f, std::sqrt(2340.f / 1920.f)}}) {
        canvas->MatchWidthOrHeight = c.Match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.Scale, 1e-4f);
        const Rect r = canvas->GetRectTransform().Rect();
        // The canvas measures the screen divided by the scale, so scaling it back must cover the
        // whole screen whatever the match. At match 1 it is about 886 x 1920 units.
        EXPECT_NEAR(r.width, 1080.f / c.Scale, 0.01f);
        EXPECT_NEAR(r.height, 2340.f / c.Scale, 0.01f);
        ExpectRectNear(canvas->GetRectTransform().ScreenRect(), Rect(0, 0, 1080, 2340), 0.05f);
    }
    canvas->ScaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->ConstantScaleFactor = 2.f;
    EXPECT_NEAR(canvas->GetRectTransform().Rect().width, 540.f, 0.01f);
    // A zero reference size would otherwise be a divisor in the scale.
    canvas->ReferenceResolution = {0, 0};
    canvas->ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.f) << "a broken reference resolution falls back to 1";
}

TEST_F(RectTransformTest, RotationAndScaleTurnTheCorners) {
    Canvas* canvas = MakeCanvas();
    RectTransform* r = MakeRect("card", &canvas->Object(), {0.5f, 0.5f}, {0, 0}, {100, 50});
    r->SetLocalRotation(90.f);
    r->SetLocalScale({2, 2, 1});
    Vector3 c[4];
    // Index 0 is the lower-left corner before rotation and index 2 the one opposite; the order
    // follows the rectangle, not the screen.
    r->GetWorldCorners(c);
    // Lower-left corner (-50, -25) turned a quarter anticlockwise and doubled: (50, -100).
    EXPECT_NEAR(c[0].x, 540.f + 50.f, 0.01f);
    EXPECT_NEAR(c[0].y, 960.f - 100.f, 0.01f);
    EXPECT_NEAR(c[2].x, 540.f - 50.f, 0.01f);
    EXPECT_NEAR(c[2].y, 960.f + 100.f, 0.01f);
    // The screen rectangle is the upright box around the turned corners, so 100 x 50 doubled
    // becomes 100 wide and 200 high.
    ExpectRectNear(r->ScreenRect(), Rect(490, 860, 100, 200));
    ExpectRectNear(r->Rect(), Rect(-50, -25, 100, 50));  // its own rectangle is unchanged
    EXPECT_NEAR(r->LocalRotation(), 90.f, 1e-3f);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("panel", &canvas->Object(), {0.5f, 0.5f}, {0, 0}, {400, 400});
    RectTransform* icon = MakeRect("icon", &panel->Object(), {0, 1}, {30, -30}, {40, 40});
    // A tween writes the local position directly: the pivot relative to the parent's pivot.
    icon->GetTransform().SetLocalPosition({-100.f, 100.f, 0.f});
    // The top-left anchor lies at (-200, 200) from the panel's centre pivot, and (-100, 100) less
    // that is (100, -100).
    EXPECT_EQ(icon->AnchoredPosition(), Vector2(100, -100));
    // The parent grows: the icon keeps its place from the top-left corner.
    panel->SetSizeDelta({600, 600});
    ExpectRectNear(icon->ScreenRect(), Rect(540 - 300 + 100 - 20, 960 + 300 - 100 - 20, 40, 40));
    EXPECT_EQ(icon->AnchoredPosition(), Vector2(100, -100));
    // Offsets describe the same rectangle from the anchors.
    EXPECT_EQ(icon->OffsetMin(), Vector2(80, -120));
    // Moving the upper corner from (120, -80) to (130, -70) must grow the size by 10 on each axis
    // and leave the lower corner where it was.
    icon->SetOffsetMax({130, -70});
    EXPECT_EQ(icon->SizeDelta(), Vector2(50, 50));
    EXPECT_EQ(icon->OffsetMin(), Vector2(80, -120));
}

TEST_F(RectTransformTest, ReparentingKeepsTheScreenPlacement) {
    Canvas* canvas = MakeCanvas();
    RectTransform* gameplay = MakeRect("gameplay", &canvas->Object(), {0, 0}, {100, 200}, {500, 500}, {0, 0});
    RectTransform* finish = MakeRect("finish", &canvas->Object(), {1, 1}, {-50, -50}, {300, 300}, {1, 1});
    finish->SetLocalScale({0.5f, 0.5f, 1.f});
    RectTransform* holder = MakeRect("holder", &gameplay->Object(), {0.5f, 0.5f}, {20, 30}, {80, 60});
    // Taken before any reparenting, as both moves that keep the world position are compared with
    // it.
    const Rect before = holder->ScreenRect();

    holder->SetParent(&finish->Object(), true);
    ExpectRectNear(holder->ScreenRect(), before);
    EXPECT_NEAR(holder->LocalScale().x, 2.f, 1e-5f) << "the parent's half scale is made up for";

    // A plain Transform reparent keeping the world position works the same for the place.
    holder->GetTransform().SetParent(&gameplay->GetTransform(), true);
    ExpectRectNear(holder->ScreenRect(), before);
    // Back under the first parent, the original anchored position (20, 30) has to come out again.
    EXPECT_NEAR(holder->AnchoredPosition().x, 20.f, 1e-3f);
    EXPECT_NEAR(holder->AnchoredPosition().y, 30.f, 1e-3f);

    // Without keeping the world position the anchored values stay.
    holder->SetParent(&finish->Object(), false);
    EXPECT_NEAR(holder->AnchoredPosition().x, 20.f, 1e-3f);
    EXPECT_EQ(holder->SizeDelta(), Vector2(80, 60));
}

TEST_F(RectTransformTest, ScreenPointToLocalPointAndContainment) {
    Canvas* canvas = MakeCanvas();
    Screen::SetSize(540, 960);  // canvas scale 0.5
    RectTransform* r = MakeRect("box", &canvas->Object(), {0, 0}, {100, 200}, {300, 100}, {0, 0});
    Vector2 local;
    // At scale 0.5 the box covers pixels (50, 100) to (200, 150). The point lies 25 pixels from
    // the lower-left pivot on both axes, which is 50 canvas units.
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*r, {75, 125}, nullptr, local));
    EXPECT_NEAR(local.x, 50.f, 1e-3f);
    EXPECT_NEAR(local.y, 50.f, 1e-3f);
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*r, {75, 125}));
    // One pixel outside the left edge; the next check is one pixel above the top.
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*r, {49, 125}));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*r, {75, 151}));
    r->SetLocalRotation(90.f);  // about its lower-left pivot: now it extends to the left
    // After the turn the box covers x 0 to 50 and y 100 to 250, so the two points swap their
    // results.
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*r, {40, 150}));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*r, {75, 125}));

    // A world-space canvas seen through the main camera.
    SceneObject* cam = SceneObject::Create("Main Camera");
    // The calls below pass no camera, so the camera has to be found as the main one.
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    SceneObject* board = SceneObject::Create("Board");
    auto* world = board->AddComponent<Canvas>();
    world->RenderMode = CanvasRenderMode::WorldSpace;
    board->GetTransform().SetPosition({0, 0, 10});
    // One canvas unit becomes 0.01 world units, which makes the 400 x 200 board 4 x 2 in the
    // world.
    board->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    world->GetRectTransform().SetSizeDelta({400, 200});
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(world->GetRectTransform(), {270, 480}, nullptr, local));
    EXPECT_NEAR(local.x, 0.f, 0.01f);
    EXPECT_NEAR(local.y, 0.f, 0.01f);
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(world->GetRectTransform(), {270, 480}));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(world->GetRectTransform(), {20, 20}));
    Vector2 pivotOnScreen;
    ASSERT_TRUE(world->GetRectTransform().GetScreenPoint(pivotOnScreen));
    EXPECT_NEAR(pivotOnScreen.x, 270.f, 0.01f);
    EXPECT_NEAR(pivotOnScreen.y, 480.f, 0.01f);
    ASSERT_TRUE(r->GetScreenPoint(pivotOnScreen));
    // The box was turned about this pivot, so the pivot itself stayed at (100, 200) * 0.5.
    EXPECT_EQ(pivotOnScreen, Vector2(50, 100)) << "a screen-space pivot is its world point";
    const Rect onScreen = world->GetRectTransform().ScreenRect();
    EXPECT_NEAR(onScreen.Center().x, 270.f, 0.1f);
    // Only a lower bound, since the exact width depends on the camera's projection.
    EXPECT_GT(onScreen.width, 10.f);
}

TEST_F(RectTransformTest, EdgeInsetsAndDimensionChanges) {
    Canvas* canvas = MakeCanvas();
    RectTransform* bar = MakeRect("bar", &canvas->Object(), {}, {}, {});
    // Each call settles one axis, so two are needed to place the bar. The top one leaves y 1670 to
    // 1870: 50 below the screen's edge and 200 high.
    bar->SetInsetAndSizeFromParentEdge(RectEdge::Top, 50, 200);
    bar->SetInsetAndSizeFromParentEdge(RectEdge::Left, 0, 1080);
    ExpectRectNear(bar->ScreenRect(), Rect(0, 1920 - 250, 1080, 200));
    RectTransform* stretch = MakeRect("stretch", &canvas->Object(), {}, {}, {});
    stretch->SetAnchors({0, 0}, {1, 0});
    stretch->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 1000);
    // The anchors span the 1080-unit canvas width, so a width of 1000 is stored as 1000 - 1080.
    EXPECT_FLOAT_EQ(stretch->SizeDelta().x, -80.f);
    auto* counter = stretch->Object().AddComponent<DimensionCounter>();
    // Brings the rectangle up to date first, so that the baseline already includes any initial
    // notification.
    stretch->ForceUpdate();
    const int before = counter->Changes;
    Screen::SetSize(1080, 2340);
    stretch->ForceUpdate();
    EXPECT_EQ(counter->Changes, before) << "only the height of the canvas changed; this rectangle's size did not";
    canvas->MatchWidthOrHeight = 1.f;  // now the canvas is narrower
    stretch->ForceUpdate();
    // Matching the height narrows the canvas to about 886 units, and the stretched width shrinks
    // with it, for exactly one notification.
    EXPECT_EQ(counter->Changes, before + 1);
}
