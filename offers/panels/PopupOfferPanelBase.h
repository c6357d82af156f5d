#pragma once
// PopupOfferPanelBase: the common popup of one offer kind. It scales in over 0.4 s, carries the
// offer's value text, a claim (the two-part gold-or-watch button, or a watch-only button for
// kinds without a gold price) and a decline button that fades in late; it sends the popup's
// analytics ("popup_shown", "popup_accepted", "popup_rejected" and the taps, all with the origin
// "PopupOffer_" + the offer's key) and reports back to its offer (OfferShown, OfferClosed).
//
// A panel closes once per show: a close while hidden does nothing. While a rewarded claim waits
// for its advertisement the claim and decline take no taps, so a late completion or a second tap
// never closes (and pays) twice; a completion reaches the panel only while it lives. A gold claim
// is never free: a price of 0 or less is refused, and kinds without a gold price have no gold
// part. A kind may refuse any claim (CanClaimNow false, e.g. a boost no longer Ready): the claim
// then closes the popup as declined without charging or showing an advertisement.
#include <cstdint>
#include <string>
#include <string_view>

#include "marketing/Ads/RewardedAdCategory.h"
#include "marketing/Ads/RewardedAdSource.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
} // namespace Platform

class CurrencyOrRewardedButton;
class NoThanksButton;
class PopupOfferBase;

class PopupOfferPanelBase : public Platform::Component {
public:
    static constexpr std::string_view OriginPrefix = "PopupOffer_";
    static constexpr float ShowDuration = 0.4f;

    // --- Set by the builder.
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    // The popup's card (scaled by the show animation); none: the panel's own rectangle.
    Platform::Ref<Platform::RectTransform> popupRoot;
    Platform::Ref<Platform::Text> valueText;
    Platform::Ref<NoThanksButton> noThanksButton;
    Platform::Ref<CurrencyOrRewardedButton> currencyOrRewardedButton;
    // The watch-only claim of kinds without a gold price (optional).
    Platform::Ref<Platform::Button> rewardedButton;
    Platform::Ref<Platform::ParticleSystem> iconParticle;
    Platform::Ref<Platform::Image> chineseSun;
    // A shine sweeping across the card: its anchor x follows shinyLocation (0 .. 1).
    Platform::Ref<Platform::RectTransform> shinyEffect;

    // --- State.
    bool IsInitialized = false;
    bool IsShown = false;
    int32_t Price = 0;
    PopupOfferBase* PopupOffer = nullptr;
    float ShinyLocation() const { return _shinyLocation; }
    // A rewarded claim is waiting for its advertisement.
    bool IsAwaitingReward() const { return _awaitingReward; }

    Platform::Event<PopupOfferPanelBase*> OnPopupShown;
    Platform::Event<PopupOfferPanelBase*, bool> OnPopupClosed;

    // --- The kind's slots.
    virtual KaltroGames::Marketing::Ads::RewardedAdCategory RewardedAdCategory() const = 0;
    virtual void OnInitialize() = 0;
    virtual void OnShown() = 0;
    virtual void OnClosed(bool offerClaimed) = 0;
    void OnFrame() override;
    virtual void HandleClaimOfferButtonFunction(bool isRewarded) { (void)isRewarded; }
    virtual void UpdatePrice(int price);
    // False: a claim now closes the popup as declined (nothing charged, no advertisement).
    virtual bool CanClaimNow() const { return true; }
    KaltroGames::Marketing::Ads::RewardedAdSource RewardedSource() const {
        return KaltroGames::Marketing::Ads::RewardedAdSource::NormalLevel;
    }

    // --- Operations.
    // Once, by the main panel: keeps the offer, binds the claim and decline, hides silently.
    void Initialize(PopupOfferBase* popupOffer);
    void ShowPopup();
    // Hides the popup; unless silent (and only when shown) reports the close.
    void ClosePopup(bool offerClaimed, bool isSilent);
    void StartShowTween();
    void SetInteractabilityOfButtons(bool isActive);
    // "PopupOffer_" + the offer's key ("PopupOffer_" without an offer).
    std::string Origin() const;

    // --- Handlers (the buttons' taps; public for tests and tools).
    void NoThanksButtonClicked();
    void CurrencyOrRewardedButton_OnRewardedButtonClicked();
    void CurrencyOrRewardedButton_OnCurrencyButtonClicked(int price);

    void OnCreate() override;
    void OnDestroy() override;

protected:
    // The claim controls (two-part or watch-only) take taps or not.
    void SetClaimInteractable(bool isActive);

private:
    void Unbind();

    Platform::SequenceHandle _showSequence;
    bool _bound = false;
    bool _awaitingReward = false;
    float _shinyLocation = 0.f;
};
