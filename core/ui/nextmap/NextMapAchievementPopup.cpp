/*
 * Builds the task popup and fills it from the task manager. Create makes the card and the row
 * template; OnInitialize later fetches the manager and subscribes to its count and to both
 * buttons. Prepare rebuilds the rows for the current tasks, after which count events update the
 * header and the move-on button while the rows listen to their own tasks. OnShowPanel refreshes
 * the rows and decides whether the popup may be closed. The manager is held as a raw pointer plus
 * a life token and used through Manager().
 */
#include "core/ui/nextmap/NextMapAchievementPopup.h"

#include <string>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/GenericExtendedButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/TaskListCard.h"
#include "core/ui/nextmap/NextMapAchievementPopupItem.h"
#include "economy/nextmap/NumboAchievementManager.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace Platform;

namespace {
constexpr float CardWidth = 1000.f;
constexpr float HeaderTop = 30.f;
constexpr float HeaderHeight = 110.f;
constexpr float CloseSize = 100.f;
// 30 + 110 = 140 units for the header and the gap above it, plus the theme's spacing.
constexpr float RowsTop = HeaderTop + HeaderHeight + UiTheme::Spacing;
constexpr float ButtonBottom = 40.f;
// 40 + 140 + 40 = 220 units kept free under the rows for the move-on button.
constexpr float RowsBottom = ButtonBottom + 140.f + 40.f;
// Within the screen's 1920 units between the HUD and the board: more rows than fit shrink.
constexpr float MaxCardHeight = 1560.f;
// At the maximum height 1560 - 140 - 220 = 1200 units, less the theme's spacing, remain for the
// rows. Seven rows of 150 take 1050 of them before any gaps.
constexpr TaskListCard::Layout CardLayout{CardWidth, RowsTop, RowsBottom, MaxCardHeight};
} // namespace

// The manager source is copied but not the manager itself, nor the list of rows: a clone fetches
// its manager in its own OnInitialize and gets its rows from Prepare.
NextMapAchievementPopup::NextMapAchievementPopup(const NextMapAchievementPopup& other)
    : UIPanel(other), closeButton(other.closeButton), moveToNextMapButton(other.moveToNextMapButton),
      achievementProgressText(other.achievementProgressText), itemsContainer(other.itemsContainer), card(other.card),
      itemTemplate(other.itemTemplate), achievementManagerSource(other.achievementManagerSource) {}

// itemTemplate is left out on purpose: it is not a child of the popup, so a clone goes on using
// the same template.
void NextMapAchievementPopup::OnCloned(const CloneContext& context) {
    context.Remap(closeButton);
    context.Remap(moveToNextMapButton);
    context.Remap(achievementProgressText);
    context.Remap(itemsContainer);
    context.Remap(card);
}

NextMapAchievementPopup* NextMapAchievementPopup::Create(RectTransform& parent) {
    RectTransform& root = UiTheme::MakeRect(parent, "NextMapAchievementPopup");
    UiTheme::Stretch(root);
    root.Object().AddComponent<Platform::CanvasGroup>();
    auto* popup = root.Object().AddComponent<NextMapAchievementPopup>();
    RectTransform& cardRect = TaskListCard::MakeCard(root, CardLayout);
    popup->card = &cardRect;

    RectTransform& header = UiTheme::MakeRect(cardRect, "Header");
    // The inset is the close button's size plus padding on both sides of it, which keeps the title
    // clear of that button.
    UiTheme::AnchorTop(header, HeaderHeight, HeaderTop, CloseSize + 2.f * UiTheme::Padding);
    popup->achievementProgressText =
        UiTheme::MakeLineLabel(header, "AchievementProgressText", "Level Tasks (0/0)", UiTheme::FontLarge);

    popup->closeButton = TaskListCard::MakeCloseButton(cardRect, CloseSize);
    popup->itemsContainer = TaskListCard::MakeRows(cardRect, CardLayout);

    GenericExtendedButton* next =
        UiTheme::MakeExtendedButton(cardRect, "MoveToNextMapButton", "NEXT MAP", UiTheme::ButtonPrimary);
    UiTheme::AnchorAt(RectTransform::Of(next->Object()), {0.5f, 0.f}, UiTheme::ButtonSize, {0.f, ButtonBottom});
    popup->moveToNextMapButton = next;

    popup->itemTemplate = NextMapAchievementPopupItem::CreateTemplate();
    TaskListCard::StartHidden(popup->CanvasGroup());
    return popup;
}

// Null before OnInitialize, when the source gave nothing, and once the manager is gone. Callers
// have to allow for null each time rather than keep the result.
NumboAchievementManager* NextMapAchievementPopup::Manager() const {
    return _manager != nullptr && !_managerLife.expired() ? _manager : nullptr;
}

bool NextMapAchievementPopup::IsForcedLevelChange() {
    return GameConfigs::Current().EnableNextMapAchievementForcedLevelChange;
}

void NextMapAchievementPopup::OnInitialize() {
    ::GameManager* manager = GameManager();
    _gameplayController = manager != nullptr ? manager->gameplayController.Get() : nullptr;
    _popupItemList.clear();
    if (Button* close = closeButton.Get()) close->OnClick.Subscribe(this, [this] { CloseButtonClicked(); });
    if (Button* next = moveToNextMapButton.Get()) next->OnClick.Subscribe(this, [this] { MoveToNextButtonClicked(); });
    // The source is asked only here, so it has to be set, and the manager made, before the panel
    // is initialized. Without a manager the popup still works: no rows, "Level Tasks (0/0)" and a
    // disabled move-on button.
    _manager = achievementManagerSource ? achievementManagerSource() : nullptr;
    _managerLife = _manager != nullptr ? _manager->LifeToken() : std::weak_ptr<void>();
    if (_manager != nullptr)
        _manager->OnTotalAchievedAchievementCountChanged.Subscribe(this, [this](int count) { AchievedCountChanged(count); });
}

