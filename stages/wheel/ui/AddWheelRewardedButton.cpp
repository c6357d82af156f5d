/*
 * Offers one wheel of a drawn level on the wheel HUD and takes payment for it in gold or by a
 * rewarded advertisement. The level is drawn elsewhere: the widget raises ChangeWheelValue and
 * takes the answer through ChangeLevel, which also restarts the countdown. OnFrame runs that
 * countdown and asks again when it ends. ButtonInteractable stores the tap permission in
 * _interactableNow, and both tap handlers check it together with the board's room before a wheel
 * is paid out through Granted. The countdown moves only after Initialize has run and
 * SetActiveState has turned the widget on.
 */
#include "stages/wheel/ui/AddWheelRewardedButton.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/config/GameConfigs.h"
#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "playfield/boardpanel/BoardPanelServices.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelSystemManager.h"

using namespace Platform;
using Kaltro::Tallix::WheelSystem::WheelBoardSlotManager;
using Kaltro::Tallix::WheelSystem::WheelSystemManager;

// Copies only the references, not the countdown, price, flags or event subscribers. _bound
// therefore starts false in a clone, and its own Initialize has to subscribe it to its two-part
// button.
AddWheelRewardedButton::AddWheelRewardedButton(const AddWheelRewardedButton& other)
    : Component(other), currencyOrRewardedButton(other.currencyOrRewardedButton), canvasGroup(other.canvasGroup),
      wheelValueLabel(other.wheelValueLabel), wheelIconImage(other.wheelIconImage), disabledImage(other.disabledImage),
      CooldownFillImage(other.CooldownFillImage), wheelSystemManager(other.wheelSystemManager) {}

void AddWheelRewardedButton::OnCloned(const CloneContext& context) {
    context.Remap(currencyOrRewardedButton);
    context.Remap(canvasGroup);
    context.Remap(wheelValueLabel);
    context.Remap(wheelIconImage);
    context.Remap(disabledImage);
    context.Remap(CooldownFillImage);
    context.Remap(wheelSystemManager);
}

bool AddWheelRewardedButton::IsRewarded() {
    const GameConfigs* configs = GameConfigs::Instance;
    return configs != nullptr && configs->IsAddNewWheelButtonRewarded;
}

int AddWheelRewardedButton::LevelFor(int highestLevel, int offset, int minLevel) {
    // The sum is made in 64 bits so that INT32_MAX plus an offset cannot overflow. Highest 5,
    // offset -3 and minimum 4 give max(2, 4) = 4; with a negative minimum the clamp below still
    // lifts a negative result to 0.
    const int64_t level = std::max<int64_t>(static_cast<int64_t>(highestLevel) + offset, minLevel);
    return static_cast<int>(std::clamp<int64_t>(level, 0, INT32_MAX));
}

int32_t AddWheelRewardedButton::GoldPriceForLevel(std::span<const int> table, int level) {
    if (table.empty()) return 0;
    return GenericUtilities::GetContinousData(table, level);
}

AddWheelRewardedButton* AddWheelRewardedButton::Create(RectTransform& parent) {
    RectTransform& root = UiTheme::MakeRect(parent, "AddWheelRewardedButton");
    UiTheme::Stretch(root);
    auto* group = root.Object().AddComponent<CanvasGroup>();
    UiTheme::MakePanel(root, "Background", UiTheme::PanelDark, UiTheme::RadiusMedium)->RaycastTarget = false;

    // The offered wheel in the upper part: the countdown ring around it and its number.
    RectTransform& iconArea = UiTheme::MakeRect(root, "Icon");
    iconArea.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    iconArea.SetPivot({0.5f, 1.f});
    iconArea.SetSizeDelta({UiTheme::IconSize * 1.25f, UiTheme::IconSize * 1.25f});
    iconArea.SetAnchoredPosition({0.f, -UiTheme::Spacing * 0.5f});
    Image* track = UiTheme::MakeImage(iconArea, "CooldownTrack", Sprites::Ring(128, 10.f), UiTheme::PanelLight);
    UiTheme::Stretch(RectTransform::Of(track->Object()));
    Image* fill = UiTheme::MakeImage(iconArea, "CooldownFill", Sprites::Ring(128, 10.f), UiTheme::Gold);
    UiTheme::Stretch(RectTransform::Of(fill->Object()));
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Radial360);
    fill->SetFillOrigin(Image::OriginTop);
    fill->SetFillAmount(1.f);
    RectTransform& wheelRect = UiTheme::MakeRect(iconArea, "WheelArea");
    UiTheme::Stretch(wheelRect, 16.f);
    Image* wheel = UiTheme::MakeImage(wheelRect, "Wheel", Sprites::Circle(128), Color::White());
    UiTheme::Stretch(RectTransform::Of(wheel->Object()));
    Text* value = UiTheme::MakeLineLabel(wheelRect, "WheelValue", "", UiTheme::FontSmall, UiTheme::TextDark);

    // The gold-or-advertisement button along the bottom.
    RectTransform& payArea = UiTheme::MakeRect(root, "Pay");
    UiTheme::AnchorBottom(payArea, UiTheme::SmallButtonSize.y * 0.8f, UiTheme::Spacing * 0.5f, UiTheme::Spacing * 0.5f);
    CurrencyOrRewardedButton* pay = CurrencyOrRewardedButton::Create(payArea);

    Image* cover = UiTheme::MakePanel(root, "Disabled", UiTheme::DisabledOverlay, UiTheme::RadiusMedium);
    cover->RaycastTarget = false;

    auto* widget = root.Object().AddComponent<AddWheelRewardedButton>();
    widget->canvasGroup = group;
    widget->CooldownFillImage = fill;
    widget->wheelIconImage = wheel;
    widget->wheelValueLabel = value;
    widget->currencyOrRewardedButton = pay;
    widget->disabledImage = cover;
    // Needs canvasGroup, assigned above. OnCreate skips the hiding while that reference is still
    // empty, so the widget is hidden here too.
    widget->SetVisibility(false);
    return widget;
}

