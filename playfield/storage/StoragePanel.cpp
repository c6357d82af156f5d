/*
 * Builds the storage popup in code and lends it the merge board's grid while it is shown. Create
 * lays out the backdrop, the card, the cells and a holder of the grid's size, then fills the refs
 * that the other methods read. The show hook moves the grid into the holder and records its old
 * layout in _home; the hide hook reads _home to put it back, so the two work as a pair. Level
 * calls and level queries go on to the slot manager, and without one they do nothing or answer
 * with a sentinel.
 */
#include "playfield/storage/StoragePanel.h"

#include <algorithm>

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "playfield/storage/StorageSlotManager.h"
#include "platform/log/Log.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using Platform::RectTransform;
using Platform::Vector2;

namespace {
constexpr float CardWidth = 1040.f;
constexpr float TitleHeight = 100.f;
// Serves both as the button's side and as part of the title's inset, so a larger button leaves
// less room for the title.
constexpr float CloseSize = 100.f;
// Two rows of cells of the default storage.
constexpr float CellsHeight = 380.f;
constexpr float CardBottom = 24.f;
} // namespace

// _home is left at its default, so a copy made while the grid is lent out has no saved layout and
// can only change the grid's parent when it closes.
StoragePanel::StoragePanel(const StoragePanel& other)
    : UIPanel(other), slotManager(other.slotManager), closeButton(other.closeButton), numberBoards(other.numberBoards),
      boardPanelNumberBoardsContainer(other.boardPanelNumberBoardsContainer),
      storagePanelNumberBoardsContainer(other.storagePanelNumberBoardsContainer) {}

// Takes the same five refs as the copy constructor; a new Ref field needs a line in both, or the
// copy keeps pointing at the source's object.
void StoragePanel::OnCloned(const Platform::CloneContext& context) {
    context.Remap(slotManager);
    context.Remap(closeButton);
    context.Remap(numberBoards);
    context.Remap(boardPanelNumberBoardsContainer);
    context.Remap(storagePanelNumberBoardsContainer);
}

void StoragePanel::OnInitialize() {
    if (StorageSlotManager* manager = slotManager.Get()) manager->Initialize();
    // The subscription is keyed by this, the same key OnDestroy uses to remove it.
    if (Platform::Button* close = closeButton.Get()) close->OnClick.Subscribe(this, [this] { CloseButtonOnClick(); });
}

void StoragePanel::LevelLoaded() {
    if (StorageSlotManager* manager = slotManager.Get()) manager->LevelLoaded();
}

void StoragePanel::UnloadLevel() {
    if (StorageSlotManager* manager = slotManager.Get()) manager->UnloadLevel();
    // Runs after the cells were emptied. ClosePanel makes its own check, so unloading with the
    // popup closed runs no hide.
    ClosePanel();
}

void StoragePanel::CloseButtonOnClick() { HidePanel(); }

void StoragePanel::ClosePanel() {
    // Either sign is enough: the second test catches a grid still in the holder when the panel no
    // longer counts as shown, which would leave the board without its cells.
    if (IsShown() || IsNumberBoardsInside()) HidePanel();
}

void StoragePanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    MoveNumberBoardsIn();
}

void StoragePanel::OnHidePanel() {
    UIPanel::OnHidePanel();
    MoveNumberBoardsBack();
}

// Asks the scene for the parent instead of keeping a flag, so the answer stays right if other code
// moves the grid. The test on inside stops an unset container from matching a null parent.
bool StoragePanel::IsNumberBoardsInside() const {
    const Platform::SceneObject* grid = numberBoards.Get();
    const Platform::SceneObject* inside = storagePanelNumberBoardsContainer.Get();
    return grid != nullptr && inside != nullptr && grid->Parent() == inside;
}

