/*
 * Lays out the mine's screen, with the board on the left and a card for the rate of fire upgrade
 * on the right, and links both to the mine event. Create builds it invisible; Initialize then
 * stores the event manager, subscribes to it and its wallet, and starts the board, the
 * notification widget and the card. Wallet changes, showings and completed upgrades all end in
 * MainPlayerCurrencyUpdated, which decides whether the card can be used. Text requested by the
 * event is placed at the screen position of a world point.
 */
#include "stages/mine/ui/MineLiveEventUIPanel.h"

#include <algorithm>

#include "core/camera/GameCamera.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/ui/hud/FadingNotificationWidget.h"
#include "core/ui/kit/UiTheme.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgradepanel/UpgradeItemWidget.h"
#include "economy/upgrades/MineEventRateOfFireUpgrade.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "playfield/boardpanel/BoardPanelServices.h"
#include "stages/mine/MineBoardPanel.h"
#include "stages/mine/MineLiveEventManager.h"

using namespace Platform;

namespace {
constexpr float SpeedColumnWidth = 300.f;
} // namespace

// The event manager is not carried over, so a copy needs its own Initialize call before it reacts
// to anything.
MineLiveEventUIPanel::MineLiveEventUIPanel(const MineLiveEventUIPanel& other)
    : Component(other), canvasGroup(other.canvasGroup), boardPanel(other.boardPanel),
      fadingNotificationWidget(other.fadingNotificationWidget),
      mineEventRateOfFireUpgradeItemWidget(other.mineEventRateOfFireUpgradeItemWidget) {}

void MineLiveEventUIPanel::OnCloned(const CloneContext& context) {
    context.Remap(canvasGroup);
    context.Remap(boardPanel);
    context.Remap(fadingNotificationWidget);
    context.Remap(mineEventRateOfFireUpgradeItemWidget);
}

MineLiveEventUIPanel* MineLiveEventUIPanel::Create(RectTransform& parent, const Rect& boardArea) {
    RectTransform& root = UiTheme::MakeRect(parent, "MineLiveEventUIPanel");
    UiTheme::Stretch(root);
    auto* group = root.Object().AddComponent<Platform::CanvasGroup>();
    auto* panel = root.Object().AddComponent<MineLiveEventUIPanel>();
    panel->canvasGroup = group;

    // The board on the left of the board area, the speed card in a column on its right.
    const float gap = UiTheme::Spacing;
    // The card takes 30% of the area, but at most 300 units: an area 900 wide gives 270, one 1200
    // wide gives 300 and not 360.
    const float speedWidth = std::min(SpeedColumnWidth, boardArea.width * 0.3f);
    // The board gets the remaining width less the gap, and at least 1 unit, so a very narrow area
    // cannot produce a zero or negative width.
    const Rect board{boardArea.x, boardArea.y, std::max(boardArea.width - speedWidth - gap, 1.f), boardArea.height};
    panel->boardPanel = MineBoardPanel::Create(root, board);

    RectTransform& speedArea = UiTheme::MakeRect(root, "SpeedArea");
    speedArea.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    // With the anchor at the bottom left and the pivot at the card's top left, the position set
    // below is that corner, so the card hangs from the top edge of the board area against its
    // right side.
    speedArea.SetPivot({0.f, 1.f});
    speedArea.SetSizeDelta({speedWidth, UpgradeItemWidget::CardHeight * 1.6f});
    speedArea.SetAnchoredPosition({boardArea.x + boardArea.width - speedWidth, boardArea.y + boardArea.height});
    SceneObject* original = UpgradeItemWidget::CreateTemplate("MineEventRateOfFireUpgradeItemWidget");
    SceneObject* card = Scene::Instantiate(*original, &speedArea.Object());
    card->SetActive(true);
    UiTheme::Stretch(RectTransform::Of(*card));
    panel->mineEventRateOfFireUpgradeItemWidget = card->GetComponent<UpgradeItemWidget>();

    panel->fadingNotificationWidget = FadingNotificationWidget::Create(root, "MineFadingNotificationWidget");

    // Starts unseen and untouchable, the same state SetVisibility(false) gives.
    group->Alpha = 0.f;
    group->Interactable = false;
    group->BlocksRaycasts = false;
    return panel;
}

MineLiveEventManager* MineLiveEventUIPanel::MineEvent() const { return _mineLiveEventManager.Get(); }

// A missing manager or wallet counts as an amount of 0.
int MineLiveEventUIPanel::MineAmount() const {
    const MineLiveEventManager* mine = MineEvent();
    const PlayerWallet* wallet = mine != nullptr ? mine->PlayerWallet() : nullptr;
    return wallet != nullptr ? wallet->CurrencyAmount() : 0;
}

// Works on the manager stored at the moment, so it has to run before that reference is replaced;
// otherwise the old manager and wallet would keep calling this panel.
void MineLiveEventUIPanel::Unsubscribe() {
    if (MineLiveEventManager* mine = MineEvent()) {
        mine->OnFadingItemRequested.Unsubscribe(this);
        if (PlayerWallet* wallet = mine->PlayerWallet()) wallet->OnCurrencyChanged.Unsubscribe(this);
    }
    if (UpgradeItemWidget* widget = mineEventRateOfFireUpgradeItemWidget.Get()) widget->OnClick.Unsubscribe(this);
}

