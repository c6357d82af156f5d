/*
 * Builds the wheel stage's HUD in code and turns its button events into calls on the wheel
 * manager, the upgrades and the stage change. Create makes a hidden panel, Initialize connects it
 * to a manager, and SetActiveState then shows or hides it. While it is shown, OnFrame works out
 * from the board's free slots and the player's money which buttons can be used. The tutorial flag
 * suspends that work, so that the controls keep what the tutorial sets through the setters.
 * Subscriptions use the panel as their key and are dropped before a new Initialize and on
 * destruction.
 */
#include "stages/wheel/ui/WheelSystemUIPanel.h"

#include <algorithm>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/GameScreens.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgradepanel/UpgradeItemDoubleCurrencyWidget.h"
#include "economy/upgrades/RateOfFireUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "platform/random/Random.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "playfield/boardpanel/BoardPanelServices.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelSystemInputHandler.h"
#include "stages/wheel/WheelSystemManager.h"
#include "stages/wheel/ui/AddWheelButton.h"
#include "stages/wheel/ui/AddWheelRewardedButton.h"
#include "stages/wheel/ui/UIAutoTapping.h"

using namespace Platform;
using Kaltro::Tallix::WheelSystem::WheelBoardSlotManager;
using Kaltro::Tallix::WheelSystem::WheelSystemInputHandler;

namespace {

// The bottom row of the HUD: the add-wheel button, the offer and the speed card, each a share
// of the width, over the screen's lowest strip (the stage's grid and board stand above it).
constexpr float RowHeight = 320.f;
// Kept free along the screen's bottom for the advertisement banner.
constexpr float BannerReserve = 170.f;
// Two shares of 0.27 leave 1 - 0.54 = 0.46 of the row's width for the speed card.
constexpr float AddShare = 0.27f;
constexpr float OfferShare = 0.27f;

// Follows the chain from the game manager to the upgrades and gives null as soon as one link is
// missing. It is looked up during Initialize, so the upgrades must exist by then for the speed
// card to get its item.
UpgradeItemBase* SpeedUpgrade() {
    GameManager* manager = GameManager::Instance;
    GameplayController* controller = manager != nullptr ? manager->gameplayController.Get() : nullptr;
    UpgradesController* upgrades =
        controller != nullptr && controller->services != nullptr ? controller->services->Upgrades() : nullptr;
    return upgrades != nullptr ? upgrades->GetUpgradeItem<RateOfFireUpgrade>() : nullptr;
}

// from and to are fractions of the row's width. The negative size delta makes the cell narrower
// than its share by one Spacing, half on each side because the pivot is centred, which leaves a
// full Spacing between neighbours.
RectTransform& Cell(RectTransform& row, const char* name, float from, float to) {
    RectTransform& cell = UiTheme::MakeRect(row, name);
    cell.SetAnchors({from, 0.f}, {to, 1.f});
    cell.SetPivot({0.5f, 0.5f});
    cell.SetSizeDelta({-UiTheme::Spacing, 0.f});
    cell.SetAnchoredPosition({0.f, 0.f});
    return cell;
}

} // namespace

// Copies just the references set by the builder. The state fields and _inputHandler keep their
// defaults, so a copy starts hidden in its own flags, not initialised and without subscriptions,
// and needs its own Initialize.
WheelSystemUIPanel::WheelSystemUIPanel(const WheelSystemUIPanel& other)
    : Component(other), canvasGroup(other.canvasGroup), backToGameButton(other.backToGameButton),
      speedUpgradeItemWidget(other.speedUpgradeItemWidget), addWheelButton(other.addWheelButton),
      addWheelRewardedButton(other.addWheelRewardedButton), uiAutoTapping(other.uiAutoTapping) {}

// After the copy the references still name the source's children. Remapping points them at the
// matching children of the clone; without it the clone would drive the original's buttons. A new
// builder reference has to be added both here and in the copy constructor.
void WheelSystemUIPanel::OnCloned(const CloneContext& context) {
    context.Remap(canvasGroup);
    context.Remap(backToGameButton);
    context.Remap(speedUpgradeItemWidget);
    context.Remap(addWheelButton);
    context.Remap(addWheelRewardedButton);
    context.Remap(uiAutoTapping);
}

