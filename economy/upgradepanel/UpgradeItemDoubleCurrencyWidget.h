#pragma once
// UpgradeItemDoubleCurrencyWidget: the upgrade card with two ways to pay when money is short.
// In money mode its own button buys the level at the money price; otherwise a two-part
// button beside the price offers the gold price or a rewarded advertisement ("Upgrade_" +
// Key). Every tap is reported to the owner with (isRewarded, isGold) through this form's own
// OnClick (the inherited one is never raised); the owner pays once, through
// GameManager::TryUpgradeItem. The card itself takes no gold: a gold tap only reports. Every
// tap sends the analytics tap, a medium haptic and the button sound.
//
// An owner refreshes it for money m and price p: rewardedActive = RewardedOpen and m < p and
// an advertisement ready; SetActive(m >= p or rewardedActive); SetRewardedActive(
// rewardedActive); SetButtonMode(m >= p).
#include "economy/upgradepanel/UpgradeItemWidget.h"

class CurrencyOrRewardedButton;
class PlayerWallet;

class UpgradeItemDoubleCurrencyWidget : public UpgradeItemWidget {
public:
    PLATFORM_CLONEABLE(UpgradeItemDoubleCurrencyWidget)

    UpgradeItemDoubleCurrencyWidget() = default;
    // A copy takes the scene references only.
    UpgradeItemDoubleCurrencyWidget(const UpgradeItemDoubleCurrencyWidget& other);

    // --- Set by the builder.
    Platform::Ref<Platform::SceneObject> deactiveImage;
    Platform::Ref<Platform::SceneObject> doubleCurrencyLayout;
    Platform::Ref<CurrencyOrRewardedButton> currencyOrRewardedButton;

    // (widget, isRewarded, isGold). Hides the single form's OnClick, which this form never raises.
    Platform::Event<UpgradeItemDoubleCurrencyWidget*, bool, bool> OnClick;

    // Item, title and visuals as the single form; the gold wallet kept; the widget's own
    // button bound to ButtonClicked(false, false) alone; the two-part button initialised and
    // listened to; interactable; texts shown.
    void Initialize(UpgradeItemBase& item) override;
    // The single form's texts, then the two-part button's gold price (the item's GoldPrice).
    void UpdateData() override;
    // While on, the widget's own button is switched off (the labels stay as they are).
    void SetRewardedActive(bool on) override;
    // The disabled cover.
    void SetDisabledState(bool disabled);
    // Money mode: the price label, no two-part button; otherwise the two-part button alone.
    void SetButtonMode(bool softCurrencyMode);
    bool IsSoftCurrencyMode() const { return _softCurrencyMode; }
    // The widget's own button (money mode): raises OnClick(this, false, false). The two
    // arguments are not used.
    void ButtonClicked(bool isRewarded, bool isGold);
    // The two-part button's parts: the gold price and the advertisement.
    void CurrencyOrRewardedButton_OnCurrencyButtonClicked(int price);
    void CurrencyOrRewardedButton_OnRewardedButtonClicked();
    // The analytics tap "Upgrade_" + Key, the medium haptic and the button sound.
    void HandleMarketingEventAndFeedbacks();

    PlayerWallet* IapWallet() const { return _iapWallet; }

    // The default look stretched over parent, live in the scene (the two-part button is made
    // for it): the card of the single form with the two-part button in its right half.
    static UpgradeItemDoubleCurrencyWidget* Create(Platform::RectTransform& parent);

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

    // The two-part button's height (canvas units) and where it starts across the card.
    static constexpr float DoubleCurrencyHeight = 96.f;
    static constexpr float DoubleCurrencyShare = 0.5f;

private:
    void RaiseDoubleClick(bool isRewarded, bool isGold);

    PlayerWallet* _iapWallet = nullptr;
    bool _softCurrencyMode = true;
    bool _twoPartBound = false;
};
