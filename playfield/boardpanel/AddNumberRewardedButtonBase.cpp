/*
 * Runs the countdown, the tap gate and the purchase signal of an offer button, and leaves the
 * payment itself to the derived class. The owner calls Initialize, then SetActiveState, and
 * ButtonInteractable every frame. OnFrame counts down and raises ChangeNumber, which the owner
 * answers with UpdatePrice and ChangeText. A tap goes through Tapped to PurchaseRequested, and a
 * paid one comes back through SetPurchaseSuccesful as AddNumber.
 */
#include "playfield/boardpanel/AddNumberRewardedButtonBase.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "playfield/boardpanel/BoardPanelServices.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
constexpr float FallbackRefreshDuration = 30.f;
}

// The result is always finite and above zero, which OnFrame relies on when it divides by it. The
// warning flag is mutable so that this const method can log the problem once instead of every
// frame.
float AddNumberRewardedButtonBase::EffectiveRefreshDuration() const {
    const float duration = RefreshDuration();
    if (std::isfinite(duration) && duration > 0.f) return duration;
    if (!_durationWarned) {
        Platform::Log::Error("AddNumberRewardedButton: the refresh duration is not a positive number; 30 s are used");
        _durationWarned = true;
    }
    return FallbackRefreshDuration;
}

void AddNumberRewardedButtonBase::OnCreate() {
    if (canvasGroup) SetVisible(false);
}

void AddNumberRewardedButtonBase::SetVisible(bool visible) {
    Platform::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    group->Alpha = visible ? 1.f : 0.f;
    group->Interactable = visible;
    group->BlocksRaycasts = visible;
}

void AddNumberRewardedButtonBase::MakeCooldownBar(Platform::RectTransform& parent, float height, float inset,
                                                  float sideInset, const Platform::Color& fillColor) {
    Platform::RectTransform& barRect = UiTheme::MakeRect(parent, "CooldownBar");
    UiTheme::AnchorBottom(barRect, height, inset, sideInset);
    // Half the height as radius gives the track round ends. Neither track nor fill takes pointer
    // hits, so a tap on the bar is left to the tile under it.
    UiTheme::MakePanel(barRect, "Track", UiTheme::PanelDark, height * 0.5f)->RaycastTarget = false;
    Platform::Image* fill = UiTheme::MakePanel(barRect, "CooldownFill", fillColor, 0.f);
    fill->RaycastTarget = false;
    fill->SetType(Platform::ImageType::Filled);
    fill->SetFillMethod(Platform::FillMethod::Horizontal);
    fill->SetFillOrigin(Platform::Image::OriginHorizontalLeft);
    fill->SetFillAmount(1.f);
    CooldownFillImage = fill;
}

void AddNumberRewardedButtonBase::Initialize() {
    // The owner may call Initialize each time the screen is shown; the flag keeps the taps from
    // being bound a second time.
    if (!_bound) {
        if (Platform::Button* b = button.Get()) b->OnClick.Subscribe(this, [this] { OnButtonClicked(); });
        if (CurrencyOrRewardedButton* pay = currencyOrRewardedButton.Get()) {
            pay->Initialize();
            pay->OnCurrencyButtonClicked.Subscribe(this, [this](int price) { OnCurrencyButtonClicked(price); });
            pay->OnRewardedButtonClicked.Subscribe(this, [this] { OnRewardedButtonClicked(); });
        }
        _bound = true;
    }
    if (Platform::Image* fill = CooldownFillImage.Get()) fill->SetFillAmount(1.f);
    if (Platform::Text* t = priceText.Get()) t->Object().SetActive(!IsRewarded());
    IsInitialized = true;
    OnInitialize();
}

void AddNumberRewardedButtonBase::SetActiveState(bool isActive) {
    IsActive = isActive;
    // OnFrame skips this frame and the next: activated in frame 100, the countdown first moves in
    // frame 102.
    if (isActive) _activationFrame = Platform::Time::FrameCount();
    SetVisible(isActive);
    // Taps are refused after every change of state until the owner's next ButtonInteractable call
    // allows them.
    _interactableNow = false;
    OnActiveStateChanged(isActive);
}

// A new label means a new offer, so it gets the full countdown, whether the old one ran out or was
// bought.
void AddNumberRewardedButtonBase::ChangeText(const std::string& text) {
    if (Platform::Text* t = numberText.Get()) t->SetText(text);
    ResetTimer();
}

void AddNumberRewardedButtonBase::ResetTimer() {
    _timer = EffectiveRefreshDuration();
    if (Platform::Image* fill = CooldownFillImage.Get()) fill->SetFillAmount(1.f);
}

void AddNumberRewardedButtonBase::UnloadLevel() { ResetTimer(); }

