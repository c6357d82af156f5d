/*
 * Builds small canvases and compares the rectangles that layout produces with values worked out by
 * hand. A typical test makes a container, puts a layout component on it, adds children, then
 * forces a rebuild or runs a frame before reading any rectangle. Settings change in steps within a
 * test, so later expectations depend on what earlier steps left behind. Expected positions are in
 * screen coordinates with y growing upwards, so going down a column means subtracting from the
 * container's top edge at 1460.
 */
#include "UiTestScene.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/SafeAreaFitter.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace Platform;
using namespace UiTest;

namespace {

class LayoutTest : public UiTestScene {
protected:
    // A 400 x 1000 container centred on the canvas (screen top edge of it at 1460).
    RectTransform* Container() {
        // Each call makes another canvas, so a test calls this once and resizes the result if
        // needed. The container covers x 340 to 740 and y 460 to 1460.
        Canvas* canvas = MakeCanvas();
        return MakeRect("container", &canvas->Object(), {0.5f, 0.5f}, {0, 0}, {400, 1000});
    }
    // Children start at the parent's centre, so a child found anywhere else was moved there by the
    // layout.
    RectTransform* Child(RectTransform* parent, const char* name, Vector2 size) {
        return MakeRect(name, &parent->Object(), {0.5f, 0.5f}, {0, 0}, size);
    }
};

// The centred grid of the game's kit: the last, incomplete line is centred on its own.
class CentredLastLineGrid : public GridLayoutGroup {
protected:
    // Returns where a line begins along the given axis (0 is x, otherwise y). Full lines and lines
    // before the last keep the base offset, which aligns the whole block. For a short last line,
    // only its own length is aligned: one cell of 100 in a 400-wide box under UpperCenter starts
    // at 150, not at the block's 40.
    float LineStartOffset(int axis, int line, int cellsInLine, const GridShape& shape) const override {
        // Rounds up without floating point: 7 children at 3 per line give (7 + 2) / 3 = 3 lines,
        // so the last line has index 2.
        const int lines = (static_cast<int>(RectChildren().size()) + shape.CellsPerMainAxis - 1) / shape.CellsPerMainAxis;
        if (line != lines - 1 || cellsInLine == shape.CellsPerMainAxis)
            return GridLayoutGroup::LineStartOffset(axis, line, cellsInLine, shape);
        // There is one gap fewer than there are cells, so a single cell adds no spacing.
        const float cell = axis == 0 ? CellSize.x : CellSize.y, gap = axis == 0 ? Spacing.x : Spacing.y;
        return GetStartOffset(axis, cellsInLine * cell + (cellsInLine - 1) * gap);
    }
};

} // namespace

// Walks one group through three set-ups: plain stacking, controlled width with centring, then a
// container fitted to its content.
TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
    RectTransform* box = Container();
    auto* group = box->Object().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the checks below find 10 at each side and 20 above
    // the first child.
    group->Padding = {10, 10, 20, 0};
    group->Spacing = 5;
    group->ChildForceExpandWidth = false;
    group->ChildForceExpandHeight = false;
    RectTransform* a = Child(box, "a", {200, 100});
    RectTransform* hidden = Child(box, "hidden", {200, 300});
    RectTransform* b = Child(box, "b", {150, 50});
    RectTransform* ignored = Child(box, "ignored", {10, 10});
    RectTransform* c = Child(box, "c", {100, 80});
    // An inactive child takes neither its height nor a gap, so b starts at 20 + 100 + 5 = 125
    // below the top, directly after a.
    hidden->Object().SetActive(false);
    ignored->Object().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    group->ForceRebuild();

    const float top = 960 + 500, left = 540 - 200;
    ExpectRectNear(a->ScreenRect(), Rect(left + 10, top - 20 - 100, 200, 100));
    ExpectRectNear(b->ScreenRect(), Rect(left + 10, top - 125 - 50, 150, 50));
    ExpectRectNear(c->ScreenRect(), Rect(left + 10, top - 180 - 80, 100, 80));
    ExpectRectNear(ignored->ScreenRect(), Rect(535, 955, 10, 10));  // an ignored child keeps its own place
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(*box, 1), 20 + 100 + 5 + 50 + 5 + 80);
    // Width runs across the stack, so the widest laid-out child counts rather than the sum.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(*box, 0), 10 + 200 + 10);

    // Controlling the width with force-expand stretches every child to the inner width.
    group->ChildControlWidth = true;
    group->ChildForceExpandWidth = true;
    group->ChildAlignment = TextAnchor::MiddleCenter;
    group->ForceRebuild();
    // 400 less 10 of padding on each side.
    EXPECT_FLOAT_EQ(a->Rect().width, 380.f);
    EXPECT_FLOAT_EQ(c->Rect().width, 380.f);
    // Centred: the block of 240 units sits in the middle of the 980 units under the padding.
    const float blockTop = top - 20 - (1000 - 20 - 240) * 0.5f;
    EXPECT_NEAR(a->ScreenRect().YMax(), blockTop, 0.01f);

    // A content size fitter makes the container as tall as its content.
    auto* fitter = box->Object().AddComponent<ContentSizeFitter>();
    fitter->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    group->ForceRebuild();
    EXPECT_FLOAT_EQ(box->Rect().height, 260.f);
    // The box shrinks about its centre at 960, so its top is at 960 + 130 = 1090 and the first
    // child starts 20 lower. That equals the centred position before fitting, so the height check
    // is the one that shows the change.
    EXPECT_NEAR(a->ScreenRect().YMax(), 960 + 130 - 20, 0.01f);
}