void AddWheelRewardedButton::OnCreate() {
    // 1. Hidden at creation.
    if (canvasGroup) SetVisibility(false);
}

float AddWheelRewardedButton::Duration() const {
    const GameConfigs* configs = GameConfigs::Instance;
    return configs != nullptr ? configs->RandomAddWheelButtonRefreshDuration : 30.f;
}

void AddWheelRewardedButton::SetFill(float amount) {
    if (Image* fill = CooldownFillImage.Get()) fill->SetFillAmount(amount);
}

void AddWheelRewardedButton::Initialize() {
    // 2.
    if (!_bound) {
        // Subscribed under _bound so that repeated Initialize calls do not add the handlers again;
        // OnDestroy unsubscribes with the same key.
        if (CurrencyOrRewardedButton* pay = currencyOrRewardedButton.Get()) {
            pay->Initialize();
            pay->OnCurrencyButtonClicked.Subscribe(
                this, [this](int price) { CurrencyOrRewardedButton_OnCurrencyButtonClicked(price); });
            pay->OnRewardedButtonClicked.Subscribe(this, [this] { CurrencyOrRewardedButton_OnRewardedButtonClicked(); });
        }
        _bound = true;
    }
    SetFill(1.f);
    if (Image* cover = disabledImage.Get()) cover->Object().SetActive(false);
    // Listeners must have subscribed before this call to supply the first level. IsInitialized
    // follows, so OnFrame does not count before the first request has gone out.
    ChangeWheelValue.Raise();
    IsInitialized = true;
}

void AddWheelRewardedButton::SetActiveState(bool active) {
    IsActive = active;
    SetVisibility(active);
    // Turning off withdraws the tap permission at once. Turning on does not give it back: taps pay
    // only after a later ButtonInteractable call finds the conditions met.
    if (!active) _interactableNow = false;
}

void AddWheelRewardedButton::SetVisibility(bool visible) {
    CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    group->Alpha = visible ? 1.f : 0.f;
    group->Interactable = visible;
    group->BlocksRaycasts = visible;
}

void AddWheelRewardedButton::ResetTimer() {
    // 4. A duration of 0 or less leaves the ring empty (and a new level at every ready frame).
    const float duration = Duration();
    _timer = duration;
    // The clamp keeps the ring within 0 to 1, and the finite test keeps infinity divided by
    // infinity from giving NaN.
    SetFill(duration > 0.f && std::isfinite(duration) ? std::clamp(_timer / duration, 0.f, 1.f) : 0.f);
}

// Takes a drawn level and shows its number and colour with a full countdown. The price is not
// touched; the caller sets it with UpdatePrice.
void AddWheelRewardedButton::ChangeLevel(int level) {
    CurrentLevel = level;
    if (Text* label = wheelValueLabel.Get()) label->SetText(std::to_string(WheelSystemManager::GetWheelNumberFromLevel(level)));
    SetWheelIconColor(level);
    ResetTimer();
}

void AddWheelRewardedButton::SetWheelIconColor(int level) {
    Image* icon = wheelIconImage.Get();
    const WheelSystemManager* manager = wheelSystemManager.Get();
    if (icon != nullptr && manager != nullptr) icon->SetColor(manager->GetMainColorForWheelLevel(level));
}

void AddWheelRewardedButton::UpdatePrice(int price) {
    _goldPrice = price;
    if (CurrencyOrRewardedButton* pay = currencyOrRewardedButton.Get()) pay->SetCurrencyPrice(price);
}

