/*
 * Shows one upgrade item on a card and reports taps on it, leaving the purchase to whoever
 * listens. The card is built as a template by CreateTemplate, cloned, and then given its item by
 * Initialize, which also binds the tap. A tap goes through ButtonClicked to RaiseClick, directly
 * for money or after a paid advertisement when _rewardedActive is set. RaiseClick feeds two
 * events, one for listeners that know this class and one for users of IUpgradeItemWidget. The card
 * never looks at the player's money, so the owner must refresh its face after Initialize and
 * whenever the money changes.
 */
#include "economy/upgradepanel/UpgradeItemWidget.h"

#include <memory>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/ui/kit/GenericExtendedButton.h"
#include "core/ui/kit/UiTheme.h"
#include "economy/upgradepanel/UpgradeIconArt.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/log/Log.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/numbers/TextFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Ads = KaltroGames::Marketing::Ads;
using KaltroGames::Marketing::MarketingManager;

namespace {

// The margin left of the icon plate and right of the text column.
constexpr float Inset = 14.f;
// The text column starts after the margin and the plate, 14 + 96 = 110 units, plus one spacing.
constexpr float TextLeft = Inset + UpgradeItemWidget::IconPlateSize + UiTheme::Spacing;

// A strip of the card's text column: from the top edge down by top, height high.
Platform::RectTransform& TextRow(Platform::RectTransform& card, const char* name, float top, float height) {
    // Offsets count down from the card's top edge, hence the minus signs: top 52 and height 28
    // give a strip from -52 to -80.
    Platform::RectTransform& row = UiTheme::MakeRect(card, name);
    row.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    row.SetPivot({0.5f, 1.f});
    row.SetOffsetMin({TextLeft, -top - height});
    row.SetOffsetMax({-Inset, -top});
    return row;
}

} // namespace

// _tapBound, _rewardedActive, the item and both events are left at their defaults, so a clone
// starts without an item or listeners and binds its own tap in Initialize.
UpgradeItemWidget::UpgradeItemWidget(const UpgradeItemWidget& other)
    : Component(other), IUpgradeItemWidget(), titleText(other.titleText), levelText(other.levelText),
      priceText(other.priceText), iconImage(other.iconImage), background(other.background),
      rewardedIcon(other.rewardedIcon), useEmbeddedVisuals(other.useEmbeddedVisuals), _button(other._button) {}

// Points the copied references at the clone's own parts. A reference left out here would keep
// naming the template's object, and the clone would then write its text or bind its tap there. A
// new reference field needs a line here and one in the copy constructor.
void UpgradeItemWidget::OnCloned(const Platform::CloneContext& context) {
    context.Remap(titleText);
    context.Remap(levelText);
    context.Remap(priceText);
    context.Remap(iconImage);
    context.Remap(background);
    context.Remap(rewardedIcon);
    context.Remap(_button);
}

Platform::Button* UpgradeItemWidget::Button() {
    if (_button.Get() == nullptr) _button = Platform::Ref<Platform::Button>(GetComponent<Platform::Button>());
    return _button.Get();
}

// Keeps the item's address, not a copy, so the item must outlive its use by the card. The title is
// set even with embedded visuals; the icon and the plate are then left alone.
void UpgradeItemWidget::InitializeVisuals(UpgradeItemBase& item) {
    _upgradeItem = &item;
    if (Platform::Text* title = titleText.Get()) title->SetText(item.Name());
    if (useEmbeddedVisuals) return;
    // One colour serves both the plate and the drawing, because parts of the icon are painted in
    // the plate's colour and would show as patches on another one.
    const Platform::Color plate = UpgradeIconArt::PlateColor(item.GetBackgroundSprite(), item.GetIconSprite());
    if (Platform::Image* image = background.Get()) image->SetColor(plate);
    if (Platform::RectTransform* icon = iconImage.Get()) UpgradeIconArt::Draw(*icon, item.GetIconSprite(), plate);
}

