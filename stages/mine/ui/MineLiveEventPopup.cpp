/*
 * Builds the mine event's popup and keeps it in step with the tasks. Create assembles the hidden
 * card and stores the references; OnInitialize then finds the event manager, subscribes to the
 * buttons and the claimed total, and lets PopulateItems copy one row per task from a shared
 * template. A tap on a row's claim travels through ClaimRequested to the achievement manager,
 * while the rows and the progress text change through their own subscriptions. Showing the panel
 * redraws both and picks ENTER or EXIT from the current stage. OnDestroy detaches what
 * OnInitialize and CreateItem attached.
 */
#include "stages/mine/ui/MineLiveEventPopup.h"

#include <string>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/GenericExtendedButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/TaskListCard.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/mine/ui/MineLiveEventPopupItem.h"

using namespace Platform;

namespace {
constexpr float CardWidth = 1000.f;
constexpr float HeaderTop = 30.f;
constexpr float HeaderHeight = 100.f;
constexpr float ProgressHeight = 70.f;
constexpr float CloseSize = 100.f;
// The rows start under the title and the progress line: 30 + 100 + 70 = 200 units, plus one
// Spacing.
constexpr float RowsTop = HeaderTop + HeaderHeight + ProgressHeight + UiTheme::Spacing;
constexpr float ButtonBottom = 40.f;
// 40 + 140 + 40 = 220 units stay clear below the rows, where ENTER and EXIT sit from 40 units up.
constexpr float RowsBottom = ButtonBottom + 140.f + 40.f;
constexpr float MaxCardHeight = 1560.f;
constexpr TaskListCard::Layout CardLayout{CardWidth, RowsTop, RowsBottom, MaxCardHeight};
} // namespace

// Copies the references and the manager source only. The row list, the task total, the achievement
// manager pointer and the event's subscribers are left out, so a copy gets its own rows and
// bindings when it is initialised.
MineLiveEventPopup::MineLiveEventPopup(const MineLiveEventPopup& other)
    : UIPanel(other), closeButton(other.closeButton), enterButton(other.enterButton), exitButton(other.exitButton),
      achievementProgressText(other.achievementProgressText), itemsContainer(other.itemsContainer), card(other.card),
      popupItemTemplate(other.popupItemTemplate), mineLiveEventManager(other.mineLiveEventManager),
      mineLiveEventManagerSource(other.mineLiveEventManagerSource) {}

// The copied references still name the original's children until they are remapped to the clone's.
// The row template and the event manager live outside the popup's hierarchy, so they are left as
// they are and shared with the original.
void MineLiveEventPopup::OnCloned(const CloneContext& context) {
    context.Remap(closeButton);
    context.Remap(enterButton);
    context.Remap(exitButton);
    context.Remap(achievementProgressText);
    context.Remap(itemsContainer);
    context.Remap(card);
}

MineLiveEventPopup* MineLiveEventPopup::Create(RectTransform& parent) {
    RectTransform& root = UiTheme::MakeRect(parent, "MineLiveEventPopup");
    UiTheme::Stretch(root);
    root.Object().AddComponent<Platform::CanvasGroup>();
    auto* popup = root.Object().AddComponent<MineLiveEventPopup>();
    RectTransform& cardRect = TaskListCard::MakeCard(root, CardLayout);
    // Kept because FitCardToRows sizes the card again whenever the rows are rebuilt.
    popup->card = &cardRect;

    RectTransform& header = UiTheme::MakeRect(cardRect, "Header");
    // The inset is the close button's 100 units plus a Padding on either side of it, so the title
    // does not run under the button. The progress line uses the same inset.
    UiTheme::AnchorTop(header, HeaderHeight, HeaderTop, CloseSize + 2.f * UiTheme::Padding);
    UiTheme::MakeLineLabel(header, "Title", "MINE EVENT", UiTheme::FontLarge, UiTheme::Premium);
    RectTransform& progress = UiTheme::MakeRect(cardRect, "Progress");
    UiTheme::AnchorTop(progress, ProgressHeight, HeaderTop + HeaderHeight, CloseSize + 2.f * UiTheme::Padding);
    popup->achievementProgressText =
        UiTheme::MakeLineLabel(progress, "AchievementProgressText", "0 / 0", UiTheme::FontBody, UiTheme::TextMuted);

    popup->closeButton = TaskListCard::MakeCloseButton(cardRect, CloseSize);
    popup->itemsContainer = TaskListCard::MakeRows(cardRect, CardLayout);

    GenericExtendedButton* enter = UiTheme::MakeExtendedButton(cardRect, "EnterButton", "ENTER", UiTheme::Premium);
    UiTheme::AnchorAt(RectTransform::Of(enter->Object()), {0.5f, 0.f}, UiTheme::ButtonSize, {0.f, ButtonBottom});
    popup->enterButton = enter;
    GenericExtendedButton* exit = UiTheme::MakeExtendedButton(cardRect, "ExitButton", "EXIT", UiTheme::ButtonSecondary);
    // EXIT takes exactly the place of ENTER; OnShowPanel activates one and deactivates the other,
    // so they are not seen together.
    UiTheme::AnchorAt(RectTransform::Of(exit->Object()), {0.5f, 0.f}, UiTheme::ButtonSize, {0.f, ButtonBottom});
    popup->exitButton = exit;

    popup->popupItemTemplate = MineLiveEventPopupItem::CreateTemplate();
    TaskListCard::StartHidden(popup->CanvasGroup());
    return popup;
}

