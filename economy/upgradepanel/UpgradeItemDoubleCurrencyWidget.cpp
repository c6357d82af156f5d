/*
 * Turns taps on the two-price card into reports for its owner, and lets that owner switch the card
 * between paying money and paying gold or watching an advertisement. Initialize binds the card's
 * own button and the two-part button; their handlers report through RaiseDoubleClick, which raises
 * this class's OnClick, and also call ReportTap. For an advertisement the report comes later, from
 * the callback given to ShowRewarded. The owner drives the face through SetActive,
 * SetRewardedActive, SetButtonMode and SetDisabledState; nothing here buys a level or compares
 * money with the price. Initialize must come first, since a tap without an item is not reported.
 */
#include "economy/upgradepanel/UpgradeItemDoubleCurrencyWidget.h"

#include <memory>

#include "core/game/GameManager.h"
#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "core/ui/kit/GenericExtendedButton.h"
#include "core/ui/kit/UiTheme.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Ads = KaltroGames::Marketing::Ads;
using KaltroGames::Marketing::MarketingManager;

// The item, the wallet, the events and the bound flags start at their defaults in the copy, so a
// clone binds its own two-part button when Initialize runs. The references still name the source's
// objects until OnCloned remaps them.
UpgradeItemDoubleCurrencyWidget::UpgradeItemDoubleCurrencyWidget(const UpgradeItemDoubleCurrencyWidget& other)
    : UpgradeItemWidget(other), deactiveImage(other.deactiveImage), doubleCurrencyLayout(other.doubleCurrencyLayout),
      currencyOrRewardedButton(other.currencyOrRewardedButton) {}

void UpgradeItemDoubleCurrencyWidget::OnCloned(const Platform::CloneContext& context) {
    UpgradeItemWidget::OnCloned(context);
    context.Remap(deactiveImage);
    context.Remap(doubleCurrencyLayout);
    context.Remap(currencyOrRewardedButton);
}

// May run again with another item: the own button's listeners are cleared and bound anew, while
// the two-part button is bound once behind _twoPartBound. Either way one tap gives one report, and
// the report reads _upgradeItem at the time of the tap, so it follows the latest item.
void UpgradeItemDoubleCurrencyWidget::Initialize(UpgradeItemBase& item) {
    InitializeVisuals(item);
    _iapWallet = GameManager::Instance != nullptr ? GameManager::Instance->GoldWallet : nullptr;
    if (auto* own = GetComponentInChildren<GenericExtendedButton>(true)) {
        // _button must name the button bound here, because the inherited SetActive and this
        // class's SetRewardedActive switch whatever _button refers to.
        _button = Platform::Ref<Platform::Button>(own);
        own->OnClick.Clear();
        own->OnClick.Subscribe(this, [this] { ButtonClicked(false, false); });
        // This is the flag the base Initialize tests before it subscribes the single form's
        // handler, which would raise the inherited OnClick.
        _tapBound = true;
    }
    if (CurrencyOrRewardedButton* twoPart = currencyOrRewardedButton.Get(); twoPart != nullptr && !_twoPartBound) {
        _twoPartBound = true;
        twoPart->Initialize();
        twoPart->OnCurrencyButtonClicked.Subscribe(
            this, [this](int price) { CurrencyOrRewardedButton_OnCurrencyButtonClicked(price); });
        twoPart->OnRewardedButtonClicked.Subscribe(this, [this] { CurrencyOrRewardedButton_OnRewardedButtonClicked(); });
    }
    SetActive(true);
    UpdateData();
}

void UpgradeItemDoubleCurrencyWidget::UpdateData() {
    UpgradeItemWidget::UpdateData();
    // The base's early return does not end this method, so the item is tested again before its
    // gold price is read.
    if (_upgradeItem == nullptr) return;
    if (CurrencyOrRewardedButton* twoPart = currencyOrRewardedButton.Get()) twoPart->SetCurrencyPrice(_upgradeItem->GoldPrice());
}

// Enabled and interactable are separate switches: this sets the first, SetActive the second. With
// money 50, price 80 and an advertisement ready, the owner makes the button interactable but this
// turns it off, so the purchase goes through the two-part button. The base version is not called,
// which leaves the price label to SetButtonMode.
void UpgradeItemDoubleCurrencyWidget::SetRewardedActive(bool on) {
    _rewardedActive = on;
    if (Platform::Button* own = Button()) own->SetEnabled(!on);
}

void UpgradeItemDoubleCurrencyWidget::SetDisabledState(bool disabled) {
    if (Platform::SceneObject* cover = deactiveImage.Get()) cover->SetActive(disabled);
}

void UpgradeItemDoubleCurrencyWidget::SetButtonMode(bool softCurrencyMode) {
    _softCurrencyMode = softCurrencyMode;
    if (Platform::Text* price = priceText.Get()) price->Object().SetActive(softCurrencyMode);
    if (Platform::SceneObject* layout = doubleCurrencyLayout.Get()) layout->SetActive(!softCurrencyMode);
}

void UpgradeItemDoubleCurrencyWidget::ButtonClicked(bool, bool) {
    RaiseDoubleClick(false, false);
    HandleMarketingEventAndFeedbacks();
}

void UpgradeItemDoubleCurrencyWidget::CurrencyOrRewardedButton_OnCurrencyButtonClicked(int) {
    // The gold is paid by the owner's purchase, once.
    RaiseDoubleClick(false, true);
    HandleMarketingEventAndFeedbacks();
}

