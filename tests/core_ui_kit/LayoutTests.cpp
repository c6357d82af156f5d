// Layout parts: the centred grid against the standard grid, the size listener, the pivot
// change that keeps a rectangle in place, and the theme's anchoring helpers.
#include "KitTestScene.h"

#include <memory>
#include <string>
#include <vector>

#include "core/ui/kit/CenteredGridLayoutGroup.h"
#include "core/ui/kit/ContentSizeListener.h"
#include "core/ui/kit/UIUtilities.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace KitTest {
namespace {

using Grid = GridLayoutGroup;

// One row of the grid table. LastLineCells and LastLineMoves are worked out by hand rather than
// computed, so a new case needs both worked out as well: 7 children in 3 columns fill two rows and
// leave 7 - 6 = 1 cell in the last line.
struct GridCase {
    const char* Name;
    int Children;
    Grid::Constraint GridConstraint;
    int Count;
    Grid::Axis StartAxis;
    Grid::Corner StartCorner;
    TextAnchor Alignment;
    int LastLineCells;  // cells in the last line along the start axis
    bool LastLineMoves; // differs from the standard grid
};
// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// GridCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.Name; }


class CenteredGridTest : public KitTestScene, public ::testing::WithParamInterface<GridCase> {
protected:
    // Builds the same grid for either layout type, so only T differs between the two that are
    // compared. The cells start at 10 by 10, so a child found at 100 by 80 was sized by the
    // layout. ForceRebuild lets the caller measure the children without running a frame first.
    template <typename T> T* MakeGrid(const char* name, const GridCase& c, float x) {
        RectTransform& rect = MakeRect(name, {500.f, 500.f});
        rect.SetAnchoredPosition({x, 0.f});
        auto* grid = rect.Object().AddComponent<T>();
        grid->CellSize = {100.f, 80.f};
        grid->Spacing = {10.f, 20.f};
        grid->Padding = RectOffset{5, 15, 10, 30};
        grid->GridConstraint = c.GridConstraint;
        grid->ConstraintCount = c.Count;
        grid->StartAxis = c.StartAxis;
        grid->StartCorner = c.StartCorner;
        grid->ChildAlignment = c.Alignment;
        for (int i = 0; i < c.Children; ++i) MakeRect(("Cell" + std::to_string(i)).c_str(), {10.f, 10.f}, &rect);
        grid->ForceRebuild();
        return grid;
    }
    // A child's rectangle relative to its grid's lower-left corner.
    static Rect Local(const Component& grid, int child) {
        // Taking the grid's own corner away removes its x offset of -260 or 260, so rectangles
        // from the two grids can be compared directly.
        const Rect g = grid.GetComponent<RectTransform>()->ScreenRect();
        Rect r = grid.Object().Children()[static_cast<size_t>(child)]->GetComponent<RectTransform>()->ScreenRect();
        r.x -= g.x;
        r.y -= g.y;
        return r;
    }
};

TEST_P(CenteredGridTest, MatchesTheStandardGridExceptTheLastLineAlignedOnItsOwn) {
    const GridCase& c = GetParam();
    auto* standard = MakeGrid<Grid>("Standard", c, -260.f);
    auto* centred = MakeGrid<CenteredGridLayoutGroup>("Centred", c, 260.f);
    // Index of the first child in the last line, for example 8 - 2 = 6. The children before it
    // have to match the standard grid.
    const int first = c.Children - c.LastLineCells;
    for (int i = 0; i < first; ++i) ExpectRectNear(Local(*centred, i), Local(*standard, i), 0.01f);

    // The last line's cells: same size, same place across the start axis, and between
    // them the same pattern; along the start axis aligned as a block of their own.
    const bool horizontal = c.StartAxis == Grid::Axis::Horizontal;
    // Both start far outside the grid so that the first cell replaces them. After the loop they
    // span the last line along the start axis.
    float lo = 1e9f, hi = -1e9f;
    for (int i = first; i < c.Children; ++i) {
        const Rect r = Local(*centred, i);
        const Rect s = Local(*standard, i);
        EXPECT_NEAR(r.width, 100.f, 0.01f);
        EXPECT_NEAR(r.height, 80.f, 0.01f);
        EXPECT_NEAR(horizontal ? r.y : r.x, horizontal ? s.y : s.x, 0.01f) << "child " << i;
        lo = std::min(lo, horizontal ? r.x : r.y);
        hi = std::max(hi, horizontal ? r.x + r.width : r.y + r.height);
        if (!c.LastLineMoves) ExpectRectNear(r, s, 0.01f);
    }
    const float cell = horizontal ? 100.f : 80.f, spacing = horizontal ? 10.f : 20.f;
    // Two cells in a row span 2 * 100 + 1 * 10 = 210. Comparing the span catches a wrong gap or
    // overlapping cells even where the line as a whole is in the right place.
    EXPECT_NEAR(hi - lo, c.LastLineCells * cell + (c.LastLineCells - 1) * spacing, 0.01f) << "cells side by side";
    // Content area: x 5..485 (left 5, right 15), y 30..490 from the bottom (top 10, bottom 30).
    const int column = static_cast<int>(c.Alignment) % 3, row = static_cast<int>(c.Alignment) / 3;
    // The column and row above rely on the anchors being numbered from the upper left, three to a
    // row: MiddleCenter as 4 gives column 4 % 3 = 1 and row 4 / 3 = 1. Reordering that enum would
    // make these branches check the wrong edge.
    if (horizontal && column == 1) {
        EXPECT_NEAR((lo + hi) * 0.5f, 245.f, 0.01f) << "centred in the content";
    }
    // With 8 children the two last cells span 210, so they lie at 275..485. The standard grid
    // starts its last row where the 320 wide block starts, at 485 - 320 = 165, which is why this
    // case counts as moved.
    if (horizontal && column == 2) {
        EXPECT_NEAR(hi, 485.f, 0.01f);
    }
    if (horizontal && column == 0) {
        EXPECT_NEAR(lo, 5.f, 0.01f);
    }
    if (!horizontal && row == 1) {
        // For 7 children in 3 rows the lone cell of the last column lies at 220..300. In the
        // standard grid it would sit level with the top row instead, at 320..400.
        EXPECT_NEAR((lo + hi) * 0.5f, 260.f, 0.01f);
    }
}

// The flexible case has no fixed count, so its last line follows from the width: four columns need
// 4 * 100 + 3 * 10 = 430 of the 480 available and a fifth would need 540, which leaves the fifth
// child alone. GoogleTest builds the test names from Name, so each has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CenteredGridTest,
    ::testing::Values(
        GridCase{"SevenInThreeColumnsCentred", 7, Grid::Constraint::FixedColumnCount, 3, Grid::Axis::Horizontal,
                 Grid::Corner::UpperLeft, TextAnchor::MiddleCenter, 1, true},
        GridCase{"FullLastRowUnchanged", 6, Grid::Constraint::FixedColumnCount, 3, Grid::Axis::Horizontal,
                 Grid::Corner::UpperLeft, TextAnchor::MiddleCenter, 3, false},
        GridCase{"UpperLeftAlignmentUnchanged", 7, Grid::Constraint::FixedColumnCount, 3, Grid::Axis::Horizontal,
                 Grid::Corner::UpperLeft, TextAnchor::UpperLeft, 1, false},
        GridCase{"RightAlignedLastRow", 8, Grid::Constraint::FixedColumnCount, 3, Grid::Axis::Horizontal,
                 Grid::Corner::UpperLeft, TextAnchor::UpperRight, 2, true},
        GridCase{"FromUpperRightCornerCentred", 8, Grid::Constraint::FixedColumnCount, 3, Grid::Axis::Horizontal,
                 Grid::Corner::UpperRight, TextAnchor::UpperCenter, 2, true},
        GridCase{"FlexibleCentred", 5, Grid::Constraint::Flexible, 0, Grid::Axis::Horizontal,
                 Grid::Corner::LowerLeft, TextAnchor::LowerCenter, 1, true},
        GridCase{"VerticalAxisCentred", 7, Grid::Constraint::FixedRowCount, 3, Grid::Axis::Vertical,
                 Grid::Corner::UpperLeft, TextAnchor::MiddleCenter, 1, true}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.Name); });