// Can be called again, with another manager or with null, because it first drops the earlier
// subscriptions.
void MineLiveEventUIPanel::Initialize(MineLiveEventManager* mineLiveEventManager) {
    Unsubscribe();
    // 1.
    _mineLiveEventManager = mineLiveEventManager;
    if (mineLiveEventManager != nullptr) {
        mineLiveEventManager->OnFadingItemRequested.Subscribe(
            this, [this](Vector3 position, std::string text) { ShowFadingItem(position, text); });
        if (PlayerWallet* wallet = mineLiveEventManager->PlayerWallet())
            wallet->OnCurrencyChanged.Subscribe(this, [this](int32_t total, int32_t, const std::string&,
                                                             std::optional<Vector2>, std::optional<Vector2>) {
                MainPlayerCurrencyUpdated(total);
            });
    }
    // 2.
    if (MineBoardPanel* board = boardPanel.Get()) {
        // Handed over before the board's Initialize so that it is already there while that runs.
        board->mineLiveEventManager = mineLiveEventManager;
        GameManager* manager = GameManager::Instance;
        board->Initialize(manager != nullptr ? manager->gameplayController.Get() : nullptr);
        board->SetActiveState(true);
    }
    // 3.
    if (FadingNotificationWidget* fading = fadingNotificationWidget.Get()) fading->Initialize();
    // 4.
    UpgradeItemWidget* widget = mineEventRateOfFireUpgradeItemWidget.Get();
    UpgradeItemBase* speed = mineLiveEventManager != nullptr ? mineLiveEventManager->MineEventRateOfFireUpgrade() : nullptr;
    if (widget != nullptr) {
        // Without an upgrade the card is not filled, and MainPlayerCurrencyUpdated returns early
        // for the same reason.
        if (speed != nullptr) widget->Initialize(*speed);
        widget->OnClick.Subscribe(this, [this](UpgradeItemWidget*, bool isRewarded) { UpgradeWidgetClicked(isRewarded); });
        // The wallet reports only later changes, so the card's state is worked out once from the
        // present amount.
        MainPlayerCurrencyUpdated(MineAmount());
    }
    // 5.
    _isInitialized = true;
}

// Works through the canvas group and leaves the objects active, so the panel goes on handling
// events while hidden. All three values change together: alpha alone would leave an invisible
// panel catching taps.
void MineLiveEventUIPanel::SetVisibility(bool visible) {
    Platform::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    group->Alpha = visible ? 1.f : 0.f;
    group->Interactable = visible;
    group->BlocksRaycasts = visible;
}

void MineLiveEventUIPanel::SetActiveState(bool active) {
    _isActive = active;
    SetVisibility(active);
}

// Checks the card again because a rewarded ad can become ready, or stop being so, without any
// wallet change.
void MineLiveEventUIPanel::OnShown() {
    MainPlayerCurrencyUpdated(MineAmount());
    if (MineBoardPanel* board = boardPanel.Get()) board->OnShown();
}

// Enables the card if the upgrade is affordable or can be had for an ad. At a price of 100, an
// amount of 120 gives a normal purchase; 40 gives the rewarded form if the offer is open and an ad
// is ready, and otherwise an inactive card.
void MineLiveEventUIPanel::MainPlayerCurrencyUpdated(int amount) {
    UpgradeItemWidget* widget = mineEventRateOfFireUpgradeItemWidget.Get();
    const MineLiveEventManager* mine = MineEvent();
    UpgradeItemBase* speed = mine != nullptr ? mine->MineEventRateOfFireUpgrade() : nullptr;
    if (widget == nullptr || speed == nullptr) return;
    // 1. - 3.
    const int price = speed->Price();
    // Ordered so that ad readiness is asked only when the money is short and the offer is open.
    const bool rewarded = amount < price && speed->RewardedOpen() && BoardPanelServices::Current().IsRewardedAdsReady();
    widget->SetActive(amount >= price || rewarded);
    widget->SetRewardedActive(rewarded);
}

void MineLiveEventUIPanel::UpgradeWidgetClicked(bool isRewarded) {
    MineLiveEventManager* mine = MineEvent();
    UpgradeItemBase* speed = mine != nullptr ? mine->MineEventRateOfFireUpgrade() : nullptr;
    GameManager* manager = GameManager::Instance;
    // A missing event manager also leaves speed null, so mine can be used without a check after
    // this line.
    if (speed == nullptr || manager == nullptr) return;
    // A refused upgrade leaves the card as it was.
    if (!manager->TryUpgradeItem(*speed, mine->PlayerWallet(), isRewarded, false)) return;
    // After a success the card is redrawn and its state worked out from the price as it now
    // stands. This does not wait for a wallet event.
    if (UpgradeItemWidget* widget = mineEventRateOfFireUpgradeItemWidget.Get()) widget->UpdateData();
    MainPlayerCurrencyUpdated(MineAmount());
}

// Turns the world position into a screen point for the widget; a position with no screen point
// shows nothing.
void MineLiveEventUIPanel::ShowFadingItem(const Vector3& worldPosition, const std::string& text) {
    FadingNotificationWidget* fading = fadingNotificationWidget.Get();
    if (fading == nullptr) return;
    const std::optional<Vector2> screen = GameCamera::Main().WorldToScreenPoint2D(worldPosition);
    if (!screen.has_value()) return;
    fading->ShowNotification(text, *screen, Vector2(0.f, 1.f), false);
}

void MineLiveEventUIPanel::OnDestroy() { Unsubscribe(); }