WheelSystemUIPanel* WheelSystemUIPanel::Create(RectTransform& parent) {
    RectTransform& root = UiTheme::MakeRect(parent, "WheelSystemUIPanel");
    UiTheme::Stretch(root);
    auto* group = root.Object().AddComponent<CanvasGroup>();
    auto* panel = root.Object().AddComponent<WheelSystemUIPanel>();
    panel->canvasGroup = group;

    // Everything in the board's area under the stage (the main board is off in the wheel
    // stage), clear of the banner along the bottom: the back button and the auto-tap hand on
    // top, the row of the add buttons and the speed card under them.
    const float areaHeight = std::max(parent.Size().y * GameScreens::BoardAreaHeightShare, RowHeight + BannerReserve);
    // Heights are measured up from the screen's bottom. The area is at least 320 + 170 = 490 high,
    // even on a short parent.
    const float topLine = areaHeight - UiTheme::Spacing;
    GenericButton* back = UiTheme::MakeButton(root, "BackToGameButton", "BACK", UiTheme::ButtonSecondary, UiTheme::FontBody);
    UiTheme::AnchorAt(RectTransform::Of(back->Object()), {0.f, 0.f}, UiTheme::SmallButtonSize,
                      {UiTheme::Margin, topLine - UiTheme::SmallButtonSize.y});
    panel->backToGameButton = Ref<Button>(back);

    RectTransform& handArea = UiTheme::MakeRect(root, "AutoTapArea");
    UiTheme::AnchorAt(handArea, {1.f, 0.f}, UiTheme::IconButtonSize,
                      {-UiTheme::Margin, topLine - UiTheme::IconButtonSize.y});
    panel->uiAutoTapping = UIAutoTapping::Create(handArea);

    RectTransform& row = UiTheme::MakeRect(root, "ButtonRow");
    const float rowTop = topLine - UiTheme::SmallButtonSize.y - UiTheme::Spacing;
    // The row gives way when space is short. With the area at its minimum of 490, rowTop -
    // BannerReserve is 320 less the small button's height and two Spacings, so the row becomes
    // lower than RowHeight but still starts above the banner. The side margin is half a Spacing
    // smaller because each cell is inset by that much, which brings the outer edges back to
    // Margin.
    UiTheme::AnchorBottom(row, std::min(RowHeight, rowTop - BannerReserve), BannerReserve,
                          UiTheme::Margin - UiTheme::Spacing * 0.5f);
    RectTransform& addCell = Cell(row, "AddWheelCell", 0.f, AddShare);
    panel->addWheelButton = AddWheelButton::Create(addCell);
    RectTransform& offerCell = Cell(row, "AddWheelRewardedCell", AddShare, AddShare + OfferShare);
    panel->addWheelRewardedButton = AddWheelRewardedButton::Create(offerCell);
    RectTransform& speedCell = Cell(row, "SpeedCell", AddShare + OfferShare, 1.f);
    RectTransform& speedArea = UiTheme::MakeRect(speedCell, "SpeedArea");
    // The card keeps its own fixed height at the bottom of its cell, whatever height the row ended
    // up with.
    UiTheme::AnchorBottom(speedArea, UpgradeItemWidget::CardHeight + UpgradeItemDoubleCurrencyWidget::DoubleCurrencyHeight,
                          0.f);
    panel->speedUpgradeItemWidget = UpgradeItemDoubleCurrencyWidget::Create(speedArea);

    // Same hidden look as SetActiveState(false). Zero alpha alone would leave an invisible panel
    // that still catches taps, so the raycasts are switched off too.
    group->Alpha = 0.f;
    group->Interactable = false;
    group->BlocksRaycasts = false;
    return panel;
}

// Without a wallet the balance counts as 0, so anything with a price above 0 is treated as not
// affordable.
int WheelSystemUIPanel::Money() const {
    const PlayerWallet* wallet = BoardPanelServices::Current().MoneyWallet();
    return wallet != nullptr ? wallet->CurrencyAmount() : 0;
}

// Each source is checked for null because it may already be destroyed. Also runs at the start of
// the first Initialize, when there is nothing to remove yet.
void WheelSystemUIPanel::Unsubscribe() {
    if (AddWheelButton* add = addWheelButton.Get()) add->OnClick.Unsubscribe(this);
    if (AddWheelRewardedButton* offer = addWheelRewardedButton.Get()) {
        offer->ChangeWheelValue.Unsubscribe(this);
        offer->OnClick.Unsubscribe(this);
    }
    if (Button* back = backToGameButton.Get()) back->OnClick.Unsubscribe(this);
    if (UpgradeItemDoubleCurrencyWidget* speed = speedUpgradeItemWidget.Get()) speed->OnClick.Unsubscribe(this);
    if (WheelSystemInputHandler* input = _inputHandler.Get()) input->OnAutoTapStatusChange.Unsubscribe(this);
    if (Kaltro::Tallix::WheelSystem::WheelSystemManager* manager = WheelSystemManager.Get())
        manager->OnUnloadLevel.Unsubscribe(this);
    _inputHandler = nullptr;
}

