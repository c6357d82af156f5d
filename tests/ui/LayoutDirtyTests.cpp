// The interface lays a canvas out again only when one of its layout inputs changed: each
// kind of change is laid out on the next frame, exactly as a full rebuild lays it out, and
// a frame in which nothing changed lays nothing out and draws the same vertices.
#include <functional>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/render/Screen.h"
#include "platform/text/OverlayBridge.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ILayoutSelfController.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/SafeAreaFitter.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace Platform;
using namespace UiTest;

namespace {

// A column (vertical group sized by a content size fitter) in a safe-area panel, holding a
// text, two boxes and a grid of two cells; everything is read back by its screen rectangle.
class LayoutDirtyTest : public UiTestScene {
public:
    using UiTestScene::MakeRect;
    // Called from the test bodies instead of SetUp(), because one test builds the scene anew for
    // each change. It overwrites all the pointers below.
    void Build() {
        canvas = MakeCanvas();
        panel = MakeRect("panel", &canvas->Object(), {0.5f, 0.5f}, {0, 0}, {100, 100});
        panel->Object().AddComponent<SafeAreaFitter>();
        column = MakeRect("column", &panel->Object(), {0.5f, 0.5f}, {0, 0}, {400, 100});
        group = column->Object().AddComponent<VerticalLayoutGroup>();
        // With expansion off and height control on, children get their preferred heights: 60 for
        // a, 40 for b. A height written to them by hand is therefore overwritten by the next
        // layout.
        group->ChildForceExpandWidth = false;
        group->ChildForceExpandHeight = false;
        group->ChildControlHeight = true;
        group->Spacing = 4;
        fitter = column->Object().AddComponent<ContentSizeFitter>();
        fitter->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
        label = MakeRect("label", &column->Object(), {0.5f, 0.5f}, {0, 0}, {300, 10})->Object().AddComponent<Text>();
        label->SetText("one line");
        label->SetFontSize(40);
        a = MakeRect("a", &column->Object(), {0.5f, 0.5f}, {0, 0}, {200, 60});
        a->Object().AddComponent<LayoutElement>()->SetPreferredHeight(60);
        b = MakeRect("b", &column->Object(), {0.5f, 0.5f}, {0, 0}, {150, 40});
        b->Object().AddComponent<LayoutElement>()->SetPreferredHeight(40);
        gridRect = MakeRect("grid", &column->Object(), {0.5f, 0.5f}, {0, 0}, {300, 10});
        grid = gridRect->Object().AddComponent<GridLayoutGroup>();
        grid->CellSize = {50, 50};
        grid->GridConstraint = GridLayoutGroup::Constraint::FixedColumnCount;
        // Two cells in two columns make one row, 50 units high; setting the count to 1 makes two
        // rows, which the column above has to notice.
        grid->ConstraintCount = 2;
        // The grid is a layout inside a layout: its height follows its rows, and the column's
        // height follows the grid's.
        gridRect->Object().AddComponent<ContentSizeFitter>()->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
        cell1 = MakeRect("cell1", &gridRect->Object(), {0.5f, 0.5f}, {0, 0}, {10, 10});
        cell2 = MakeRect("cell2", &gridRect->Object(), {0.5f, 0.5f}, {0, 0}, {10, 10});
        // The first frame lays the new scene out; the second takes in what that layout itself
        // moved, so tests start from a settled state.
        Frame();
        Frame();
    }

    // The order is fixed, since ExpectSame() reports a mismatch by its index: 0 is the panel, 2
    // the label, 7 the second cell.
    std::vector<RectTransform*> All() const { return {panel, column, label ? &label->GetRectTransform() : nullptr, a, b, gridRect, cell1, cell2}; }
    // Screen rectangles include the parents' placement, so a moved or rescaled ancestor shows up
    // in its descendants too. A null entry gives an empty rectangle and keeps the indexes in step.
    std::vector<Rect> Rects() const {
        std::vector<Rect> out;
        for (RectTransform* r : All()) out.push_back(r ? r->ScreenRect() : Rect());
        return out;
    }

