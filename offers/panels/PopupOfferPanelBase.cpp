/*
 * Runs an offer popup from binding through show and claim or decline to the reported close.
 * Initialize comes first, since it supplies the offer and the button subscriptions; ShowPopup then
 * opens the round, and the tap handlers end it through ClosePopup, which tells the kind's slot,
 * the listeners, the offer and the analytics in that order. IsShown and _awaitingReward are the
 * shared gates: the tap handlers do nothing while the popup is hidden or a rewarded claim is
 * pending. OnFrame moves the decorations while the popup is shown.
 */
#include "offers/panels/PopupOfferPanelBase.h"

#include <cmath>
#include <memory>

#include "core/game/GameManager.h"
#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "core/wallet/PlayerWallet.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "offers/panels/NoThanksButton.h"
#include "offers/popups/PopupOfferBase.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using KaltroGames::Marketing::MarketingManager;

namespace {
// One full turn takes 36 seconds.
constexpr float SunDegreesPerSecond = -10.f;
// In card widths per second, so one sweep takes 4 seconds.
constexpr float ShineSpeed = 0.25f;
} // namespace

std::string PopupOfferPanelBase::Origin() const {
    std::string origin(OriginPrefix);
    if (PopupOffer != nullptr) origin += PopupOffer->Key();
    return origin;
}

// Silent, so nothing is reported for a popup that was never shown; references the builder has not
// set yet are skipped.
void PopupOfferPanelBase::OnCreate() { ClosePopup(false, true); }

void PopupOfferPanelBase::Initialize(PopupOfferBase* popupOffer) {
    PopupOffer = popupOffer;
    // A second Initialize replaces the offer but must not subscribe again, or one tap could run a
    // handler twice.
    if (!_bound) {
        _bound = true;
        if (CurrencyOrRewardedButton* twoPart = currencyOrRewardedButton.Get()) {
            twoPart->Initialize();
            twoPart->OnCurrencyButtonClicked.Subscribe(
                this, [this](int price) { CurrencyOrRewardedButton_OnCurrencyButtonClicked(price); });
            twoPart->OnRewardedButtonClicked.Subscribe(this, [this] { CurrencyOrRewardedButton_OnRewardedButtonClicked(); });
        }
        if (Platform::Button* watch = rewardedButton.Get())
            watch->OnClick.Subscribe(this, [this] { CurrencyOrRewardedButton_OnRewardedButtonClicked(); });
        if (NoThanksButton* decline = noThanksButton.Get())
            if (Platform::Button* button = decline->Button())
                button->OnClick.Subscribe(this, [this] { NoThanksButtonClicked(); });
    }
    ClosePopup(false, true);
    OnInitialize();
    IsInitialized = true;
}

// The stored price is what a gold claim charges, so the button's figure and the charge are set
// together here.
void PopupOfferPanelBase::UpdatePrice(int price) {
    Price = price;
    if (CurrencyOrRewardedButton* twoPart = currencyOrRewardedButton.Get()) twoPart->SetCurrencyPrice(price);
}

// Kills a running show first, then grows the card from nothing while the group fades in.
void PopupOfferPanelBase::StartShowTween() {
    _showSequence.Kill();
    Platform::Transform& card = popupRoot.Get() != nullptr ? popupRoot.Get()->GetTransform() : GetTransform();
    card.SetLocalScale(Platform::Vector3(0.f, 0.f, 0.f));
    Platform::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) {
        // Without a canvas group there is nothing to fade, so the card takes full size at once;
        // otherwise it would stay at scale 0.
        card.SetLocalScale(Platform::Vector3(1.f, 1.f, 1.f));
        return;
    }
    // The tween steps capture a Ref and test it each time, since the group may be destroyed while
    // the sequence still runs.
    const Platform::Ref<Platform::CanvasGroup> groupRef(group);
    std::weak_ptr<void> life = LifeToken();
    _showSequence = Platform::Tweens::NewSequence();
    _showSequence
        .Append(Platform::Tweens::To([groupRef] { return groupRef ? groupRef->Alpha : 1.f; },
                                     [groupRef](float alpha) {
                                         if (groupRef) groupRef->Alpha = alpha;
                                     },
                                     1.f, ShowDuration))
        .Join(Platform::Tweens::Scale(card, 1.f, ShowDuration).SetEase(Platform::Ease::OutBack))
        .AppendCallback([this, life, groupRef] {
            // The callback uses the panel itself, so it checks the life token before touching any
            // member.
            if (life.expired()) return;
            if (Platform::CanvasGroup* g = groupRef.Get()) {
                // Touches are let in only when the sequence ends, 0.4 s after the show, so a tap
                // meant for the screen below does not land on a half-grown button.
                g->Interactable = true;
                g->BlocksRaycasts = true;
            }
            _showSequence = Platform::SequenceHandle();
        });
}