void WheelSystemUIPanel::Initialize(Kaltro::Tallix::WheelSystem::WheelSystemManager* manager) {
    // Has to come before WheelSystemManager is overwritten: the old manager can be reached only
    // through that field, and its event would otherwise keep calling this panel. It also stops a
    // second Initialize from doubling the click handlers.
    Unsubscribe();
    // 1.
    WheelSystemManager = manager;
    if (AddWheelButton* add = addWheelButton.Get()) {
        add->wheelSystemManager = manager;
        add->OnClick.Subscribe(this, &WheelSystemUIPanel::AddWheelButton_OnClick);
        add->Initialize();
    }
    // 2. The offer's initialisation draws its first level.
    if (AddWheelRewardedButton* offer = addWheelRewardedButton.Get()) {
        offer->wheelSystemManager = manager;
        // Subscribed before the offer's Initialize, because the first level is drawn through this
        // event. The handler reads WheelSystemManager, which is why the field is set in step 1.
        offer->ChangeWheelValue.Subscribe(this, &WheelSystemUIPanel::AddWheelRewardedButton_ChangeWheelValue);
        offer->OnClick.Subscribe(this, &WheelSystemUIPanel::AddWheelRewardedButton_OnClick);
        offer->Initialize();
    }
    // 3.
    if (Button* back = backToGameButton.Get()) back->OnClick.Subscribe(this, &WheelSystemUIPanel::BackToGameButtonClicked);
    // 4.
    if (UpgradeItemDoubleCurrencyWidget* speed = speedUpgradeItemWidget.Get()) {
        // Without the upgrade the card is left with no item. OnShown, MainPlayerCurrencyUpdated
        // and the click handler each test for that and do nothing with the card.
        if (UpgradeItemBase* item = SpeedUpgrade()) speed->Initialize(*item);
        speed->OnClick.Subscribe(this, &WheelSystemUIPanel::SpeedUpgradeItemWidget_OnClick);
    }
    // 5. - 6.
    if (manager != nullptr) {
        if (WheelSystemInputHandler* input = manager->wheelInputHandler.Get()) {
            // Kept so that Unsubscribe reaches the same handler that was subscribed to, even if
            // the manager holds another one by then.
            _inputHandler = input;
            input->OnAutoTapStatusChange.Subscribe(this, &WheelSystemUIPanel::WheelInputHandler_OnAutoTapStatusChange);
        }
        manager->OnUnloadLevel.Subscribe(this, &WheelSystemUIPanel::WheelSystemManager_OnUnloadLevel);
    }
    // 7.
    IsInitialized = true;
}

// The canvas group covers the whole panel, while the two add buttons and the hand are also told
// themselves. IsActive is what OnFrame tests, so a hidden HUD does no work per frame.
void WheelSystemUIPanel::SetActiveState(bool active) {
    IsActive = active;
    if (CanvasGroup* group = canvasGroup.Get()) {
        group->Alpha = active ? 1.f : 0.f;
        group->Interactable = active;
        group->BlocksRaycasts = active;
    }
    if (AddWheelButton* add = addWheelButton.Get()) add->SetActiveState(active);
    if (AddWheelRewardedButton* offer = addWheelRewardedButton.Get()) offer->SetActiveState(active);
    if (UIAutoTapping* hand = uiAutoTapping.Get()) hand->SetActiveState(active);
}

void WheelSystemUIPanel::OnShown() {
    if (UpgradeItemDoubleCurrencyWidget* speed = speedUpgradeItemWidget.Get(); speed != nullptr && speed->Item() != nullptr)
        speed->UpdateData();
    if (AddWheelButton* add = addWheelButton.Get()) add->OnShown();
    // Works out the speed card's pay state from the balance at this moment. During the tutorial
    // this call returns at once.
    MainPlayerCurrencyUpdated(Money());
}

void WheelSystemUIPanel::UnloadLevel() {
    const Kaltro::Tallix::WheelSystem::WheelSystemManager* manager = WheelSystemManager.Get();
    // A missing manager counts as a wheel system that is off.
    if (manager == nullptr || !manager->IsWheelSystemEnabled()) return;
    if (AddWheelRewardedButton* offer = addWheelRewardedButton.Get()) offer->UnloadLevel();
}