    // These point into the scene without owning it. After TearDown() they are stale until Build()
    // sets them again.
    Canvas* canvas = nullptr;
    RectTransform *panel = nullptr, *column = nullptr, *a = nullptr, *b = nullptr, *gridRect = nullptr;
    RectTransform *cell1 = nullptr, *cell2 = nullptr;
    VerticalLayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    GridLayoutGroup* grid = nullptr;
    Text* label = nullptr;
};

void ExpectSame(const std::vector<Rect>& actual, const std::vector<Rect>& expected, const std::string& what) {
    // The size check guards the indexing below. A failed ASSERT leaves only this helper, and the
    // calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(what + ", rect " + std::to_string(i));
        ExpectRectNear(actual[i], expected[i], 0.001f);
    }
}

// A fitter-like controller that counts the layouts of its branch.
class CountingController : public UiBehaviour, public ILayoutSelfController {
public:
    PLATFORM_CLONEABLE(CountingController)
    int Layouts = 0;
    // Only the horizontal pass is counted, so one layout adds one instead of two. No rectangle is
    // touched, so the counter causes no further layouts itself.
    void SetLayoutHorizontal() override { ++Layouts; }
    void SetLayoutVertical() override {}
};

struct Change {
    const char* Name;
    // Takes the fixture as an argument, so that it works on the objects of the latest Build() and
    // not on those that existed when the table was made.
    std::function<void(LayoutDirtyTest&)> Apply;
    bool Moves = true;  // false: the layout puts back what the change moved
};

} // namespace