void StoragePanel::MoveNumberBoardsIn() {
    Platform::SceneObject* grid = numberBoards.Get();
    Platform::SceneObject* inside = storagePanelNumberBoardsContainer.Get();
    // The last test makes a repeated show harmless: a second pass would overwrite _home with the
    // stretched layout and the holder's sibling index, and the real home layout would be lost.
    if (grid == nullptr || inside == nullptr || grid->Parent() == inside) return;
    RectTransform& rect = RectTransform::Of(*grid);
    // Recorded before the two calls below, because the new parent changes the sibling index and
    // Stretch replaces the anchors and offsets.
    _home = {true, rect.AnchorMin(), rect.AnchorMax(), rect.Pivot(), rect.OffsetMin(), rect.OffsetMax(),
             grid->GetTransform().SiblingIndex()};
    rect.SetParent(inside, false);
    UiTheme::Stretch(rect);
}

void StoragePanel::MoveNumberBoardsBack() {
    Platform::SceneObject* grid = numberBoards.Get();
    Platform::SceneObject* home = boardPanelNumberBoardsContainer.Get();
    // A hide that was not preceded by a show stops here and leaves the grid's layout alone.
    if (grid == nullptr || home == nullptr || !IsNumberBoardsInside()) return;
    RectTransform& rect = RectTransform::Of(*grid);
    rect.SetParent(home, false);
    // False when this panel did not move the grid in itself, as on a copy; the grid then goes home
    // with the layout it has.
    if (_home.Saved) {
        rect.SetAnchors(_home.AnchorMin, _home.AnchorMax);
        rect.SetPivot(_home.Pivot);
        // The offsets follow the anchors and pivot, so the recorded values are the last word on
        // the rectangle.
        rect.SetOffsetMin(_home.OffsetMin);
        rect.SetOffsetMax(_home.OffsetMax);
        // A sibling index counts within one parent, so it can be restored only after the grid is
        // back under its home.
        grid->GetTransform().SetSiblingIndex(_home.SiblingIndex);
    }
}

int StoragePanel::GetHighestItemLevelForOperation(MathOperationType operation) const {
    const StorageSlotManager* manager = slotManager.Get();
    return manager != nullptr ? manager->GetHighestItemLevelForOperation(operation) : StorageSlotManager::NoLevel;
}

int StoragePanel::GetLowestItemLevelForOperation(MathOperationType operation) const {
    const StorageSlotManager* manager = slotManager.Get();
    // The fallback differs from the one of the highest-level query; a caller must compare with the
    // constant that belongs to its query.
    return manager != nullptr ? manager->GetLowestItemLevelForOperation(operation) : StorageSlotManager::NoLowestLevel;
}