void UpgradeItemWidget::Initialize(UpgradeItemBase& item) {
    InitializeVisuals(item);
    // A second Initialize must not subscribe again, or one tap would be reported twice. The
    // handler reads _upgradeItem when it is tapped, so a new item needs no new binding.
    if (Platform::Button* button = Button(); button != nullptr && !_tapBound) {
        _tapBound = true;
        button->OnClick.Subscribe(this, [this] { ButtonClicked(); });
    }
    // The card starts interactable whatever the player can pay; the owner's next refresh corrects
    // that.
    SetActive(true);
    UpdateData();
}

void UpgradeItemWidget::UpdateData() {
    if (_upgradeItem == nullptr) return;
    if (Platform::Text* level = levelText.Get())
        level->SetText(Platform::TextFormat::Format("Level {0}", _upgradeItem->Level()));
    if (Platform::Text* price = priceText.Get()) price->SetText(_upgradeItem->PriceText());
}

void UpgradeItemWidget::SetRewardedActive(bool on) {
    _rewardedActive = on;
    if (Platform::Text* price = priceText.Get()) price->Object().SetActive(!on);
    if (Platform::SceneObject* icon = rewardedIcon.Get()) icon->SetActive(on);
}

void UpgradeItemWidget::SetActive(bool active) {
    if (Platform::Button* button = Button()) button->SetInteractable(active);
}

// Names this card both to the advertisement request and to the analytics, so the two carry the
// same text for one item.
std::string UpgradeItemWidget::Origin() const {
    return _upgradeItem != nullptr ? OriginPrefix + std::string(_upgradeItem->Key()) : std::string();
}

void UpgradeItemWidget::ButtonClicked() {
    if (_upgradeItem == nullptr) return;
    if (_rewardedActive) {
        // Blocks a second tap while the advertisement is on its way. Nothing in this method lifts
        // the block, not even when there is no advertisement manager.
        SetActive(false);
        Ads::AdsManager* ads = MarketingManager::Ads();
        if (ads != nullptr) {
            std::weak_ptr<void> life = LifeToken();
            ads->ShowRewarded(Ads::RewardedAdCategory::Upgrade, Ads::RewardedAdSource::NormalLevel, Origin(),
                              [this, life](bool rewardEarned) {
                                  // The lambda holds a bare this and only a weak token, so it does
                                  // not keep the widget alive and must test the token before
                                  // touching it. RaiseClick makes the further test for a destroyed
                                  // widget.
                                  if (rewardEarned && !life.expired()) RaiseClick(true);
                              });
        } else {
            Platform::Log::Error("UpgradeItemWidget: no advertisement manager; " + Origin() + " is not opened");
        }
    } else {
        // Reported without comparing money and price; the owner's purchase decides and may refuse.
        RaiseClick(false);
    }
    ReportTap();
}

void UpgradeItemWidget::RaiseClick(bool rewarded) {
    if (IsDestroyed()) return;
    OnClick.Raise(this, rewarded);
    _upgradeClicked.Raise(this, rewarded);
}

void UpgradeItemWidget::ReportTap() const {
    // Without analytics the haptic and the sound still play.
    if (auto* analytics = MarketingManager::Analytics()) analytics->ButtonTapped(Origin());
    GameManager::DoHaptic(Platform::HapticPreset::MediumImpact, true);
    GameManager::PlaySound(GameConfigs::Current().buttonSound, true);
}

// Without an item the price reads 0, which therefore does not by itself mean a free level.
int UpgradeItemWidget::ItemPrice() { return _upgradeItem != nullptr ? _upgradeItem->Price() : 0; }

bool UpgradeItemWidget::ItemRewardedOpen() { return _upgradeItem != nullptr && _upgradeItem->RewardedOpen(); }

void UpgradeItemWidget::SetWidgetVisible(bool visible) { Object().SetActive(visible); }

void UpgradeItemWidget::OnDestroy() {
    OnClick.Clear();
    _upgradeClicked.Clear();
    // Takes the reference as it is instead of calling Button(), which could start a lookup during
    // teardown. The listener holds this, so it must not stay on a button that outlives the widget.
    if (Platform::Button* button = _button.Get()) button->OnClick.Unsubscribe(this);
}