// Chooses how the speed card can be paid. With a price of 100 and 100 or more money, the card is
// active in money mode and the rewarded way is off, even if an ad is ready. With 40 money, it is
// active in rewarded mode if the item allows that and an ad is ready, else it is inactive. Called
// for money changes, after an upgrade, on showing and from OnFrame.
void WheelSystemUIPanel::MainPlayerCurrencyUpdated(int money) {
    if (IsWheelTutorialActive) return;
    UpgradeItemDoubleCurrencyWidget* speed = speedUpgradeItemWidget.Get();
    UpgradeItemBase* item = speed != nullptr ? const_cast<UpgradeItemBase*>(speed->Item()) : nullptr;
    if (item == nullptr) return;
    const int price = item->Price();
    const bool rewarded = item->RewardedOpen() && money < price && BoardPanelServices::Current().IsRewardedAdsReady();
    speed->SetActive(money >= price || rewarded);
    speed->SetRewardedActive(rewarded);
    // Switches the mode only when it differs from the wanted one, since OnFrame comes through here
    // again and again.
    if (speed->IsSoftCurrencyMode() != (money >= price)) speed->SetButtonMode(money >= price);
}

// --- Wheel tutorial -----------------------------------------------------------------------------------

void WheelSystemUIPanel::SetIsWheelTutorialActive(bool active) {
    // Besides the card's disabled state, this flag stops OnFrame and MainPlayerCurrencyUpdated and
    // makes the add button's wheels level 1. Once it is cleared, the next frame of a visible HUD
    // sets the controls from board and money again.
    IsWheelTutorialActive = active;
    if (UpgradeItemDoubleCurrencyWidget* speed = speedUpgradeItemWidget.Get()) speed->SetDisabledState(active);
}

void WheelSystemUIPanel::SetInteractabilityOfBackButton(bool interactable) {
    if (Button* back = backToGameButton.Get()) back->SetInteractable(interactable);
}

void WheelSystemUIPanel::SetInteractabilityOfSpeedUpgradeButton(bool interactable) {
    UpgradeItemDoubleCurrencyWidget* speed = speedUpgradeItemWidget.Get();
    if (speed == nullptr) return;
    // Card and pay button hold separate states, so both are set; the pay button may be missing.
    speed->SetActive(interactable);
    if (CurrencyOrRewardedButton* pay = speed->currencyOrRewardedButton.Get()) pay->SetActiveState(interactable);
}

void WheelSystemUIPanel::SetInteractabilityOfRewardedAddWheelButton(bool interactable) {
    if (AddWheelRewardedButton* offer = addWheelRewardedButton.Get()) offer->ButtonInteractable(interactable);
}

// The argument is about the price, not about whether the button can be tapped.
// SetAddWheelButtonInteractability does the latter, and the tutorial needs both.
void WheelSystemUIPanel::SetInteractabilityOfAddWheelButton(bool free) {
    if (AddWheelButton* add = addWheelButton.Get()) add->SetIsPriceFree(free);
}

void WheelSystemUIPanel::SetAddWheelButtonInteractability(bool interactable) {
    if (AddWheelButton* add = addWheelButton.Get()) add->ButtonInteractable(interactable);
}

// Just stored here. OnFrame combines it with the free slots, so it takes effect on the next frame
// in which the HUD is shown and no tutorial runs.
void WheelSystemUIPanel::SetAddButtonsEnabled(bool enabled) { IsAddButtonsEnabled = enabled; }

// --- Handlers -----------------------------------------------------------------------------------------

void WheelSystemUIPanel::AddWheelButton_OnClick() {
    // The tutorial's free wheels are of level 1 (no perk draw): a higher second wheel could not
    // merge onto the first, and with the way back locked the player would be stuck.
    if (Kaltro::Tallix::WheelSystem::WheelSystemManager* manager = WheelSystemManager.Get())
        manager->AddNewWheelToBoard(IsWheelTutorialActive ? 1 : 0);
}

// The level comes with the offer's event, so the wheel has the level that was offered. The
// tutorial flag plays no part here.
void WheelSystemUIPanel::AddWheelRewardedButton_OnClick(int level) {
    if (Kaltro::Tallix::WheelSystem::WheelSystemManager* manager = WheelSystemManager.Get())
        manager->AddNewWheelToBoard(level);
}