// The card's own button goes non-interactable before the advertisement is asked for. A paid one
// leaves it so until the owner refreshes the card; an unpaid one, or no manager, makes it
// interactable again here. The tap's analytics and feedback do not depend on the outcome.
void UpgradeItemDoubleCurrencyWidget::CurrencyOrRewardedButton_OnRewardedButtonClicked() {
    SetActive(false);
    Ads::AdsManager* ads = MarketingManager::Ads();
    if (ads != nullptr) {
        std::weak_ptr<void> life = LifeToken();
        ads->ShowRewarded(Ads::RewardedAdCategory::Upgrade, Ads::RewardedAdSource::NormalLevel, Origin(),
                          [this, life](bool rewardEarned) {
                              // The callback can come after the widget is gone. The weak token is
                              // tested first because IsDestroyed can be called only while the
                              // object still exists; IsDestroyed then covers a widget already
                              // destroyed but not yet freed.
                              if (life.expired() || IsDestroyed()) return;
                              if (rewardEarned)
                                  RaiseDoubleClick(true, false);
                              else
                                  SetActive(true);
                          });
    } else {
        Platform::Log::Error("UpgradeItemDoubleCurrencyWidget: no advertisement manager; " + Origin() + " is not opened");
        SetActive(true);
    }
    HandleMarketingEventAndFeedbacks();
}

void UpgradeItemDoubleCurrencyWidget::RaiseDoubleClick(bool isRewarded, bool isGold) {
    if (IsDestroyed() || _upgradeItem == nullptr) return;
    OnClick.Raise(this, isRewarded, isGold);
}

void UpgradeItemDoubleCurrencyWidget::HandleMarketingEventAndFeedbacks() { ReportTap(); }

void UpgradeItemDoubleCurrencyWidget::OnDestroy() {
    // The base releases the own button's listener and the inherited events; the OnClick cleared
    // next is the one declared in this class.
    UpgradeItemWidget::OnDestroy();
    OnClick.Clear();
    if (CurrencyOrRewardedButton* twoPart = currencyOrRewardedButton.Get()) {
        twoPart->OnCurrencyButtonClicked.Unsubscribe(this);
        twoPart->OnRewardedButtonClicked.Unsubscribe(this);
    }
}

// Stacking sets the build order: the texts, then the button's grey cover, then the two-part
// button, then the owner's disabled cover on top.
UpgradeItemDoubleCurrencyWidget* UpgradeItemDoubleCurrencyWidget::Create(Platform::RectTransform& parent) {
    Platform::RectTransform& root = UiTheme::MakeRect(parent, "UpgradeItemDoubleCurrencyWidget");
    UiTheme::Stretch(root);
    GenericExtendedButton* button = UiTheme::MakeExtendedButton(root, "Button", "", UiTheme::Panel);
    Platform::RectTransform& card = Platform::RectTransform::Of(button->Object());
    UiTheme::Stretch(card);
    auto* widget = root.Object().AddComponent<UpgradeItemDoubleCurrencyWidget>();
    // The widget sits on the root and the button on a child, so the lookup in Button(), which
    // searches the widget's own object, would not find it.
    widget->_button = Platform::Ref<Platform::Button>(button);
    BuildCard(card, *widget);

    // The button's grey cover over the card's content, under the two-part button (which stays
    // usable while the card's own button is not).
    if (Platform::Image* buttonCover = button->DeactiveImage.Get()) buttonCover->GetTransform().SetAsLastSibling();

    // The two-part button in the card's right part, off in money mode; the texts keep left of it.
    for (Platform::Text* label : {widget->titleText.Get(), widget->levelText.Get(), widget->priceText.Get()}) {
        Platform::RectTransform& row = *label->Object().Parent()->GetComponent<Platform::RectTransform>();
        // BuildCard ran the rows across the whole card; they now end half a spacing before its
        // middle, and their left edge and height stay as they were.
        row.SetAnchorMax({DoubleCurrencyShare, 1.f});
        row.SetOffsetMax({-UiTheme::Spacing * 0.5f, row.OffsetMax().y});
    }
    Platform::RectTransform& layout = UiTheme::MakeRect(card, "DoubleCurrencyLayout");
    layout.SetAnchors({DoubleCurrencyShare, 0.5f}, {1.f, 0.5f});
    layout.SetPivot({0.5f, 0.5f});
    // The anchors lie on the card's centre line, so a height of 96 becomes 48 units below it and
    // 48 above.
    layout.SetOffsetMin({UiTheme::Spacing * 0.5f, -DoubleCurrencyHeight * 0.5f});
    layout.SetOffsetMax({-UiTheme::Spacing, DoubleCurrencyHeight * 0.5f});
    CurrencyOrRewardedButton* twoPart = CurrencyOrRewardedButton::Create(layout);
    widget->currencyOrRewardedButton = Platform::Ref<CurrencyOrRewardedButton>(twoPart);
    widget->doubleCurrencyLayout = Platform::Ref<Platform::SceneObject>(&layout.Object());
    // Off at the start to agree with _softCurrencyMode, which begins true.
    layout.Object().SetActive(false);

    // The owner's disabled cover over everything.
    Platform::Image* cover = UiTheme::MakePanel(card, "DeactiveImage", UiTheme::DisabledOverlay, UiTheme::RadiusMedium);
    cover->RaycastTarget = false;
    cover->Object().SetActive(false);
    widget->deactiveImage = Platform::Ref<Platform::SceneObject>(&cover->Object());
    return widget;
}