void AddNumberRewardedButtonBase::UpdatePrice(int price) {
    // The earlier price stays in force, on the labels as well as for the next tap.
    if (price <= 0) return;
    _price = price;
    if (CurrencyOrRewardedButton* pay = currencyOrRewardedButton.Get()) pay->SetCurrencyPrice(price);
    if (Platform::Text* t = priceText.Get())
        t->SetText(GenericUtilities::KiloFormatNumber(static_cast<int32_t>(price), 0) + "\n<sprite=2>");
}

void AddNumberRewardedButtonBase::ButtonInteractable(bool hasRoom) {
    BoardPanelServices& services = BoardPanelServices::Current();
    // The source that must be ready follows the button's own way of paying, and the same answer
    // also governs both parts of the pay-or-watch button.
    const bool ready = IsRewarded() ? services.IsRewardedAdsReady() : services.IsPurchaseManagerInitialized();
    // An invisible button is never interactable (its group follows the visibility).
    const bool interactable = IsActive && hasRoom && ready;
    _interactableNow = interactable;
    // The two buttons are touched only when their state differs, as this runs every frame.
    if (Platform::Button* b = button.Get(); b != nullptr && b->Interactable() != interactable)
        b->SetInteractable(interactable);
    if (Platform::CanvasGroup* g = canvasGroup.Get()) g->Interactable = interactable;
    if (CurrencyOrRewardedButton* pay = currencyOrRewardedButton.Get(); pay != nullptr && pay->IsActive != interactable)
        pay->SetActiveState(interactable);
}

void AddNumberRewardedButtonBase::SetPurchaseSuccesful() { AddNumber.Raise(); }

void AddNumberRewardedButtonBase::ShowRewardedForPurchase(const char* tapOrigin) {
    std::weak_ptr<void> life = LifeToken();
    // The advertisement may end after this button is gone. The captured token is tested before
    // IsDestroyed because it can be read without touching this; swapping the two would use a dead
    // object.
    BoardPanelServices::Current().ShowRewarded(tapOrigin, [this, life](bool rewardEarned) {
        if (rewardEarned && !life.expired() && !IsDestroyed()) SetPurchaseSuccesful();
    });
}

void AddNumberRewardedButtonBase::Tapped(bool rewarded, int price) {
    // Taps count only while the owner says the offer can be bought (checked every frame):
    // nothing may be paid for an offer that cannot be placed.
    if (!_interactableNow) return;
    // Haptic and sound follow for every accepted tap, even when the purchase is then refused.
    PurchaseRequested(rewarded, price);
    BoardPanelServices& services = BoardPanelServices::Current();
    services.DoHaptic(Platform::HapticPreset::MediumImpact);
    services.PlayButtonSound();
}

// The button's own tap pays the way IsRewarded says, while the two parts of the pay-or-watch
// button each force their own way.
void AddNumberRewardedButtonBase::OnButtonClicked() { Tapped(IsRewarded(), _price); }
void AddNumberRewardedButtonBase::OnCurrencyButtonClicked(int price) { Tapped(false, price); }
void AddNumberRewardedButtonBase::OnRewardedButtonClicked() { Tapped(true, _price); }

void AddNumberRewardedButtonBase::OnFrame() {
    if (!IsInitialized || !IsActive) return;
    // Not in the frame of activation nor the one after it.
    if (Platform::Time::FrameCount() <= _activationFrame + 1) return;
    const float duration = EffectiveRefreshDuration();
    if (_timer >= 0.f) {
        // The offer stands still while no advertisement is ready, whatever pays for it.
        if (BoardPanelServices::Current().IsRewardedAdsReady()) _timer -= Platform::Time::Delta();
        // With 7.5 s left of 30 the bar is a quarter full; the clamp covers the frame in which the
        // timer drops below zero.
        if (Platform::Image* fill = CooldownFillImage.Get()) fill->SetFillAmount(std::clamp(_timer / duration, 0.f, 1.f));
    }
    if (_timer < 0.f) {
        // The timer is restarted before the event is raised, so if the owner draws no new offer
        // the old one runs for another full period instead of asking again every frame.
        _timer = duration;
        if (Platform::Image* fill = CooldownFillImage.Get()) fill->SetFillAmount(1.f);
        ChangeNumber.Raise();
    }
}

// The handlers capture this, so they must be removed before the object goes away; the widgets may
// outlive it.
void AddNumberRewardedButtonBase::OnDestroy() {
    if (Platform::Button* b = button.Get()) b->OnClick.Unsubscribe(this);
    if (CurrencyOrRewardedButton* pay = currencyOrRewardedButton.Get()) {
        pay->OnCurrencyButtonClicked.Unsubscribe(this);
        pay->OnRewardedButtonClicked.Unsubscribe(this);
    }
    ChangeNumber.Clear();
    AddNumber.Clear();
}