// Runs when the offer asks for a new value. The level is derived from the highest wheel the player
// has, a random offset and the configured minimum, and the price is then looked up for that level.
// Without an offer or configs, the current level and price stay.
void WheelSystemUIPanel::AddWheelRewardedButton_ChangeWheelValue() {
    AddWheelRewardedButton* offer = addWheelRewardedButton.Get();
    const GameConfigs* configs = GameConfigs::Instance;
    if (offer == nullptr || configs == nullptr) return;
    const Kaltro::Tallix::WheelSystem::WheelSystemManager* manager = WheelSystemManager.Get();
    // Without a manager the draw starts from 0, as for a player with no wheels.
    const int highest = manager != nullptr ? manager->GetHighestWheelItemLevel() : 0;
    // Both ends can be drawn: bounds of 1 and 3 would give 1, 2 or 3.
    const int offset = Random::RangeInclusive(configs->RandomAddWheelMinFactor, configs->RandomAddWheelMaxFactor);
    const int level = AddWheelRewardedButton::LevelFor(highest, offset, configs->RandomAddWheelMinLevel);
    // Price and level come from the same draw, so they have to be updated together.
    offer->UpdatePrice(AddWheelRewardedButton::GoldPriceForLevel(configs->AddFreeWheelGoldPriceList, level));
    offer->ChangeLevel(level);
}

// Asks for the stage change first and then gives the tap feedback, which also comes when there is
// no controller to change the stage.
void WheelSystemUIPanel::BackToGameButtonClicked() {
    GameManager* manager = GameManager::Instance;
    if (GameplayController* controller = manager != nullptr ? manager->gameplayController.Get() : nullptr)
        controller->ChangeCurrentStage(GameplayStage::Numbo, false);
    BoardPanelServices& services = BoardPanelServices::Current();
    services.ButtonTapped(BackTapOrigin);
    services.DoHaptic(HapticPreset::MediumImpact);
    services.PlayButtonSound();
}

void WheelSystemUIPanel::SpeedUpgradeItemWidget_OnClick(UpgradeItemDoubleCurrencyWidget* widget, bool isRewarded,
                                                        bool isGold) {
    GameManager* manager = GameManager::Instance;
    UpgradeItemBase* item = widget != nullptr ? const_cast<UpgradeItemBase*>(widget->Item()) : nullptr;
    if (manager == nullptr || item == nullptr) return;
    // A refused upgrade leaves the card as it was. After a successful one the card's data is
    // refreshed first, then its pay state is worked out again, because both the money and the
    // price may have changed.
    if (!manager->TryUpgradeItem(*item, BoardPanelServices::Current().MoneyWallet(), isRewarded, isGold)) return;
    widget->UpdateData();
    MainPlayerCurrencyUpdated(Money());
}

// Only the hand's visibility follows auto-tapping. Its active state belongs to SetActiveState, so
// the two are kept apart.
void WheelSystemUIPanel::WheelInputHandler_OnAutoTapStatusChange(bool autoTapping) {
    if (UIAutoTapping* hand = uiAutoTapping.Get()) hand->SetVisibility(autoTapping);
}

void WheelSystemUIPanel::WheelSystemManager_OnUnloadLevel() {
    // The price starts over after a wheel-progress reset.
    AddWheelButton::SetAddWheelLevel(0);
    // The level is reset through the class, so that happens even without a button. The redraw
    // needs a button that has been initialised.
    if (AddWheelButton* add = addWheelButton.Get(); add != nullptr && add->IsInitialized) add->UpdatePrice();
}

void WheelSystemUIPanel::OnFrame() {
    // The tutorial sets the buttons itself, and a pass through here would overwrite that within a
    // frame.
    if (!IsInitialized || !IsActive || IsWheelTutorialActive) return;
    // 1. - 2.
    const Kaltro::Tallix::WheelSystem::WheelSystemManager* manager = WheelSystemManager.Get();
    const WheelBoardSlotManager* board = manager != nullptr ? manager->wheelBoardSlotManager.Get() : nullptr;
    // A missing board counts as full, which disables both add buttons. A wheel needs an empty
    // board slot to land on, so the paid button and the offer share this condition.
    const bool room = board != nullptr && board->EmptyBoardSlotCount() > 0 && IsAddButtonsEnabled;
    if (AddWheelButton* add = addWheelButton.Get()) add->ButtonInteractable(room);
    if (AddWheelRewardedButton* offer = addWheelRewardedButton.Get()) offer->ButtonInteractable(room);
    // 3.
    MainPlayerCurrencyUpdated(Money());
}

// The event sources can outlive the panel and hold its address as the subscriber.
void WheelSystemUIPanel::OnDestroy() { Unsubscribe(); }