// The rows are not touched here, since each one is subscribed to its own task.
void NextMapAchievementPopup::AchievedCountChanged(int count) {
    UpdateRewardsText(count);
    UpdateNextMapButtonState();
}

void NextMapAchievementPopup::Prepare() {
    PopulateItems();
    const NumboAchievementManager* manager = Manager();
    UpdateRewardsText(manager != nullptr ? manager->TotalAchievedAchievementCount() : 0);
    UpdateNextMapButtonState();
}

void NextMapAchievementPopup::PopulateItems() {
    ClearItems();
    const NumboAchievementManager* manager = Manager();
    VerticalLayoutGroup* column = itemsContainer.Get();
    const SceneObject* original = itemTemplate.Get();
    const int count = manager != nullptr ? manager->TaskCount() : 0;
    // Done before the early return below, so that a missing manager gives a card sized for zero
    // rows instead of one still as tall as the previous list.
    FitCardToRows(count);
    if (manager == nullptr || column == nullptr || original == nullptr) return;
    for (const auto& task : manager->NumboAchievements()) {
        SceneObject* row = Scene::Instantiate(*original, &column->Object());
        row->SetActive(true);
        auto* item = row->GetComponent<NextMapAchievementPopupItem>();
        if (item == nullptr) continue;
        // Binds the row to its task and fills in text, check mark and bar at once, so a new row
        // needs no event to look right.
        item->Initialize(task);
        _popupItemList.emplace_back(item);
    }
}

void NextMapAchievementPopup::ClearItems() {
    // The references may be empty when a row was destroyed elsewhere, so each is checked before
    // use.
    for (const auto& ref : _popupItemList) {
        NextMapAchievementPopupItem* item = ref.Get();
        if (item == nullptr) continue;
        // At once: the row goes at the frame's end, its task may change before then.
        item->Unbind();
        // The old row exists until the frame ends, while PopulateItems adds the new rows right
        // after this. Switched off, it does not show among them.
        item->Object().SetActive(false);
        item->Object().Destroy();
    }
    _popupItemList.clear();
}

void NextMapAchievementPopup::FitCardToRows(int rows) {
    TaskListCard::FitToRows(card.Get(), itemsContainer.Get(), rows, NextMapAchievementPopupItem::RowHeight, CardLayout);
}

// The achieved count comes from the caller, the total from the manager. A count of 2 with five
// tasks reads "Level Tasks (2/5)".
void NextMapAchievementPopup::UpdateRewardsText(int achievedCount) {
    const NumboAchievementManager* manager = Manager();
    const int total = manager != nullptr ? manager->TaskCount() : 0;
    if (Text* text = achievementProgressText.Get())
        text->SetText("Level Tasks (" + std::to_string(achievedCount) + "/" + std::to_string(total) + ")");
}

void NextMapAchievementPopup::UpdateNextMapButtonState() {
    const NumboAchievementManager* manager = Manager();
    if (Button* next = moveToNextMapButton.Get())
        next->SetInteractable(manager != nullptr && manager->IsAllAchievementsAchieved());
}

void NextMapAchievementPopup::OnShowPanel() {
    UIPanel::OnShowPanel();
    // Task events move only the bar and the check mark; a row's text is set by Refresh alone, so
    // it is brought up to date on showing.
    for (const auto& ref : _popupItemList)
        if (NextMapAchievementPopupItem* item = ref.Get()) item->Refresh();
    const NumboAchievementManager* manager = Manager();
    // Worked out afresh at each show, so a close button hidden for one map comes back for the
    // next. With the forced change off, or one task still open, it stays visible.
    const bool onlyMoveOn = IsForcedLevelChange() && manager != nullptr && manager->IsAllAchievementsAchieved();
    if (Button* close = closeButton.Get()) close->Object().SetActive(!onlyMoveOn);
}

void NextMapAchievementPopup::CloseButtonClicked() {
    TaskListCard::ReportTap("NextMapAchievementPopupCloseButton");
    HidePanel();
}

void NextMapAchievementPopup::MoveToNextButtonClicked() {
    TaskListCard::ReportTap("NextMapAchievementPopupMoveToNextMapButton");
    // Listeners run before the popup is hidden. The achieved state is not checked again here; the
    // guard is the button's interactable state.
    OnMoveToNextMapButtonClick.Raise();
    HidePanel();
}

void NextMapAchievementPopup::OnDestroy() {
    // Unbind also clears the row's task, so the row's own OnDestroy, if it comes later, finds
    // nothing left to do.
    for (const auto& ref : _popupItemList)
        if (NextMapAchievementPopupItem* item = ref.Get()) item->Unbind();
    if (NumboAchievementManager* manager = Manager()) manager->OnTotalAchievedAchievementCountChanged.Unsubscribe(this);
    if (Button* close = closeButton.Get()) close->OnClick.Unsubscribe(this);
    if (Button* next = moveToNextMapButton.Get()) next->OnClick.Unsubscribe(this);
}