TEST_F(LayoutTest, LayoutRunsEveryFrameWithoutAForcedRebuild) {
    RectTransform* box = Container();
    auto* group = box->Object().AddComponent<VerticalLayoutGroup>();
    // With no share of the spare height handed out, the children stay packed from the top edge.
    group->ChildForceExpandHeight = false;
    RectTransform* a = Child(box, "a", {100, 100});
    RectTransform* b = Child(box, "b", {100, 100});
    Frame();
    EXPECT_NEAR(b->ScreenRect().YMax(), 1460 - 100, 0.01f);
    b->GetTransform().SetAsFirstSibling();
    Frame();
    EXPECT_NEAR(b->ScreenRect().YMax(), 1460, 0.01f) << "sibling order is the layout order";
    EXPECT_NEAR(a->ScreenRect().YMax(), 1360, 0.01f);
}

// Preferred widths are served first: 100 + 100 leaves 400 of the 600. Flexible weights 1 and 3
// split the rest into 100 and 300, giving 200 and 400.
TEST_F(LayoutTest, HorizontalGroupSharesSpaceByFlexibleSize) {
    RectTransform* box = Container();
    box->SetSizeDelta({600, 100});
    auto* group = box->Object().AddComponent<HorizontalLayoutGroup>();
    group->ChildControlWidth = true;
    group->ChildForceExpandWidth = false;
    RectTransform* a = Child(box, "a", {10, 10});
    RectTransform* b = Child(box, "b", {10, 10});
    auto* ea = a->Object().AddComponent<LayoutElement>();
    ea->SetPreferredWidth(100);
    ea->SetFlexibleWidth(1);
    auto* eb = b->Object().AddComponent<LayoutElement>();
    eb->SetPreferredWidth(100);
    eb->SetFlexibleWidth(3);
    group->ForceRebuild();
    EXPECT_FLOAT_EQ(a->Rect().width, 200.f);
    EXPECT_FLOAT_EQ(b->Rect().width, 400.f);
    EXPECT_NEAR(b->ScreenRect().XMin(), 240 + 200, 0.01f);

    // A text child asks for its text's width.
    RectTransform* label = Child(box, "label", {10, 10});
    auto* text = label->Object().AddComponent<Text>();
    text->SetText("Upgrade");
    text->SetFontSize(40);
    // Setting -1 takes away the flexible shares given above. Together a and b then prefer 200 of
    // the 600 units, which leaves up to 400 for the label.
    eb->SetFlexibleWidth(-1);
    ea->SetFlexibleWidth(-1);
    group->ForceRebuild();
    EXPECT_GT(text->PreferredWidth(), 100.f);
    EXPECT_FLOAT_EQ(label->Rect().width, text->PreferredWidth());
}

// Neighbouring cells are 110 apart, a cell of 100 plus a gap of 10. Cell 5, for example, has
// column 2 and row 1, so its left edge is 340 + 220 and its top is 1460 - 110.
TEST_F(LayoutTest, GridPlacesCellsByColumnsAndAlignment) {
    RectTransform* box = Container();
    auto* grid = box->Object().AddComponent<GridLayoutGroup>();
    grid->CellSize = {100, 100};
    grid->Spacing = {10, 10};
    grid->GridConstraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->ConstraintCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(Child(box, "cell", {30, 30}));
    grid->ForceRebuild();
    const float top = 1460, left = 340;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const int col = i % 3, row = i / 3;
        ExpectRectNear(cells[static_cast<size_t>(i)]->ScreenRect(), Rect(left + 110.f * col, top - 110.f * row - 100, 100, 100));
        // The grid replaces the children's centre anchors with the top-left corner, as it replaces
        // their 30 x 30 size.
        EXPECT_EQ(cells[static_cast<size_t>(i)]->AnchorMin(), Vector2(0, 1));
    }
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(*box, 1), 3 * 110 - 10);

    // Centred columns: the 320-unit block in the 400-unit container starts 40 in.
    grid->ChildAlignment = TextAnchor::UpperCenter;
    grid->ForceRebuild();
    EXPECT_NEAR(cells[0]->ScreenRect().XMin(), left + 40, 0.01f);
    // The base grid shifts the block as a whole, so the lone last cell stays under the first
    // column.
    EXPECT_NEAR(cells[6]->ScreenRect().XMin(), left + 40, 0.01f);

    // Flexible: as many columns as fit (340 units hold 3 cells of 100 with gaps of 10).
    grid->ChildAlignment = TextAnchor::UpperLeft;
    grid->GridConstraint = GridLayoutGroup::Constraint::Flexible;
    box->SetSizeDelta({340, 1000});
    grid->ForceRebuild();
    // Three cells need 320 units and a fourth would need 430.
    EXPECT_EQ(grid->ComputeShape().CellsPerMainAxis, 3);
    EXPECT_NEAR(cells[3]->ScreenRect().YMax(), 1460 - 110, 0.01f);

    // Lower-right start corner fills from the other end.
    grid->StartCorner = GridLayoutGroup::Corner::LowerRight;
    grid->GridConstraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->ForceRebuild();
    // The box is now 340 wide about x 540, so its left edge is 370. The first cell takes the last
    // column, two steps of 110 further on.
    EXPECT_NEAR(cells[0]->ScreenRect().XMin(), 370 + 220, 0.01f);
}