// Fills in the widget's references as it creates the parts, but not _button, which the caller sets
// because it made the button.
void UpgradeItemWidget::BuildCard(Platform::RectTransform& card, UpgradeItemWidget& widget) {
    // The icon on its round plate at the left.
    Platform::RectTransform& plateRect = UiTheme::MakeRect(card, "IconPlate");
    UiTheme::AnchorAt(plateRect, {0.f, 0.5f}, {IconPlateSize, IconPlateSize}, {Inset, 0.f});
    Platform::Image* plate = UiTheme::MakeImage(plateRect, "Background", Platform::Sprites::Circle(128), UiTheme::PanelLight);
    UiTheme::Stretch(plate->GetRectTransform());
    widget.background = Platform::Ref<Platform::Image>(plate);
    Platform::RectTransform& icon = UiTheme::MakeRect(plateRect, "Icon");
    UiTheme::Stretch(icon, 12.f);
    widget.iconImage = Platform::Ref<Platform::RectTransform>(&icon);

    // Title, level and price in a column beside it.
    Platform::RectTransform& titleRow = TextRow(card, "Title", 10.f, 42.f);
    widget.titleText = UiTheme::MakeLineLabel(titleRow, "TitleText", "", UiTheme::FontSmall, UiTheme::TextLight,
                                              Platform::HorizontalAlignment::Left);
    Platform::RectTransform& levelRow = TextRow(card, "Level", 52.f, 28.f);
    widget.levelText = UiTheme::MakeLineLabel(levelRow, "LevelText", "Level 1", UiTheme::FontTiny, UiTheme::TextMuted,
                                              Platform::HorizontalAlignment::Left);
    Platform::RectTransform& priceRow = TextRow(card, "Price", 80.f, 36.f);
    Platform::Text* price = UiTheme::MakeLineLabel(priceRow, "PriceText", "", UiTheme::FontSmall, UiTheme::Money,
                                                   Platform::HorizontalAlignment::Left);
    price->SetRichText(true);
    widget.priceText = Platform::Ref<Platform::Text>(price);

    // The advertisement mark in the price's place.
    Platform::Image* badge = UiTheme::MakePanel(priceRow, "RewardedIcon", UiTheme::ButtonRewarded, UiTheme::RadiusSmall);
    Platform::RectTransform& badgeRect = badge->GetRectTransform();
    // As high as the 36-unit price row and a child of it, so the mark moves with the row.
    // SetRewardedActive hides the price label itself and not the row, or the mark would vanish
    // too.
    UiTheme::AnchorAt(badgeRect, {0.f, 0.5f}, {96.f, 36.f});
    badge->RaycastTarget = false;
    UiTheme::MakeLineLabel(badgeRect, "Label", "AD", UiTheme::FontTiny);
    badge->Object().SetActive(false);
    widget.rewardedIcon = Platform::Ref<Platform::SceneObject>(&badge->Object());
}

Platform::SceneObject* UpgradeItemWidget::CreateTemplate(const std::string& name) {
    Platform::SceneObject* root = Platform::Scene::CreateTemplate(name);
    Platform::RectTransform& rect = Platform::RectTransform::Of(*root);
    UiTheme::AnchorCenter(rect, {320.f, CardHeight});
    auto* layout = root->AddComponent<Platform::LayoutElement>();
    // Preferred and minimum height are equal, so a layout group that controls its children's
    // height keeps the card at 124 units.
    layout->SetPreferredHeight(CardHeight);
    layout->SetMinHeight(CardHeight);

    GenericExtendedButton* button = UiTheme::MakeExtendedButton(rect, "Button", "", UiTheme::Panel);
    Platform::RectTransform& card = Platform::RectTransform::Of(button->Object());
    UiTheme::Stretch(card);
    auto* widget = root->AddComponent<UpgradeItemWidget>();
    widget->_button = Platform::Ref<Platform::Button>(button);
    BuildCard(card, *widget);
    // The grey cover of a card that cannot be bought lies over its content.
    if (Platform::Image* cover = button->DeactiveImage.Get()) cover->GetTransform().SetAsLastSibling();
    return root;
}
