#pragma once
// AddNumberRewardedButtonBase: the button beside a merge board that offers one random piece,
// paid with gold or by a rewarded advertisement, either through its own tap or through an
// optional pay-or-watch button. The offer is refreshed on a countdown that runs only while a
// rewarded advertisement is ready (ChangeNumber asks the owner for a new offer); the owner
// (the board panel) draws the offer, sets its label and price, and places the piece on
// AddNumber. The button is invisible until activated.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
struct Color;
} // namespace Platform

class CurrencyOrRewardedButton;

class AddNumberRewardedButtonBase : public Platform::Component {
public:
    // The price before the first one is set.
    static constexpr int32_t UnsetPrice = 999999;

    // --- Set by the builder.
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Text> numberText;          // the offered piece's label
    Platform::Ref<Platform::Text> priceText;           // optional
    Platform::Ref<CurrencyOrRewardedButton> currencyOrRewardedButton; // optional
    Platform::Ref<Platform::Image> CooldownFillImage;

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;

    // Asks the owner for a new offer (the countdown ran out).
    Platform::Event<> ChangeNumber;
    // A purchase succeeded: the owner places the offered piece.
    Platform::Event<> AddNumber;

    // --- Per kind.
    virtual std::string_view PurchaseTransactionID() const = 0;
    virtual float RefreshDuration() const = 0;
    virtual bool IsRewarded() const = 0;

    // Binds the taps on the first call (and initialises the pay-or-watch button); on every
    // call fills the countdown image, shows the price label unless IsRewarded, IsInitialized,
    // OnInitialize.
    void Initialize();
    // IsActive; on activation the activation frame is taken; visible (alpha, interaction and
    // pointer hits) exactly when active; OnActiveStateChanged.
    void SetActiveState(bool isActive);
    // The label shows the text; the countdown restarts.
    void ChangeText(const std::string& text);
    void ResetTimer();
    void UnloadLevel();
    // Ignored when 0 or less; else stored, handed to the pay-or-watch button, and the price
    // label shows the kilo text and "\n<sprite=2>".
    void UpdatePrice(int price);
    // Every frame from the owner: ready = an advertisement is ready when IsRewarded, else the
    // purchase manager is initialised; button, group (and the pay-or-watch button) are
    // interactable when room and ready.
    void ButtonInteractable(bool hasRoom);
    // Raises AddNumber.
    void SetPurchaseSuccesful();

    int32_t Price() const { return _price; }
    float Timer() const { return _timer; }
    // The refresh duration in use: RefreshDuration(), or 30 s when that is not a positive
    // finite number (with one error line).
    float EffectiveRefreshDuration() const;

    // Taps: the button's own, and the pay-or-watch button's two parts.
    void OnButtonClicked();
    void OnCurrencyButtonClicked(int price);
    void OnRewardedButtonClicked();

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

protected:
    virtual void OnInitialize() = 0;
    virtual void OnActiveStateChanged(bool isActive) = 0;
    virtual void PurchaseRequested(bool rewarded, int price) = 0;

    // Shows a rewarded advertisement for tapOrigin; an earned reward (while this button still
    // lives) is a successful purchase.
    void ShowRewardedForPurchase(const char* tapOrigin);
    // Alpha, interaction and pointer hits of the group on or off together.
    void SetVisible(bool visible);
    // The countdown bar ("CooldownBar": a dark track under a fillColor fill, full) as a strip of
    // height along parent's bottom (inset from it, and from the sides by sideInset); the fill
    // becomes CooldownFillImage.
    void MakeCooldownBar(Platform::RectTransform& parent, float height, float inset, float sideInset,
                         const Platform::Color& fillColor);

private:
    void Tapped(bool rewarded, int price);

    float _timer = 0.f;
    // Frame count at the last activation.
    int64_t _activationFrame = 0;
    int32_t _price = UnsetPrice;
    bool _bound = false;
    // What the last ButtonInteractable decided; taps are ignored while false.
    bool _interactableNow = false;
    mutable bool _durationWarned = false;
};