// The manager is held as a raw pointer with a weak life token beside it. Once the token has
// expired the pointer may dangle, so code that runs after initialisation asks here and handles
// null instead of reading _tasks.
MineAchievementManager* MineLiveEventPopup::Tasks() const {
    return _tasks != nullptr && !_tasksLife.expired() ? _tasks : nullptr;
}

// A manager that is already set wins; the source function is asked only when the reference is
// empty. Without either, the popup still initialises, with no rows and "0 / 0".
void MineLiveEventPopup::OnInitialize() {
    // 1.
    if (mineLiveEventManager.Get() == nullptr && mineLiveEventManagerSource)
        mineLiveEventManager = mineLiveEventManagerSource();
    MineLiveEventManager* mine = mineLiveEventManager.Get();
    _tasks = mine != nullptr ? mine->MineAchievementManager() : nullptr;
    // An empty weak_ptr counts as expired, so Tasks() gives null when there is no manager.
    _tasksLife = _tasks != nullptr ? _tasks->LifeToken() : std::weak_ptr<void>();
    // 2.
    if (Button* close = closeButton.Get()) close->OnClick.Subscribe(this, [this] { CloseButtonClicked(); });
    if (Button* enter = enterButton.Get()) enter->OnClick.Subscribe(this, [this] { EnterButtonClicked(); });
    if (Button* exit = exitButton.Get()) exit->OnClick.Subscribe(this, [this] { ExitButtonClicked(); });
    // 3.
    MineAchievementManager* tasks = Tasks();
    // Must be set before UpdateRewardsText runs, since that method prints it as the total: 3
    // claimed of 8 tasks reads "3 / 8".
    _totalMineAchievementItemCount = tasks != nullptr ? tasks->TaskCount() : 0;
    if (tasks != nullptr)
        tasks->OnTotalClaimedAchievementCountChanged.Subscribe(this, [this](int claimed) { UpdateRewardsText(claimed); });
    // The subscription reports later changes only, so the current count is written once here.
    UpdateRewardsText(tasks != nullptr ? tasks->TotalClaimedAchievementCount() : 0);
    // 4.
    PopulateItems();
}

void MineLiveEventPopup::UpdateRewardsText(int claimed) {
    if (Text* text = achievementProgressText.Get())
        text->SetText(std::to_string(claimed) + " / " + std::to_string(_totalMineAchievementItemCount));
}

// Rebuilds the list from nothing, so a second call replaces the rows instead of adding to them.
void MineLiveEventPopup::PopulateItems() {
    for (const auto& ref : _popupItemList)
        if (MineLiveEventPopupItem* item = ref.Get()) {
            // Unbinding first stops the old row from reacting to its task at once, whenever the
            // destruction itself takes effect.
            item->Unbind();
            item->Object().Destroy();
        }
    _popupItemList.clear();
    const MineAchievementManager* tasks = Tasks();
    // Runs before the null check so that a popup without tasks is fitted to zero rows too.
    FitCardToRows(tasks != nullptr ? tasks->TaskCount() : 0);
    if (tasks == nullptr) return;
    for (const auto& task : tasks->MineAchievements()) CreateItem(task);
}