TEST_F(LayoutDirtyTest, EachKindOfChangeIsLaidOutOnTheNextFrameAsByAFullRebuild) {
    // Each entry is applied to a freshly built scene, so unlike steps that build on each other
    // these can be added, removed or reordered freely.
    const std::vector<Change> changes = {
        {"rectangle setter", [](LayoutDirtyTest& t) { t.column->SetSizeDelta({500, 100}); }},
        {"position setter of a group's child (put back)", [](LayoutDirtyTest& t) { t.b->SetAnchoredPosition({-70, 9}); }, false},
        {"rectangle setter of a controlled child (put back)", [](LayoutDirtyTest& t) { t.a->SetSizeDelta({200, 90}); }, false},
        {"layout element setter", [](LayoutDirtyTest& t) { t.a->Object().GetComponent<LayoutElement>()->SetPreferredHeight(120); }},
        {"group spacing field", [](LayoutDirtyTest& t) { t.group->Spacing = 30; }},
        {"group padding field", [](LayoutDirtyTest& t) { t.group->Padding = {0, 0, 25, 0}; }},
        {"group child alignment field", [](LayoutDirtyTest& t) { t.group->ChildAlignment = TextAnchor::UpperRight; }},
        {"grid cell size field", [](LayoutDirtyTest& t) { t.grid->CellSize = {80, 70}; }},
        {"grid constraint count field", [](LayoutDirtyTest& t) { t.grid->ConstraintCount = 1; }},
        {"fitter fit field", [](LayoutDirtyTest& t) { t.fitter->VerticalFit = ContentSizeFitter::FitMode::MinSize; }},
        {"child deactivated", [](LayoutDirtyTest& t) { t.a->Object().SetActive(false); }},
        {"child added", [](LayoutDirtyTest& t) {
             // The new child is not among the rectangles compared. It is seen through the others,
             // as the column has to make room for its preferred height of 33.
             RectTransform* c = t.MakeRect("c", &t.column->Object(), {0.5f, 0.5f}, {0, 0}, {100, 100});
             c->Object().AddComponent<LayoutElement>()->SetPreferredHeight(33);
         }},
        {"child reordered", [](LayoutDirtyTest& t) { t.b->GetTransform().SetSiblingIndex(0); }},
        {"child moved out", [](LayoutDirtyTest& t) { t.b->SetParent(&t.canvas->Object(), false); }},
        {"layout element disabled", [](LayoutDirtyTest& t) { t.a->Object().GetComponent<LayoutElement>()->SetEnabled(false); }},
        {"group disabled", [](LayoutDirtyTest& t) { t.grid->SetEnabled(false); }},
        {"text changed", [](LayoutDirtyTest& t) { t.label->SetText("a longer text\nover two lines"); }},
        {"text size changed", [](LayoutDirtyTest& t) { t.label->SetFontSize(80); }},
        {"child scale with scale-aware group", [](LayoutDirtyTest& t) {
             // The flag and the scale belong together: without the flag the group would place the
             // children as if a were unscaled.
             t.group->ChildScaleHeight = true;
             t.a->SetLocalScale({1, 2, 1});
         }},
        {"child moved from outside (a tween)", [](LayoutDirtyTest& t) { t.a->GetTransform().SetLocalPosition({-55, 3, 0}); },
         false},
        {"safe-area panel moved from outside", [](LayoutDirtyTest& t) { t.panel->GetTransform().SetLocalPosition({30, 30, 0}); },
         false},
        {"screen size", [](LayoutDirtyTest& t) { Screen::SetSize(720, 1280); }},
        {"safe area", [](LayoutDirtyTest& t) { Screen::SetSafeArea(Rect(0, 100, 1080, 1700)); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.Name);
        Build();
        const std::vector<Rect> before = Rects();
        change.Apply(*this);
        // Exactly one frame: a change that needed a second one to show up would differ from the
        // full rebuild below.
        Frame();
        const std::vector<Rect> next = Rects();
        if (change.Moves) EXPECT_NE(next, before) << "the change moves something";
        else ExpectSame(next, before, "put back");
        // The forced rebuild is the reference, so it must come after the frame's result has been
        // copied. A branch that the frame wrongly skipped would move here and fail the comparison.
        LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->GetRectTransform());
        ExpectSame(next, Rects(), std::string(change.Name) + " against a full rebuild");
        // Run by hand to give the next change a new scene. The SetUp() of the last round is paired
        // with the TearDown() that the test framework calls at the end.
        TearDown();
        SetUp();
        // All() dereferences the label to reach its rectangle, so it is cleared instead of being
        // left pointing into the old scene.
        label = nullptr;
    }
}