class KitLayoutTest : public KitTestScene {};

// Three cells and two gaps fill the 320 units exactly, both ways, so neighbouring centres are 110
// apart and the expected positions are whole steps from the grid's centre. Index 4 is the middle
// of the second row and index 6 is the child alone in the third.
TEST_F(KitLayoutTest, SevenChildrenPutTheSeventhAloneInTheMiddleOfTheLastRow) {
    RectTransform& rect = MakeRect("Grid", {320.f, 320.f});
    auto* grid = rect.Object().AddComponent<CenteredGridLayoutGroup>();
    grid->CellSize = {100.f, 100.f};
    grid->Spacing = {10.f, 10.f};
    grid->GridConstraint = Grid::Constraint::FixedColumnCount;
    grid->ConstraintCount = 3;
    grid->ChildAlignment = TextAnchor::MiddleCenter;
    for (int i = 0; i < 7; ++i) MakeRect("Cell", {10.f, 10.f}, &rect).Object().AddComponent<Image>();
    Frames(1);  // laid out by the frame's layout pass
    const Vector2 gridCentre = Centre(rect);
    const Vector2 seventh = Centre(*rect.Object().Children()[6]->GetComponent<RectTransform>());
    const Vector2 fifth = Centre(*rect.Object().Children()[4]->GetComponent<RectTransform>());
    const Vector2 first = Centre(*rect.Object().Children()[0]->GetComponent<RectTransform>());
    EXPECT_NEAR(seventh.x, gridCentre.x, 0.01f);
    EXPECT_NEAR(seventh.y, gridCentre.y - 110.f, 0.01f) << "third row";
    EXPECT_NEAR(fifth.x, gridCentre.x, 0.01f);
    EXPECT_NEAR(first.x, gridCentre.x - 110.f, 0.01f);
}