TEST_F(LayoutTest, DerivedGridCanCentreTheLastLine) {
    RectTransform* box = Container();
    auto* grid = box->Object().AddComponent<CentredLastLineGrid>();
    grid->CellSize = {100, 100};
    grid->Spacing = {10, 10};
    grid->GridConstraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->ConstraintCount = 3;
    grid->ChildAlignment = TextAnchor::UpperCenter;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(Child(box, "cell", {30, 30}));
    grid->ForceRebuild();
    // Full lines still go through the base class and start 40 in.
    EXPECT_NEAR(cells[0]->ScreenRect().XMin(), 340 + 40, 0.01f);
    EXPECT_NEAR(cells[6]->ScreenRect().Center().x, 540, 0.01f) << "the seventh cell alone, centred";
    EXPECT_NEAR(cells[6]->ScreenRect().YMax(), 1460 - 220, 0.01f);
}

// Components hold on to their rectangles, so a copy must end up with its own and not the source's.
// The test checks this for copies of a template and for a copy of a row already laid out.
TEST_F(LayoutTest, CopiesOfATemplateRowLayOutAndClickOnTheirOwn) {
    SceneObject* row = Scene::CreateTemplate("Row");
    RectTransform::Of(*row).SetSizeDelta({400, 120});
    row->AddComponent<Image>()->SetSprite(Sprites::RoundedRect(16));
    row->AddComponent<Button>();
    SceneObject* caption = Scene::CreateTemplate("Caption", row);
    RectTransform::Of(*caption).StretchToParent();
    caption->AddComponent<Text>()->SetText("Claim");

    RectTransform* box = Container();
    auto* list = box->Object().AddComponent<VerticalLayoutGroup>();
    list->ChildForceExpandHeight = false;
    std::vector<int> clicks(3, 0);
    std::vector<SceneObject*> rows;
    for (int i = 0; i < 3; ++i) {
        SceneObject* copy = Scene::Instantiate(*row, &box->Object());
        // The lambda keeps a reference to clicks, which is therefore declared outside the loop,
        // and its own copy of i.
        copy->GetComponent<Button>()->OnClick.Subscribe([&clicks, i] { ++clicks[static_cast<size_t>(i)]; });
        rows.push_back(copy);
    }
    Frame();
    for (int i = 0; i < 3; ++i) {
        const Rect r = RectTransform::Of(*rows[static_cast<size_t>(i)]).ScreenRect();
        ExpectRectNear(r, Rect(340, 1460 - 120.f * (i + 1), 400, 120));
        Text* text = rows[static_cast<size_t>(i)]->GetComponentInChildren<Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(&text->GetRectTransform().Object(), &text->Object()) << "a copy uses its own rectangle";
        ExpectRectNear(text->GetRectTransform().ScreenRect(), r);
    }
    // Row 1 covers y 1220 to 1340, so this point is its middle and only the second counter may
    // rise.
    Tap({540, 1460 - 180});
    EXPECT_EQ(clicks, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(RectTransform::Of(*row).ScreenRect().width, 400.f) << "the template itself is untouched";

    // A copy of a live row (its parts already found their rectangles) finds its own.
    SceneObject* extra = Scene::Instantiate(*rows[0], &box->Object());
    // The new row gets its place only when layout runs; as the fourth child its lower edge is 4 *
    // 120 = 480 below the top.
    Frame();
    EXPECT_EQ(&extra->GetComponent<Image>()->GetRectTransform().Object(), extra);
    ExpectRectNear(RectTransform::Of(*extra).ScreenRect(), Rect(340, 1460 - 480, 400, 120));
}

TEST_F(LayoutTest, SafeAreaFitterFollowsTheScreensSafeArea) {
    Screen::SetSize(1080, 2340);
    Screen::SetSafeArea(Rect(0, 100, 1080, 2140));
    Canvas* canvas = MakeCanvas();
    // The rectangle starts with zero anchors and size, so the expected area can come only from the
    // fitter.
    RectTransform* safe = MakeRect("safe", &canvas->Object(), {}, {}, {});
    safe->Object().AddComponent<SafeAreaFitter>();
    Frame();
    ExpectRectNear(safe->ScreenRect(), Rect(0, 100, 1080, 2140));
}