// Must run while the grid is in its home container, because the grid's parent at this moment is
// stored as the place to return to.
StoragePanel* StoragePanel::Create(RectTransform& parent, Platform::SceneObject* numberBoards, Vector2 boardGridSize) {
    RectTransform& root = UiTheme::MakeRect(parent, "StoragePanel");
    UiTheme::Stretch(root);
    root.Object().AddComponent<Platform::CanvasGroup>();
    auto* panel = root.Object().AddComponent<StoragePanel>();
    // Takes the pointer over the whole screen, so a press beside the card does not reach what lies
    // below.
    UiTheme::MakePanel(root, "Backdrop", UiTheme::Overlay, 0.f)->RaycastTarget = true;

    const float pad = UiTheme::Padding;
    // Summed from top to bottom: three pads, one spacing, the title, the cells and the grid. For a
    // grid 600 high that is 100 + 380 + 600 = 1080 plus the pads and the spacing. A new row in the
    // card must be added here too, or the cells and the grid overlap.
    const float cardHeight = pad + TitleHeight + UiTheme::Spacing + CellsHeight + pad + boardGridSize.y + pad;
    RectTransform& card = UiTheme::MakeRect(root, "Card");
    UiTheme::AnchorAt(card, {0.5f, 0.f}, {CardWidth, cardHeight}, {0.f, CardBottom});
    UiTheme::MakePanel(card, "Background", UiTheme::PanelDark, UiTheme::RadiusLarge)->RaycastTarget = true;

    RectTransform& title = UiTheme::MakeRect(card, "Title");
    // The inset covers the close button and a pad on either side of it, so the title's text stays
    // clear of the button.
    UiTheme::AnchorTop(title, TitleHeight, pad, CloseSize + 2.f * pad);
    UiTheme::MakeLineLabel(title, "Text", "STORAGE", UiTheme::FontLarge, UiTheme::TextLight);

    GenericButton* close = UiTheme::MakeButton(card, "CloseButton", "X", UiTheme::ButtonDanger, UiTheme::FontButton);
    UiTheme::AnchorAt(RectTransform::Of(close->Object()), {1.f, 1.f}, {CloseSize, CloseSize}, {-pad, -pad});
    panel->closeButton = close;

    RectTransform& cells = UiTheme::MakeRect(card, "StorageSlots");
    UiTheme::AnchorTop(cells, CellsHeight, pad + TitleHeight + UiTheme::Spacing, pad);
    panel->slotManager = cells.Object().AddComponent<StorageSlotManager>();

    RectTransform& boardHolder = UiTheme::MakeRect(card, "NumberBoardsContainer");
    // Measured from the card's bottom while the cells are measured from its top; the height
    // computed above leaves one pad between them.
    UiTheme::AnchorAt(boardHolder, {0.5f, 0.f}, boardGridSize, {0.f, pad});
    panel->storagePanelNumberBoardsContainer = &boardHolder.Object();
    // Without a grid both refs stay empty, and the two move methods return early.
    if (numberBoards != nullptr) {
        panel->numberBoards = numberBoards;
        panel->boardPanelNumberBoardsContainer = numberBoards->Parent();
    }
    // Hidden by setting the group directly, so neither the hide hook nor its grid move runs during
    // the build.
    Platform::CanvasGroup& group = panel->CanvasGroup();
    group.Alpha = 0.f;
    group.Interactable = false;
    group.BlocksRaycasts = false;
    return panel;
}

void StoragePanel::CollectDraggablePieces(std::vector<OperationSaveEntry>& out) const {
    if (const StorageSlotManager* manager = slotManager.Get()) manager->CollectDraggablePieces(out);
}

// The crate's parts ignore the pointer, so a press on the picture lands on the button itself.
GenericButton* StoragePanel::CreateButton(RectTransform& parent) {
    GenericButton* button = UiTheme::MakeButton(parent, "StorageButton", "", UiTheme::PanelDark);
    RectTransform& face = RectTransform::Of(button->Object());
    UiTheme::AnchorCenter(face, UiTheme::IconButtonSize);
    // A crate: a lid over a body with a latch.
    RectTransform& body = UiTheme::MakeRect(face, "CrateBody");
    UiTheme::AnchorCenter(body, {72.f, 50.f}, {0.f, -12.f});
    UiTheme::MakePanel(body, "Image", UiTheme::Gold, UiTheme::RadiusSmall * 0.5f)->RaycastTarget = false;
    RectTransform& lid = UiTheme::MakeRect(face, "CrateLid");
    // The body is 50 high around -12 and reaches up to 13; the lid is 22 high around 24 and starts
    // at 13, so they meet without a gap. The lid is 10 wider and overhangs 5 on each side.
    UiTheme::AnchorCenter(lid, {82.f, 22.f}, {0.f, 24.f});
    UiTheme::MakePanel(lid, "Image", Platform::Color::FromHex(0xE0A21E), UiTheme::RadiusSmall * 0.5f)->RaycastTarget =
        false;
    RectTransform& latch = UiTheme::MakeRect(face, "CrateLatch");
    // Spans -2 to 18 and so crosses the seam at 13; it is created last to lie over both parts.
    UiTheme::AnchorCenter(latch, {16.f, 20.f}, {0.f, 8.f});
    UiTheme::MakePanel(latch, "Image", UiTheme::PanelDark, 4.f)->RaycastTarget = false;
    return button;
}

// Removes the handler that captured this, which a button outliving the panel would otherwise still
// call.
void StoragePanel::OnDestroy() {
    if (Platform::Button* close = closeButton.Get()) close->OnClick.Unsubscribe(this);
}
