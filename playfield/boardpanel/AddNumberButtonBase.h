#pragma once
// AddNumberButtonBase: the button below a merge board that sells a new piece. The price rises
// with every sale on the current map (the sale count is a settings integer under the kind's
// key, back to 0 when the map unloads) and, when the kind allows it, the button falls back to
// a rewarded advertisement while the money is short. Kinds say the key, the price, its text and
// how a purchase is paid; the board panel listens to OnClickAddButton and places the piece.
#include <cstdint>
#include <span>
#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class CanvasGroup;
class RectTransform;
class SceneObject;
class Text;
struct Color;
} // namespace Platform

class PlayerWallet;

class AddNumberButtonBase : public Platform::Component {
public:
    // --- Set by the builder.
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::Button> addNumberButton;
    Platform::Ref<Platform::Text> priceText;
    Platform::Ref<Platform::SceneObject> rewardedImage; // the advertisement icon

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;
    int32_t Price = 0;
    // The next tap is paid by a rewarded advertisement.
    bool IsRewarded = false;

    // A piece was bought (after the sale count grew and the price was updated).
    Platform::Event<> OnClickAddButton;

    // Pieces sold on the current map: the settings integer under the sale-count key (0).
    int AddNumberLevel() const;
    const std::string& SaleCountKey() const { return _saleCountKey; }

    // Each time the board is shown: key, tap binding (once, however often it is called),
    // UpdatePrice, IsInitialized, OnInitialize.
    void Initialize();
    // Price = CalculatePrice(); the price label shows GetPriceText(Price).
    void UpdatePrice();
    // Every frame from the board panel: affordable = room and the wallet holds Price; rewarded
    // = the kind allows the advertisement fallback and room and not affordable and an
    // advertisement is ready. IsRewarded = rewarded; the advertisement icon replaces the price
    // while rewarded; group and button interactable when affordable or rewarded.
    void ButtonInteractable(bool hasRoom, const PlayerWallet* wallet);
    // Sale count + 1 (saturating), UpdatePrice, OnClickAddButton.
    void SetPurchaseSuccesful();
    void SetActiveState(bool isActive);
    // Sale count 0 and the tap binding removed (the next Initialize binds again).
    void UnloadLevel();
    // What a tap does: PurchaseRequested(Price, IsRewarded), medium-impact haptic, button sound.
    void OnButtonClicked();

    // The table-continuation rule for a non-negative index (a negative one reads entry 0).
    static int GetContinousData(std::span<const int> table, int index);

    void OnDestroy() override;

protected:
    // After Initialize and SetActiveState (nothing unless a kind needs it).
    virtual void OnInitialize() {}
    virtual void OnPrepareData(std::string& saleCountKey) = 0;
    virtual void OnActiveStateChanged(bool) {}
    virtual std::string GetPriceText(int price) = 0;
    virtual int CalculatePrice() = 0;
    virtual void PurchaseRequested(int price, bool rewarded) = 0;
    // Whether a short wallet may fall back to an advertisement (off by default).
    virtual bool IsRewardedFallbackEnabled() const = 0;

    // The usual PurchaseRequested: a rewarded tap shows an advertisement (tapOrigin) and an
    // earned reward counts the sale; otherwise the price is paid from wallet under
    // transactionSource (none: missingWalletLine is logged and nothing is sold). The tap is
    // reported under tapOrigin either way.
    void PayFromWalletOrAdvertisement(int price, bool rewarded, PlayerWallet* wallet, const char* tapOrigin,
                                      const char* transactionSource, const char* missingWalletLine);
    // The default look over root (already stretched, holding the button and its canvas group):
    // a faceColor button with a "+" label, the price label (showing priceSample) below it and
    // the advertisement icon in the price's place while the tap is rewarded.
    static void BuildDefaultLook(AddNumberButtonBase& button, Platform::RectTransform& root,
                                 const Platform::Color& faceColor, const char* priceSample);

private:
    void Bind();
    void Unbind();

    std::string _saleCountKey;
    bool _bound = false;
};