TEST_F(KitLayoutTest, SizeListenerRaisesOnEachSizeChangeAndDropsSubscribersWhenDestroyed) {
    RectTransform& rect = MakeRect("Content", {200.f, 100.f});
    auto* listener = rect.Object().AddComponent<ContentSizeListener>();
    // The handler holds a copy of this pointer, so the use count tells whether the handler still
    // exists: it falls back to 1 once the listener's subscriptions are gone.
    auto witness = std::make_shared<int>(0);
    listener->OnChanged.Subscribe([witness] { ++*witness; });
    Frames(2);
    // Creation and the first layout may already have raised the event, so the later checks count
    // from here and not from zero.
    const int settled = *witness;

    rect.SetSizeDelta({200.f, 300.f});
    Frames(1);
    EXPECT_EQ(*witness, settled + 1);
    rect.SetAnchoredPosition({50.f, 0.f});
    Frames(2);
    EXPECT_EQ(*witness, settled + 1) << "moving is not resizing";
    // The parent resizing a stretched child counts (seen in the drawing pass).
    RectTransform& child = MakeRect("Child", {0.f, 0.f}, &rect);
    child.StretchToParent();
    child.Object().AddComponent<Image>();
    auto* childListener = child.Object().AddComponent<ContentSizeListener>();
    int childChanges = 0;
    childListener->OnChanged.Subscribe([&] { ++childChanges; });
    Frames(1);
    // Changes raised while the child was first laid out are dropped, so the expected count of 1
    // covers the parent's resize alone.
    childChanges = 0;
    rect.SetSizeDelta({400.f, 300.f});
    Frames(1);
    EXPECT_EQ(childChanges, 1);
    EXPECT_FLOAT_EQ(listener->PreferredWidth(), -1.f) << "no say in layout";

    // The frame after this gives the destruction time to finish before the use count is read.
    listener->Destroy();
    Frames(1);
    EXPECT_EQ(witness.use_count(), 1) << "the handler was dropped";
}

TEST_F(KitLayoutTest, PivotChangeKeepsTheRectangleInPlace) {
    // Where AnchorMin equals AnchorMax, SizeDelta is the size itself. With stretched anchors it is
    // added to the anchored part of the parent, so -40 by -60 in the 800 by 1000 parent gives a
    // rectangle of 760 by 940.
    struct Case {
        const char* Name;
        Vector2 AnchorMin, AnchorMax, SizeDelta;
        float Rotation;
        Vector3 Scale;
    };
    const Case cases[] = {
        {"point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {300.f, 200.f}, 0.f, {1.f, 1.f, 1.f}},
        {"rotated and scaled", {0.2f, 0.7f}, {0.2f, 0.7f}, {300.f, 200.f}, 30.f, {2.f, 1.5f, 1.f}},
        {"stretched", {0.f, 0.f}, {1.f, 1.f}, {-40.f, -60.f}, 0.f, {1.f, 1.f, 1.f}},
        {"stretched, rotated, scaled", {0.1f, 0.2f}, {0.9f, 0.4f}, {-20.f, 30.f}, -45.f, {0.5f, 2.f, 1.f}},
    };
    RectTransform& parent = MakeRect("Parent", {800.f, 1000.f});
    for (const Case& c : cases) {
        RectTransform& rect = MakeRect(c.Name, c.SizeDelta, &parent);
        rect.SetAnchors(c.AnchorMin, c.AnchorMax);
        // Set again after the anchors, because the same size delta means a different size under
        // different anchors.
        rect.SetSizeDelta(c.SizeDelta);
        rect.SetAnchoredPosition({25.f, -15.f});
        rect.SetLocalRotation(c.Rotation);
        rect.SetLocalScale(c.Scale);
        Vector3 before[4], after[4];
        rect.GetWorldCorners(before);
        // Moving the pivot alone would shift the rectangle, so the position has to make up for it,
        // with rotation and scale taken into account. From a centred pivot, an unrotated 300 by
        // 200 rectangle needs its position moved by (-150, 100) to reach the pivot (0, 1).
        UIUtilities::SetPivotWithPosition(&rect, {0.f, 1.f});
        EXPECT_EQ(rect.Pivot(), Vector2(0.f, 1.f)) << c.Name;
        rect.GetWorldCorners(after);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 0.01f) << c.Name << " corner " << i;
            EXPECT_NEAR(after[i].y, before[i].y, 0.01f) << c.Name << " corner " << i;
        }
        // The corner is compared again after a frame, so a correction that the layout pass would
        // undo fails here.
        Frames(1);
        rect.GetWorldCorners(after);
        EXPECT_NEAR(after[0].x, before[0].x, 0.01f) << c.Name << " after a frame";
        EXPECT_NEAR(after[0].y, before[0].y, 0.01f) << c.Name << " after a frame";
    }
    UIUtilities::SetPivotWithPosition(nullptr, {0.f, 0.f});  // nothing to do
}