void AddWheelRewardedButton::ButtonInteractable(bool emptySlot) {
    BoardPanelServices& services = BoardPanelServices::Current();
    // 6.
    const bool ready = IsRewarded() ? services.IsRewardedAdsReady() : services.IsPurchaseManagerInitialized();
    const bool interactable = ready && emptySlot && IsActive;
    _interactableNow = interactable;
    if (CanvasGroup* group = canvasGroup.Get()) group->Interactable = interactable;
    // Cover and interactable state are opposites, so equal values mean the cover is out of step.
    // Testing first avoids switching the object when nothing has changed.
    if (Image* cover = disabledImage.Get(); cover != nullptr && cover->Object().ActiveSelf() == interactable)
        cover->Object().SetActive(!interactable);
    if (CurrencyOrRewardedButton* pay = currencyOrRewardedButton.Get(); pay != nullptr && pay->IsActive != interactable)
        pay->SetActiveState(interactable);
}

void AddWheelRewardedButton::SetInteractable(bool interactable) {
    CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    group->Interactable = interactable;
    group->BlocksRaycasts = interactable;
}

// A missing stage or board counts as full, so a tap then costs nothing and shows no advertisement.
bool AddWheelRewardedButton::BoardHasRoom() const {
    const WheelSystemManager* manager = wheelSystemManager.Get();
    const WheelBoardSlotManager* board = manager != nullptr ? manager->wheelBoardSlotManager.Get() : nullptr;
    return board != nullptr && board->EmptyBoardSlotCount() > 0;
}

void AddWheelRewardedButton::Granted() {
    // OnClick goes first because ChangeWheelValue may lead to a new CurrentLevel, and listeners
    // must hear the level that was paid for.
    OnClick.Raise(CurrentLevel);
    ChangeWheelValue.Raise();
}

void AddWheelRewardedButton::Feedback() {
    BoardPanelServices& services = BoardPanelServices::Current();
    services.ButtonTapped(TapOrigin);
    services.DoHaptic(HapticPreset::MediumImpact);
    services.PlayButtonSound();
}

void AddWheelRewardedButton::CurrencyOrRewardedButton_OnRewardedButtonClicked() {
    // 7. The interactable state may be a frame old: nothing is offered for a full board.
    if (_interactableNow && BoardHasRoom()) {
        // The completion may arrive after this widget is gone. The lambda tests the weak token
        // before IsDestroyed, since that member must not be called on a freed object.
        std::weak_ptr<void> life = LifeToken();
        BoardPanelServices::Current().ShowRewarded(TapOrigin, [this, life](bool earned) {
            // A completion after the button went does nothing.
            if (!earned || life.expired() || IsDestroyed()) return;
            Granted();
        });
    }
    Feedback();
}

void AddWheelRewardedButton::CurrencyOrRewardedButton_OnCurrencyButtonClicked(int price) {
    // 8.
    if (_interactableNow && BoardHasRoom()) {
        PlayerWallet* gold = BoardPanelServices::Current().GoldWallet();
        // The amount charged is the one carried by the click event, not _goldPrice. A missing
        // wallet or a failed purchase grants nothing.
        if (gold != nullptr && gold->TryPurchase(price, GoldTransactionSourceId)) Granted();
    }
    Feedback();
}

void AddWheelRewardedButton::OnFrame() {
    // 5.
    if (!IsInitialized || !IsActive) return;
    // Expiry is tested before readiness, so a countdown that has run out asks for a new level even
    // with no advertisement ready. The test is strict: at exactly 0 one more ready frame is
    // needed. ResetTimer comes before the event so that the countdown restarts even when no
    // listener answers.
    if (_timer < 0.f) {
        ResetTimer();
        ChangeWheelValue.Raise();
        return;
    }
    if (!BoardPanelServices::Current().IsRewardedAdsReady()) return;
    // With a duration of 30 and 15 seconds left the ring is half full. A last step below 0 is
    // clamped to an empty ring for this frame, and the next active frame starts over.
    _timer -= Time::Delta();
    const float duration = Duration();
    SetFill(duration > 0.f && std::isfinite(duration) ? std::clamp(_timer / duration, 0.f, 1.f) : 0.f);
}

void AddWheelRewardedButton::OnDestroy() {
    // The two-part button may still raise its events after this widget goes; unsubscribing keeps
    // them from calling into it.
    if (CurrencyOrRewardedButton* pay = currencyOrRewardedButton.Get()) {
        pay->OnCurrencyButtonClicked.Unsubscribe(this);
        pay->OnRewardedButtonClicked.Unsubscribe(this);
    }
    ChangeWheelValue.Clear();
    OnClick.Clear();
}