TEST_F(LayoutDirtyTest, AFrameWithoutChangesLaysNothingOutAndDrawsTheSameVertices) {
    Build();
    Frame();
    Frame();
    const std::vector<Rect> settled = Rects();
    // Both counters only run on, so the checks below compare differences with these starting
    // values.
    const uint64_t layouts = LayoutRebuilder::LayoutCount();
    const int64_t triangles = OverlayBridge::SubmittedTriangles();
    Frame();
    const int64_t perFrame = OverlayBridge::SubmittedTriangles() - triangles;
    Frame();
    EXPECT_EQ(LayoutRebuilder::LayoutCount(), layouts) << "no layout input changed";
    EXPECT_GT(perFrame, 0) << "the text is still drawn every frame";
    // Two unchanged frames must submit twice what one did, which shows that drawing goes on while
    // layout rests.
    EXPECT_EQ(OverlayBridge::SubmittedTriangles() - triangles, 2 * perFrame);
    ExpectSame(Rects(), settled, "unchanged frames");
    // A change on another canvas leaves this one alone; one on this canvas lays it out once
    // more, and again only while the layout itself still moves something.
    Canvas* other = MakeCanvas("other", 1);
    RectTransform* lone = MakeRect("lone", &other->Object(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    Frame();
    const uint64_t afterOther = LayoutRebuilder::LayoutCount();
    // No group or fitter places this rectangle, so moving its transform changes nothing a layout
    // reads. The size setter used on it further down does count as a change.
    lone->GetTransform().SetLocalPosition({5, 5, 0});  // a tween outside any layout: no input
    Frame();
    EXPECT_EQ(LayoutRebuilder::LayoutCount(), afterOther) << "a move no layout places";
    // A counter's text that no fitter or group reads changes every frame without a layout.
    Text* counter = MakeRect("counter", &other->Object(), {0.5f, 0.5f}, {0, 0}, {80, 20})->Object().AddComponent<Text>();
    // The counter gets its first text and a frame before the baseline is taken, so the cost of
    // adding it is not counted against the later text changes.
    counter->SetText("0");
    Frame();
    const uint64_t withCounter = LayoutRebuilder::LayoutCount();
    for (int i = 1; i <= 3; ++i) {
        counter->SetText(std::to_string(i * 111));
        Frame();
    }
    EXPECT_EQ(LayoutRebuilder::LayoutCount(), withCounter) << "a text no layout reads";
    // Exactly one more layout: nothing on that canvas moves the rectangle again, so no second pass
    // follows.
    lone->SetSizeDelta({20, 20});
    Frame();
    EXPECT_EQ(LayoutRebuilder::LayoutCount(), withCounter + 1) << "only the other canvas";
    // The group puts the height back from 45 to 40, and that write may itself ask for one more
    // layout. With one layout already counted for the other canvas, the total ends at 2 or 3 above
    // the baseline, and the three frames give it time to go further if it did not settle.
    b->SetSizeDelta({150, 45});
    Frame();
    Frame();
    Frame();
    EXPECT_GE(LayoutRebuilder::LayoutCount(), withCounter + 2) << "this canvas laid out again";
    EXPECT_LE(LayoutRebuilder::LayoutCount(), withCounter + 3) << "settles after the layout changes nothing";
    EXPECT_FLOAT_EQ(b->ScreenRect().height, 40.f) << "the group keeps the height it controls";
}

// A mark lays out the branch whose layout reads it (up the line of parents with layout groups),
// not the whole canvas: a box beside the column is left alone while the column changes.
TEST_F(LayoutDirtyTest, AChangeLaysOutItsOwnBranchOnly) {
    Build();
    // The box shares the panel with the column but has no layout group above it, so the two are
    // separate branches.
    RectTransform* box = MakeRect("box", &panel->Object(), {0.5f, 0.5f}, {300, 0}, {50, 50});
    auto* beside = box->Object().AddComponent<CountingController>();
    auto* inColumn = column->Object().AddComponent<CountingController>();
    Frame();
    Frame();
    const int besideBefore = beside->Layouts, columnBefore = inColumn->Layouts;
    // Without this, a controller that was not being laid out at all would pass the check that its
    // count stays the same.
    ASSERT_GT(besideBefore, 0);
    a->Object().GetComponent<LayoutElement>()->SetPreferredHeight(90);
    Frame();
    // Only growth is asked for, as the column may take a further pass to settle; the box's count
    // must match exactly.
    EXPECT_GT(inColumn->Layouts, columnBefore) << "the column reads its child";
    EXPECT_EQ(beside->Layouts, besideBefore) << "the box beside it does not";
    const std::vector<Rect> partial = Rects();
    // This rebuild starts at the canvas and can raise both counts, so new baselines are read after
    // the settling frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->GetRectTransform());
    ExpectSame(Rects(), partial, "the branch against a full rebuild");
    Frame();  // what the full rebuild set settles
    const int columnNow = inColumn->Layouts, besideNow = beside->Layouts;
    // The box carries a layout controller of its own, so its size is an input to its own branch
    // and to no other.
    box->SetSizeDelta({60, 60});
    Frame();
    EXPECT_GT(beside->Layouts, besideNow);
    EXPECT_EQ(inColumn->Layouts, columnNow) << "and the other way round";
}