// Covers the decline button only; the claim controls go through SetClaimInteractable.
void PopupOfferPanelBase::SetInteractabilityOfButtons(bool isActive) {
    if (NoThanksButton* decline = noThanksButton.Get())
        if (Platform::Button* button = decline->Button()) button->SetInteractable(isActive);
}

void PopupOfferPanelBase::SetClaimInteractable(bool isActive) {
    // The two-part button is left alone until its own Initialize has run.
    if (CurrencyOrRewardedButton* twoPart = currencyOrRewardedButton.Get(); twoPart != nullptr && twoPart->IsInitialized)
        twoPart->SetActiveState(isActive);
    if (Platform::Button* watch = rewardedButton.Get()) watch->SetInteractable(isActive);
}

void PopupOfferPanelBase::ShowPopup() {
    IsShown = true;
    _awaitingReward = false;
    StartShowTween();
    SetClaimInteractable(true);
    if (NoThanksButton* decline = noThanksButton.Get()) {
        SetInteractabilityOfButtons(true);
        // Off and on again, so every show puts the decline button through a fresh activation even
        // if the last show left it active.
        decline->Object().SetActive(false);
        decline->Object().SetActive(true);
    }
    if (Platform::ParticleSystem* particle = iconParticle.Get()) {
        particle->Object().SetActive(true);
        particle->Play();
    }
    // The kind fills its texts before the listeners and the offer hear of the show, so they find a
    // finished popup.
    OnShown();
    OnPopupShown.Raise(this);
    if (PopupOffer != nullptr) PopupOffer->OfferShown();
    if (auto* analytics = MarketingManager::Analytics()) analytics->PopupShown(Origin());
}

void PopupOfferPanelBase::ClosePopup(bool offerClaimed, bool isSilent) {
    // A panel closes once per show: a report while hidden would pay the offer twice.
    if (!isSilent && !IsShown) return;
    // Both flags are cleared before anything is reported, so a listener that calls ClosePopup
    // again is turned away by the check above.
    IsShown = false;
    _awaitingReward = false;
    _showSequence.Kill();
    if (Platform::CanvasGroup* group = canvasGroup.Get()) {
        group->Alpha = 0.f;
        group->Interactable = false;
        group->BlocksRaycasts = false;
    }
    if (Platform::ParticleSystem* particle = iconParticle.Get()) particle->Object().SetActive(false);
    // A silent close also works on a hidden popup, which is how Initialize and the builder put it
    // into its hidden state.
    if (isSilent) return;
    OnClosed(offerClaimed);
    OnPopupClosed.Raise(this, offerClaimed);
    // Read before the offer is told of the close, so the analytics name the offer under the key it
    // had while shown.
    const std::string origin = Origin();
    if (PopupOffer != nullptr) PopupOffer->OfferClosed(offerClaimed);
    if (auto* analytics = MarketingManager::Analytics()) {
        if (offerClaimed)
            analytics->PopupAccepted(origin);
        else
            analytics->PopupRejected(origin);
    }
}

void PopupOfferPanelBase::NoThanksButtonClicked() {
    // Declining during a pending rewarded claim would close the popup under the advertisement and
    // lose the reward.
    if (!IsShown || _awaitingReward) return;
    SetInteractabilityOfButtons(false);
    const std::string origin = Origin();
    ClosePopup(false, false);
    if (auto* analytics = MarketingManager::Analytics()) analytics->ButtonTapped(origin + "_NoThanks");
}