// Copies the template under the rows' column and binds the copy to the task. Returns null when the
// column, the template or the row component is missing; PopulateItems ignores the result, so such
// a task simply has no row.
MineLiveEventPopupItem* MineLiveEventPopup::CreateItem(const std::shared_ptr<MineAchievementManager::AchievementItem>& task) {
    VerticalLayoutGroup* column = itemsContainer.Get();
    const SceneObject* original = popupItemTemplate.Get();
    if (column == nullptr || original == nullptr) return nullptr;
    SceneObject* row = Scene::Instantiate(*original, &column->Object());
    row->SetActive(true);
    auto* item = row->GetComponent<MineLiveEventPopupItem>();
    if (item == nullptr) return nullptr;
    item->Initialize(task);
    // The row holds a shared_ptr to the task while it raises this, so the raw pointer is valid for
    // the length of the call.
    item->OnClaimRequest.Subscribe(this, [this](MineAchievementManager::AchievementItem* t) { ClaimRequested(t); });
    _popupItemList.emplace_back(item);
    return item;
}

void MineLiveEventPopup::FitCardToRows(int rows) {
    TaskListCard::FitToRows(card.Get(), itemsContainer.Get(), rows, MineLiveEventPopupItem::RowHeight, CardLayout);
}

// Draws the rows and the count again on each showing, then chooses the button. With no game
// manager or controller the player counts as outside the mine, so ENTER is shown.
void MineLiveEventPopup::OnShowPanel() {
    UIPanel::OnShowPanel();
    for (const auto& ref : _popupItemList)
        if (MineLiveEventPopupItem* item = ref.Get()) item->Refresh();
    const MineAchievementManager* tasks = Tasks();
    UpdateRewardsText(tasks != nullptr ? tasks->TotalClaimedAchievementCount() : 0);
    GameplayController* controller = GameManager() != nullptr ? GameManager()->gameplayController.Get() : nullptr;
    const bool inMine = controller != nullptr && controller->CurrentStage == GameplayStage::MineEvent;
    if (Button* enter = enterButton.Get()) {
        enter->Object().SetActive(!inMine);
        // Evaluated only when the popup is shown; the event can end while it is open, which is why
        // EnterButtonClicked tests the same condition again.
        enter->SetInteractable(CanEnterOrExit());
    }
    if (Button* exit = exitButton.Get()) exit->Object().SetActive(inMine);
}

bool MineLiveEventPopup::CanEnterOrExit() const {
    const MineLiveEventManager* mine = mineLiveEventManager.Get();
    return mine != nullptr && LiveEventManagerBase::IsLiveEventOnGoing() && !mine->IsAwaitingDate();
}

// The tap is reported even if the manager is gone. The row is not touched here: it listens to its
// task's OnRewardClaimed and switches to the check mark on that.
void MineLiveEventPopup::ClaimRequested(MineAchievementManager::AchievementItem* task) {
    TaskListCard::ReportTap("MineLiveEventPopupClaimButton", false);
    if (MineAchievementManager* tasks = Tasks(); tasks != nullptr && task != nullptr) tasks->ClaimRewardForItem(*task);
}

void MineLiveEventPopup::CloseButtonClicked() {
    TaskListCard::ReportTap("MineLiveEventPopupCloseButton");
    HidePanel();
}

void MineLiveEventPopup::EnterButtonClicked() {
    TaskListCard::ReportTap("MineLiveEventPopupEnterButton");
    if (CanEnterOrExit()) OnEnterExitButtonClick.Raise();
}

// Leaving works whatever the event does: the player is never kept inside the mine.
void MineLiveEventPopup::ExitButtonClicked() {
    TaskListCard::ReportTap("MineLiveEventPopupExitButton");
    OnEnterExitButtonClick.Raise();
}

// The handlers capture this, so they are removed before the popup goes away. Tasks() covers the
// case where the achievement manager was destroyed first.
void MineLiveEventPopup::OnDestroy() {
    for (const auto& ref : _popupItemList)
        if (MineLiveEventPopupItem* item = ref.Get()) {
            item->Unbind();
            item->OnClaimRequest.Unsubscribe(this);
        }
    if (MineAchievementManager* tasks = Tasks()) tasks->OnTotalClaimedAchievementCountChanged.Unsubscribe(this);
    if (Button* close = closeButton.Get()) close->OnClick.Unsubscribe(this);
    if (Button* enter = enterButton.Get()) enter->OnClick.Unsubscribe(this);
    if (Button* exit = exitButton.Get()) exit->OnClick.Unsubscribe(this);
}