TEST_F(KitLayoutTest, ThemeAnchoringHelpers) {
    RectTransform& parent = MakeRect("Parent", {1000.f, 2000.f});
    const Rect p = parent.ScreenRect();

    RectTransform& top = UiTheme::MakeRect(parent, "Top");
    // The arguments are height, distance from the top and side margin: the lower edge is 30 + 120
    // = 150 below the parent's top and the width is 1000 - 2 * 10 = 980.
    UiTheme::AnchorTop(top, 120.f, 30.f, 10.f);
    ExpectRectNear(top.ScreenRect(), {p.x + 10.f, p.y + p.height - 150.f, 980.f, 120.f});

    RectTransform& bottom = UiTheme::MakeRect(parent, "Bottom");
    UiTheme::AnchorBottom(bottom, 200.f, 40.f);
    ExpectRectNear(bottom.ScreenRect(), {p.x, p.y + 40.f, 1000.f, 200.f});

    RectTransform& corner = UiTheme::MakeRect(parent, "Corner");
    // The chosen corner of the rectangle is placed at the same corner of the parent and then moved
    // by the offset. Its left edge is therefore 100 + 20 = 120 from the right side and its lower
    // edge 50 + 20 = 70 from the top.
    UiTheme::AnchorAt(corner, {1.f, 1.f}, {100.f, 50.f}, {-20.f, -20.f});
    ExpectRectNear(corner.ScreenRect(), {p.x + p.width - 120.f, p.y + p.height - 70.f, 100.f, 50.f});

    Image* panel = UiTheme::MakePanel(parent, "Panel", UiTheme::PanelDark, UiTheme::RadiusLarge);
    // The inset applies on each side, so 1000 by 2000 becomes 952 by 1952.
    UiTheme::Stretch(panel->GetRectTransform(), 24.f);
    ExpectRectNear(panel->GetRectTransform().ScreenRect(), {p.x + 24.f, p.y + 24.f, 952.f, 1952.f});
    EXPECT_EQ(panel->Type(), ImageType::Sliced);
    EXPECT_TRUE(panel->GetSprite().HasBorder());
    EXPECT_EQ(panel->GetColor(), UiTheme::PanelDark);
    // A radius of zero gives an image without a sprite, so callers can't count on a panel having
    // one.
    EXPECT_FALSE(UiTheme::MakePanel(parent, "Square", UiTheme::Panel, 0.f)->GetSprite().IsValid());
}


TEST_F(KitLayoutTest, LineLabelsShrinkToFitOnOneLineAndKeepExplicitBreaks) {
    struct Case {
        const char* Text;
        Vector2 Box;
        int Lines;
    };
    // Board pieces, the money limit and a two-line price, each in the box it gets on screen.
    const Case cases[] = {
        {"%150M", {100.f, 100.f}, 1},
        {"+1.05t", {100.f, 100.f}, 1},
        {"Limit : 1 Trillion (t)", {380.f, 48.f}, 1},
        {"12k\n<sprite=2>", {70.f, 120.f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        RectTransform& box = MakeRect("Box", c.Box);
        Text* label = UiTheme::MakeLineLabel(box, "Label", c.Text, UiTheme::FontLarge);
        const TextLayoutResult& layout = label->Layout();
        EXPECT_EQ(layout.LineCount(), c.Lines);
        EXPECT_FALSE(layout.Overflows);
        EXPECT_LE(layout.Size.x, c.Box.x + 0.5f);
        // Shrinking has a lower limit, a fixed share of the requested size. A text that only fits
        // below that share has to fail here, not pass with tiny letters.
        EXPECT_GE(layout.FontSize, UiTheme::FontLarge * UiTheme::LineLabelMinShare);
    }
    // The plain label breaks a long number inside a square box: what line labels are for.
    RectTransform& box = MakeRect("Plain", {100.f, 100.f});
    EXPECT_GT(UiTheme::MakeLabel(box, "Label", "%150M", UiTheme::FontLarge)->Layout().LineCount(), 1);
}

} // namespace
} // namespace KitTest