void PopupOfferPanelBase::CurrencyOrRewardedButton_OnRewardedButtonClicked() {
    if (!IsShown || _awaitingReward) return;
    const std::string origin = Origin();
    if (!CanClaimNow()) {
        ClosePopup(false, false);
        return;
    }
    // Set before the advertisement is requested, because the completion drops its result when no
    // claim is waiting, even if it is called at once.
    _awaitingReward = true;
    SetClaimInteractable(false);
    SetInteractabilityOfButtons(false);
    std::weak_ptr<void> life = LifeToken();
    auto completion = [this, life](bool rewardEarned) {
        // The life token is tested first, since the other two checks read the panel. Clearing the
        // flag below makes a repeated completion do nothing.
        if (life.expired() || IsDestroyed() || !_awaitingReward) return;
        _awaitingReward = false;
        ClosePopup(rewardEarned, false);
    };
    if (auto* ads = MarketingManager::Ads())
        ads->ShowRewarded(RewardedAdCategory(), RewardedSource(), origin, completion);
    else {
        Platform::Log::Error("PopupOfferPanelBase: no advertisement manager; " + origin + " is closed declined");
        // Goes through the same completion as a failed advertisement, so the popup closes declined
        // instead of staying open with its buttons disabled.
        completion(false);
    }
    if (auto* analytics = MarketingManager::Analytics()) analytics->ButtonTapped(origin + "_Claim");
}

// The price carried by the event is ignored; the charge uses the stored Price.
void PopupOfferPanelBase::CurrencyOrRewardedButton_OnCurrencyButtonClicked(int) {
    if (!IsShown || _awaitingReward) return;
    const std::string origin = Origin();
    if (!CanClaimNow()) {
        ClosePopup(false, false);
        return;
    }
    bool paid = false;
    if (Price <= 0) {
        // Nothing is ever given for free: a kind without a gold price has no gold part.
        Platform::Log::Error("PopupOfferPanelBase: " + origin + " has no gold price (" + std::to_string(Price) +
                             "); the gold claim is refused");
    } else if (PlayerWallet* gold = GameManager::Instance != nullptr ? GameManager::Instance->GoldWallet : nullptr) {
        // The gold is taken before the popup closes, so the offer is reported claimed only after a
        // successful purchase.
        paid = gold->TryPurchase(Price, origin);
    } else {
        Platform::Log::Error("PopupOfferPanelBase: no gold wallet; " + origin + " is not paid");
    }
    // An unpaid claim leaves the popup open with the decline usable, so the player can still watch
    // or leave.
    if (paid)
        ClosePopup(true, false);
    else
        SetInteractabilityOfButtons(true);
    if (auto* analytics = MarketingManager::Analytics()) analytics->ButtonTapped(origin + "_Claim_Gold");
}

void PopupOfferPanelBase::OnFrame() {
    if (!IsShown) return;
    const float delta = Platform::Time::Delta();
    if (Platform::Image* sun = chineseSun.Get()) {
        Platform::Transform& t = sun->GetTransform();
        // Scaled by the frame time: a frame of 0.02 s turns the rays by -0.2 degrees at any frame
        // rate.
        t.SetLocalRotation(t.LocalRotation() * Platform::Quaternion::Euler({0.f, 0.f, SunDegreesPerSecond * delta}));
    }
    if (Platform::RectTransform* shine = shinyEffect.Get()) {
        // Wraps at the right edge: 0.98 plus a 0.1 s step of 0.025 gives 1.005, which becomes
        // 0.005.
        _shinyLocation = std::fmod(_shinyLocation + ShineSpeed * delta, 1.f);
        // Written as a negated test so that NaN is caught as well as negatives; a NaN would
        // otherwise stay in the sum for good.
        if (!(_shinyLocation >= 0.f)) _shinyLocation = 0.f;
        shine->SetAnchors({_shinyLocation, 0.f}, {_shinyLocation, 1.f});
    }
}

void PopupOfferPanelBase::Unbind() {
    if (CurrencyOrRewardedButton* twoPart = currencyOrRewardedButton.Get()) {
        twoPart->OnCurrencyButtonClicked.Unsubscribe(this);
        twoPart->OnRewardedButtonClicked.Unsubscribe(this);
    }
    if (Platform::Button* watch = rewardedButton.Get()) watch->OnClick.Unsubscribe(this);
    if (NoThanksButton* decline = noThanksButton.Get())
        if (Platform::Button* button = decline->Button()) button->OnClick.Unsubscribe(this);
    // Lets a later Initialize subscribe again.
    _bound = false;
}

void PopupOfferPanelBase::OnDestroy() {
    // The sequence is stopped and the buttons are released first, so neither calls into the panel
    // while it goes away.
    _showSequence.Kill();
    Unbind();
    OnPopupShown.Clear();
    OnPopupClosed.Clear();
}
