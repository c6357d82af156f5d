/*
 * Shows a won map's gold reward and pays it on the way out. A show unlocks the button; the tap
 * locks it, fixes the amount, starts the flying gold and schedules PayAndLeave, which credits the
 * wallet and then finishes the gameplay. The animation and the payment are separate, so a missing
 * counter or label does not stop the payment.
 */
#include "core/ui/panels/FinishSuccessPanel.h"

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/ui/hud/CurrencyHudWidget.h"
#include "core/wallet/IAPCurrencyManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void FinishSuccessPanel::OnStart() {
    if (_subscribed) return;
    if (Platform::Button* button = continueButton.Get()) {
        // The flag is set only when there is a button to bind, so a later start can still bind
        // one.
        _subscribed = true;
        button->OnClick.Subscribe(this, &FinishSuccessPanel::ContinueButton_OnClick);
    }
}

IAPCurrencyManager* FinishSuccessPanel::GoldManager() const {
    return iapCurrencyManagerSource ? iapCurrencyManagerSource() : nullptr;
}

void FinishSuccessPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // A new showing allows a new tap, whatever the previous one left behind.
    _leaving = false;
    if (Platform::Button* button = continueButton.Get()) button->SetInteractable(true);
    Platform::Text* text = rewardAmountText.Get();
    IAPCurrencyManager* gold = GoldManager();
    if (text == nullptr || gold == nullptr) return;
    if (gold->IsRewardGivenForLevel())
        text->SetText("");
    else
        text->SetText(gold->PlayerIAPCurrencyWallet().CreateTextWithIcon(gold->GetRewardAmountForLevel(),
                                                                         PlayerWallet::IconPlacement::After));
}

void FinishSuccessPanel::ContinueButton_OnClick() {
    // One payment per showing: the tap locks the button until the next show.
    if (_leaving || !IsShown()) return;
    // This is set before anything else happens, so a second click during the delay returns at the
    // top.
    _leaving = true;
    if (Platform::Button* button = continueButton.Get()) button->SetInteractable(false);
    IAPCurrencyManager* gold = GoldManager();
    // A map whose reward was given already pays nothing again.
    const int reward = gold != nullptr && !gold->IsRewardGivenForLevel() ? gold->GetRewardAmountForLevel() : 0;
    // The amount is worked out once here and carried into the delayed call, so the sum credited is
    // the one that was sent flying.
    if (reward > 0) {
        CurrencyHudWidget* counter = iapCurrencyHudWidget.Get();
        Platform::Text* text = rewardAmountText.Get();
        // The particles start from the label's parent rectangle, or from the label itself when it
        // has no parent rectangle.
        Platform::RectTransform* from = text != nullptr ? text->GetRectTransform().ParentRect() : nullptr;
        if (from == nullptr && text != nullptr) from = &text->GetRectTransform();
        Platform::Vector2 point;
        if (counter != nullptr && from != nullptr && from->GetScreenPoint(point))
            counter->AddCurrencyWithAnimation(reward, point, 1.f, 0);
    }
    ::GameManager::DoHaptic(Platform::HapticPreset::Success, true);
    if (const GameConfigs* configs = GameConfigs::Instance) ::GameManager::PlaySound(configs->buttonSound, true);
    // The panel can be destroyed during the delay, so the call checks this token before it uses
    // the panel.
    std::weak_ptr<void> life = LifeToken();
    _leaveCall = Platform::Tweens::DelayedCall(
        LeaveDelay,
        [this, life, reward] {
            if (!life.expired()) PayAndLeave(reward);
        },
        true);
    _leaveCall.SetLink(&Object());
}

void FinishSuccessPanel::PayAndLeave(int reward) {
    IAPCurrencyManager* gold = GoldManager();
    // The gold is credited before FullyFinishGameplay leaves the map. A zero reward or a missing
    // wallet manager skips the credit but not the leaving.
    if (gold != nullptr && reward > 0) gold->PlayerIAPCurrencyWallet().AddCurrency(reward, RewardSource);
    if (::GameManager* manager = GameManager())
        manager->FullyFinishGameplay(true);
    else
        Platform::Log::Error("FinishSuccessPanel cannot leave the map: it has no game manager");
}

void FinishSuccessPanel::OnFrame() {
    if (!IsShown()) return;
    // At -15 degrees per second a full turn takes 24 s, and scaling by the frame time keeps that
    // speed at any frame rate.
    if (Platform::RectTransform* sun = chineseSun.Get())
        sun->SetLocalRotation(sun->LocalRotation() + SunDegreesPerSecond * Platform::Time::Delta());
}

void FinishSuccessPanel::OnDestroy() {
    if (Platform::Button* button = continueButton.Get()) button->OnClick.Unsubscribe(this);
    // The pending call is dropped without being completed, so destroying the panel neither pays
    // nor leaves the map.
    if (_leaveCall.IsActive()) _leaveCall.Kill(false);
}
