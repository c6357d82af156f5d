/*
 * Sells a locked area of the wheel stage for money, gold or a rewarded advertisement. Initialize
 * sizes the canvas, binds the button and sets the first state; SetPrice supplies the price for the
 * two currencies. A tap runs ButtonClicked, which picks the way of paying, and success ends in
 * ChangeFieldState with Acquired, which hides the canvas and tells the listeners. Meanwhile
 * OnFrame keeps asking IsBlocked whether the button can be used, and changes the button and its
 * overlay only when the answer changes.
 */
#include "stages/wheel/WheelLockedArea.h"

#include <memory>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/TransactionSources.h"
#include "core/game/GameManager.h"
#include "core/ui/kit/UiTheme.h"
#include "core/wallet/PlayerWallet.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/log/Log.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Ads = KaltroGames::Marketing::Ads;
using KaltroGames::Marketing::MarketingManager;
using namespace Platform;

namespace Kaltro::Tallix::WheelSystem {

namespace {

constexpr Color CoverColor = Color::FromHex(0x1B2340D8, true);
constexpr Color EdgeColor = Color::FromHex(0xA9B4D6FF, true);

// Accepts a null group and leaves an object alone that is already in the wanted state.
void SetGroupShown(CanvasGroup* group, bool shown) {
    if (group != nullptr && group->Object().ActiveSelf() != shown) group->Object().SetActive(shown);
}

} // namespace

// Takes over only the scene references. State, price and the click binding are not copied, so a
// copy needs its own Initialize before it can sell anything.
WheelLockedArea::WheelLockedArea(const WheelLockedArea& other)
    : Component(other), canvas(other.canvas), button(other.button), disabledImage(other.disabledImage),
      currencyBuyContainer(other.currencyBuyContainer), currencyBuyAmountText(other.currencyBuyAmountText),
      rewardedBuyContainer(other.rewardedBuyContainer) {}

// After the copy constructor these references still name the source's objects; remapping moves
// them to the copy's own canvas, button and labels.
void WheelLockedArea::OnCloned(const CloneContext& context) {
    context.Remap(canvas);
    context.Remap(button);
    context.Remap(disabledImage);
    context.Remap(currencyBuyContainer);
    context.Remap(currencyBuyAmountText);
    context.Remap(rewardedBuyContainer);
}

// Null while there is no GameManager. Callers check for it: IsBlocked then counts the area as
// blocked, and SetPrice leaves the label as it is.
PlayerWallet* WheelLockedArea::MoneyWallet() {
    return GameManager::Instance != nullptr ? GameManager::Instance->PlayerWallet.get() : nullptr;
}

PlayerWallet* WheelLockedArea::GoldWallet() {
    return GameManager::Instance != nullptr ? GameManager::Instance->GoldWallet : nullptr;
}

void WheelLockedArea::Initialize(int areaIndex, float width, float height, SlotState state, bool isRewarded) {
    // The flag keeps a repeated Initialize from subscribing again, which would run ButtonClicked
    // twice for one tap.
    if (Button* b = button.Get(); b != nullptr && !_clickBound) {
        _clickBound = true;
        b->OnClick.Subscribe(this, [this] { ButtonClicked(); });
    }
    if (Image* image = disabledImage.Get()) image->Object().SetActive(false);
    // The template scales the canvas by 1 / CanvasUnitsPerWorldUnit, so this product makes the
    // canvas width by height in world units.
    if (Canvas* c = canvas.Get())
        c->GetRectTransform().SetSizeDelta({width * CanvasUnitsPerWorldUnit, height * CanvasUnitsPerWorldUnit});
    // The labels scale with the area: about two fifths of its shorter side.
    const float shorter = (width < height ? width : height) * CanvasUnitsPerWorldUnit;
    if (Text* label = currencyBuyAmountText.Get()) {
        label->SetFontSize(shorter * 0.4f);
        // For a shorter side of 200 canvas units the price label gets size 80 and a range of 24 to
        // 80.
        label->SetFontSizeRange(shorter * 0.12f, shorter * 0.4f);
    }
    if (CanvasGroup* rewarded = rewardedBuyContainer.Get())
    {
        std::vector<Text*> labels;
        rewarded->Object().GetComponentsInChildren<Text>(labels, true);
        for (Text* label : labels) {
            label->SetFontSize(shorter * 0.36f);
            label->SetFontSizeRange(shorter * 0.12f, shorter * 0.36f);
        }
    }
    // Has to be set before ChangeFieldState, which uses it to choose the container to show.
    IsBuyableWithRewarded = isRewarded;
    ChangeFieldState(state, false);
    AreaIndex = areaIndex;
    IsInitialized = true;
}

bool WheelLockedArea::IsCanvasShown() const {
    const Canvas* c = canvas.Get();
    return c != nullptr && c->Object().ActiveInHierarchy();
}

void WheelLockedArea::ChangeFieldState(SlotState state, bool silent) {
    // Asking for the present state does nothing and raises no event, so listeners hear of real
    // changes only.
    if (state == AreaState) return;
    AreaState = state;
    if (state == SlotState::Acquired) {
        if (Canvas* c = canvas.Get()) c->Object().SetActive(false);
        SetGroupShown(currencyBuyContainer.Get(), false);
        SetGroupShown(rewardedBuyContainer.Get(), false);
    } else if (state == SlotState::Buyable) {
        if (Canvas* c = canvas.Get()) c->Object().SetActive(true);
        // Exactly one of the two containers is meant to be visible, so both are set from the same
        // flag. A state other than Acquired or Buyable is stored and reported but leaves the
        // visuals alone.
        SetGroupShown(currencyBuyContainer.Get(), !IsBuyableWithRewarded);
        SetGroupShown(rewardedBuyContainer.Get(), IsBuyableWithRewarded);
    }
    // Raised last, so a listener finds AreaState and the visuals already changed.
    if (!silent) OnAreaStateChanged.Raise(this, state);
}

void WheelLockedArea::SetPrice(int price) {
    if (IsBuyableWithRewarded) return;
    // Stored before the label check below, because IsBlocked and the purchase read BuyPrice even
    // when the label needs no update.
    BuyPrice = price;
    // The label is rebuilt only when the price or its currency changed.
    if (price == _shownPrice && IsBuyableWithGold == _shownGold) return;
    PlayerWallet* wallet = IsBuyableWithGold ? GoldWallet() : MoneyWallet();
    // The shown values are recorded only after the text was really set. If the label or wallet is
    // missing, the next SetPrice with the same price tries again.
    if (Text* label = currencyBuyAmountText.Get(); label != nullptr && wallet != nullptr) {
        label->SetText(wallet->CreateTextWithIcon(price, PlayerWallet::IconPlacement::After));
        _shownPrice = price;
        _shownGold = IsBuyableWithGold;
    }
}

bool WheelLockedArea::IsBlocked() const {
    if (AreaState == SlotState::Acquired) return false;
    if (IsBuyableWithRewarded) {
        const Ads::AdsManager* ads = MarketingManager::Ads();
        // Without an advertisement manager, or until it has a rewarded advertisement ready, the
        // area cannot be tapped.
        return ads == nullptr || !ads->IsRewardedAdsReady();
    }
    // Gold areas stay tappable even when the gold is short, because a refused purchase leads the
    // player to the shop.
    if (IsBuyableWithGold) return false;
    const PlayerWallet* wallet = MoneyWallet();
    return wallet == nullptr || !wallet->IsFundsEnough(BuyPrice);
}

void WheelLockedArea::OnFrame() {
    if (!IsInitialized) return;
    const bool blocked = IsBlocked();
    // _blockApplied forces the first pass through, so the button and overlay are set once even if
    // the first answer equals the initial _lastBlocked.
    if (_blockApplied && blocked == _lastBlocked) return;
    _blockApplied = true;
    _lastBlocked = blocked;
    if (Button* b = button.Get()) b->SetInteractable(!blocked);
    if (Image* image = disabledImage.Get()) image->Object().SetActive(blocked);
}

void WheelLockedArea::ButtonClicked() {
    // Taps in another state are dropped before any payment, and without the report at the end.
    if (AreaState != SlotState::Buyable) return;
    if (IsBuyableWithRewarded) {
        if (Ads::AdsManager* ads = MarketingManager::Ads()) {
            // A completion after the area is gone does nothing.
            const std::weak_ptr<void> life = LifeToken();
            ads->ShowRewarded(Ads::RewardedAdCategory::Upgrade, Ads::RewardedAdSource::NormalLevel, UnlockOrigin,
                              [this, life](bool rewardEarned) {
                                  // The order matters: the token is tested before IsDestroyed,
                                  // since calling a member on a freed area would be invalid. An
                                  // advertisement that earned no reward leaves the area Buyable.
                                  if (rewardEarned && !life.expired() && !IsDestroyed()) RewardedCompleted();
                              });
        } else {
            Log::Error("WheelLockedArea: no advertisement manager; the area stays locked");
        }
    } else if (IsBuyableWithGold) {
        PlayerWallet* gold = GoldWallet();
        if (gold == nullptr) {
            Log::Error("WheelLockedArea: no gold wallet; the gold area " + std::to_string(AreaIndex) + " stays locked");
        } else if (gold->TryPurchase(BuyPrice, TransactionSources::WheelAreaPurchase)) {
            // Reached only when TryPurchase returned true, so the area never opens on a refused
            // payment.
            ChangeFieldState(SlotState::Acquired, false);
        } else if (GameManager::Instance != nullptr) {
            // The area remains Buyable here, so the player can tap it again after visiting the
            // shop.
            GameManager::Instance->RequestShopClick();
        }
    } else {
        PlayerWallet* money = MoneyWallet();
        // OnFrame disables the button while money is short, yet the balance may have changed since
        // that frame, so the purchase result decides. A refusal leaves the area as it was.
        if (money != nullptr && money->TryPurchase(BuyPrice, TransactionSources::WheelAreaPurchase))
            ChangeFieldState(SlotState::Acquired, false);
    }
    // Runs for each tap on a buyable area, whether or not it was bought; a rewarded advertisement
    // may still be waiting for its completion.
    ReportTap();
}

void WheelLockedArea::RewardedCompleted() {
    // Checked again because the state may have changed between the tap and the end of the
    // advertisement.
    if (AreaState != SlotState::Buyable) return;
    ChangeFieldState(SlotState::Acquired, false);
}

void WheelLockedArea::ReportTap() const {
    // Analytics is optional; the haptic and the sound follow without it.
    if (auto* analytics = MarketingManager::Analytics()) analytics->ButtonTapped(UnlockOrigin);
    GameManager::DoHaptic(HapticPreset::MediumImpact, true);
    const GameConfigs* configs = GameConfigs::Instance;
    GameManager::PlaySound(configs != nullptr ? std::string_view(configs->buttonSound) : std::string_view(), true);
}

void WheelLockedArea::OnDestroy() {
    OnAreaStateChanged.Clear();
    // The click handler captures this area, so it must not stay on a button that could still be
    // pressed afterwards.
    if (Button* b = button.Get()) b->OnClick.Unsubscribe(this);
}

// Builds the object tree in code: a world-space canvas holding the cover with its button, both
// price containers inside the cover, and the overlay beside it. The result is not initialised; an
// area made from it ignores frames and has no click handler until Initialize runs.
SceneObject* WheelLockedArea::CreateTemplate() {
    SceneObject* root = Scene::CreateTemplate("WheelLockedArea");
    auto* area = root->AddComponent<WheelLockedArea>();

    SceneObject* canvasObject = SceneObject::Create("Canvas", root);
    // Must stay the inverse of the factor Initialize multiplies the size by, or the canvas no
    // longer matches the area.
    canvasObject->GetTransform().SetLocalScale(Vector3::One() * (1.f / CanvasUnitsPerWorldUnit));
    auto* c = canvasObject->AddComponent<Canvas>();
    c->RenderMode = CanvasRenderMode::WorldSpace;
    RectTransform& rect = c->GetRectTransform();
    // Only a starting size; Initialize replaces it with that of the area.
    rect.SetSizeDelta({100.f, 100.f});
    area->canvas = Ref<Canvas>(c);

    // The cover catches the pointer over the whole area; the button is on it.
    Image* cover = UiTheme::MakePanel(rect, "Cover", CoverColor, UiTheme::RadiusLarge);
    cover->RaycastTarget = true;
    auto* b = cover->Object().AddComponent<Button>();
    b->TargetGraphic = Ref<Graphic>(cover);
    area->button = Ref<Button>(b);
    Image* edge = UiTheme::MakeImage(cover->GetRectTransform(), "Edge", Sprites::RoundedRectOutline(UiTheme::RadiusLarge, 10.f),
                                     EdgeColor);
    edge->SetType(ImageType::Sliced);
    UiTheme::Stretch(edge->GetRectTransform());

    // The padlock's plate and the price below it.
    SceneObject* currency = SceneObject::Create("CurrencyBuyContainer", &cover->Object());
    RectTransform& currencyRect = RectTransform::Of(*currency);
    UiTheme::Stretch(currencyRect, 12.f);
    area->currencyBuyContainer = Ref<CanvasGroup>(currency->AddComponent<CanvasGroup>());
    // Starts without text; SetPrice fills it once a wallet can format the amount.
    Text* price = UiTheme::MakeLineLabel(currencyRect, "Price", "", UiTheme::FontBody, UiTheme::Money);
    price->SetRichText(true);
    area->currencyBuyAmountText = Ref<Text>(price);

    SceneObject* rewarded = SceneObject::Create("RewardedBuyContainer", &cover->Object());
    RectTransform& rewardedRect = RectTransform::Of(*rewarded);
    UiTheme::Stretch(rewardedRect, 12.f);
    area->rewardedBuyContainer = Ref<CanvasGroup>(rewarded->AddComponent<CanvasGroup>());
    UiTheme::MakeLineLabel(rewardedRect, "Label", "FREE", UiTheme::FontBody, UiTheme::ButtonRewarded);
    // Hidden from the start, so it appears only when ChangeFieldState makes a rewarded area
    // Buyable.
    rewarded->SetActive(false);

    Image* disabled = UiTheme::MakePanel(rect, "Disabled", UiTheme::DisabledOverlay, UiTheme::RadiusLarge);
    // The overlay covers the button's area but must not catch the pointer in its place; blocking
    // taps is done through SetInteractable.
    disabled->RaycastTarget = false;
    area->disabledImage = Ref<Image>(disabled);
    disabled->Object().SetActive(false);
    return root;
}

} // namespace Kaltro::Tallix::WheelSystem
