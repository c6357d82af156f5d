/*
 * Shows one perk in a card over a backdrop and buys its next level. Create builds the hidden
 * layout, OnInitialize finds the manager and subscribes to the wallet and buttons, and Prepare
 * picks the perk before the panel is shown. UpdateData then refills the card after Prepare, a
 * wallet change or a successful upgrade. The perk and the wallet are raw pointers reached through
 * the manager, so the manager's life token guards the use of both.
 */
#include "economy/vaultpanel/VaultItemPopup.h"

#include <string>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/GenericExtendedButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgradepanel/UpgradeIconArt.h"
#include "economy/vault/VaultItemBase.h"
#include "economy/vault/VaultManager.h"
#include "economy/vaultpanel/FullScreenPanelLayout.h"
#include "economy/vaultpanel/VaultLayout.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/log/Log.h"
#include "platform/numbers/TextFormat.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

constexpr Vector2 CardSize{920.f, 1060.f};
constexpr float CloseSize = 100.f;
constexpr float TitleTop = 34.f;
constexpr float TitleHeight = 100.f;
constexpr float PlateSize = 220.f;
constexpr float PlateTop = 150.f;
// The card is stacked from the top down, each start derived from the block above: the level line
// begins at 150 + 220 + 14 = 384, the description at 384 + 56 + 8 = 448 and the upgrade area at
// 448 + 150 + 24 = 622. Changing one height moves everything below it except the button, which
// hangs from the bottom edge.
constexpr float LevelTop = PlateTop + PlateSize + 14.f;
constexpr float LevelHeight = 56.f;
constexpr float DescriptionTop = LevelTop + LevelHeight + 8.f;
constexpr float DescriptionHeight = 150.f;
constexpr float UpgradeTop = DescriptionTop + DescriptionHeight + 24.f;
constexpr float UpgradeTitleHeight = 56.f;
constexpr float ValuesHeight = 120.f;
constexpr float UpgradeAreaHeight = UpgradeTitleHeight + UiTheme::Spacing + ValuesHeight;
// On a card 1060 high the button's top lies at 1060 - 40 - 150 = 870. The upgrade area ends at 798
// plus UiTheme::Spacing, so taller blocks above soon run into the button.
constexpr Vector2 UpgradeButtonSize{560.f, 150.f};
constexpr float ButtonBottom = 40.f;
constexpr float ValueBoxWidth = 330.f;

void Feedback() {
    GameManager::DoHaptic(HapticPreset::MediumImpact, true);
    GameManager::PlaySound(GameConfigs::Current().buttonSound, true);
}

// A rounded box holding one value text.
Text* ValueBox(RectTransform& row, const char* name, float x, const Color& textColor) {
    RectTransform& box = UiTheme::MakeRect(row, name);
    UiTheme::AnchorAt(box, {0.5f, 0.5f}, {ValueBoxWidth, ValuesHeight}, {x, 0.f});
    UiTheme::MakePanel(box, "Background", UiTheme::Panel, UiTheme::RadiusMedium)->RaycastTarget = false;
    RectTransform& label = UiTheme::MakeRect(box, "Label");
    UiTheme::Stretch(label, 14.f);
    return UiTheme::MakeLineLabel(label, "Text", "", UiTheme::FontLarge, textColor);
}

} // namespace

// Copies the references and the manager source but not the manager, its life token, the current
// perk or the subscribed wallet: a clone has to obtain those through its own OnInitialize. A new
// reference field must be added here and in OnCloned.
VaultItemPopup::VaultItemPopup(const VaultItemPopup& other)
    : UIPanel(other), titleText(other.titleText), closeButton(other.closeButton), iconImage(other.iconImage),
      iconPlate(other.iconPlate), levelText(other.levelText), descriptionText(other.descriptionText),
      upgradeArea(other.upgradeArea), upgradeTitleText(other.upgradeTitleText), preValueText(other.preValueText),
      postValueText(other.postValueText), upgradeButton(other.upgradeButton), priceText(other.priceText),
      maxLevelInfoText(other.maxLevelInfoText), vaultManagerSource(other.vaultManagerSource) {}

// The copied references still point at the original's children. Remapping turns them to the
// clone's counterparts; without it the clone would write its texts into the original card.
void VaultItemPopup::OnCloned(const CloneContext& context) {
    context.Remap(titleText);
    context.Remap(closeButton);
    context.Remap(iconImage);
    context.Remap(iconPlate);
    context.Remap(levelText);
    context.Remap(descriptionText);
    context.Remap(upgradeArea);
    context.Remap(upgradeTitleText);
    context.Remap(preValueText);
    context.Remap(postValueText);
    context.Remap(upgradeButton);
    context.Remap(priceText);
    context.Remap(maxLevelInfoText);
}

// The raw pointer is given out only while the token is alive, so a destroyed manager reads as
// none.
VaultManager* VaultItemPopup::Manager() const { return _vaultLife.expired() ? nullptr : _vault; }

// The manager owns the perks, so the perk pointer is good for no longer than the manager is.
VaultItemBase* VaultItemPopup::CurrentVaultItem() const { return Manager() != nullptr ? _currentVaultItem : nullptr; }

PlayerWallet* VaultItemPopup::Wallet() const {
    const VaultManager* vault = Manager();
    return vault != nullptr ? vault->UsedPlayerWallet() : nullptr;
}

void VaultItemPopup::OnInitialize() {
    // Asked once, here: a manager created later is not picked up by this popup.
    _vault = vaultManagerSource ? vaultManagerSource() : nullptr;
    // An empty token counts as expired, so having no manager and having lost it look the same to
    // Manager().
    _vaultLife = _vault != nullptr ? _vault->LifeToken() : std::weak_ptr<void>();
    if (_vault == nullptr) Log::Error("VaultItemPopup: no vault manager; perks cannot be upgraded");
    if (PlayerWallet* wallet = Wallet()) {
        // Remembered separately because Unsubscribe needs the very wallet that was subscribed to.
        _subscribedWallet = wallet;
        // The wallet may outlive both the vault and this panel: the handler checks this panel's life.
        std::weak_ptr<void> life = LifeToken();
        wallet->OnCurrencyChanged.Subscribe(
            this, [this, life](int32_t, int32_t, const std::string&, std::optional<Vector2>, std::optional<Vector2>) {
                if (life.expired()) return;
                // A change in gold can make the upgrade affordable or not, so the shown perk is
                // refreshed. With the popup hidden there is no current perk and nothing happens.
                if (VaultItemBase* item = CurrentVaultItem()) UpdateData(item);
            });
    }
    if (Button* close = closeButton.Get()) close->OnClick.Subscribe(this, [this] { CloseButtonClicked(); });
    if (Button* upgrade = upgradeButton.Get()) upgrade->OnClick.Subscribe(this, [this] { UpgradeButtonClicked(); });
}

// Call this before each showing, since hiding forgets the perk. Null leaves the previous texts
// standing but clears the current perk, so an upgrade tap does nothing.
void VaultItemPopup::Prepare(VaultItemBase* vaultItem) {
    _currentVaultItem = vaultItem;
    UpdateData(vaultItem);
}

// Each reference is checked on its own, so a card lacking some of its parts still fills the
// others.
void VaultItemPopup::UpdateData(VaultItemBase* vaultItem) {
    if (vaultItem == nullptr) return;
    if (Text* title = titleText.Get()) title->SetText(vaultItem->Name());
    // One colour serves both the plate and the icon drawing, so the two match.
    const Color plate = UpgradeIconArt::PlateColor(vaultItem->Background(), vaultItem->Icon());
    if (Image* image = iconPlate.Get()) image->SetColor(plate);
    if (RectTransform* icon = iconImage.Get()) UpgradeIconArt::Draw(*icon, vaultItem->Icon(), plate);
    if (Text* level = levelText.Get()) level->SetText(TextFormat::Format("Level {0}", vaultItem->Level()));
    if (Text* description = descriptionText.Get()) description->SetText(vaultItem->GetDescriptionText());
    if (Text* upgradeTitle = upgradeTitleText.Get()) upgradeTitle->SetText(vaultItem->GetUpgradeTitle());
    if (Text* pre = preValueText.Get()) pre->SetText(vaultItem->GetPreValueText());
    if (Text* post = postValueText.Get()) post->SetText(vaultItem->GetPostValueText());
    if (Text* price = priceText.Get()) price->SetText(vaultItem->PriceText());
    const PlayerWallet* wallet = Wallet();
    // Without a wallet the button stays disabled, whatever the price.
    if (Button* upgrade = upgradeButton.Get())
        upgrade->SetInteractable(wallet != nullptr && wallet->IsFundsEnough(vaultItem->Price()));
    // At the maximum level the value comparison and the button give way to the maximum level
    // notice. All three are set on each refresh, so a card reused for a lower perk switches back.
    const bool maxLevel = vaultItem->MaxLevelReached();
    if (SceneObject* area = upgradeArea.Get()) area->SetActive(!maxLevel);
    if (Button* upgrade = upgradeButton.Get()) upgrade->Object().SetActive(!maxLevel);
    if (SceneObject* info = maxLevelInfoText.Get()) info->SetActive(maxLevel);
}

void VaultItemPopup::OnShowPanel() { UIPanel::OnShowPanel(); }

void VaultItemPopup::OnHidePanel() {
    UIPanel::OnHidePanel();
    // From here on wallet changes and late taps find no perk.
    _currentVaultItem = nullptr;
}

void VaultItemPopup::UpgradeButtonClicked() {
    VaultManager* vault = Manager();
    VaultItemBase* item = CurrentVaultItem();
    // A tap that arrives with no perk shown (the popup closing under the finger) buys nothing.
    if (vault == nullptr || item == nullptr) return;
    // A refresh set off by the wallet during the payment runs before the level is raised and would
    // still show the old level and price. This one shows the new ones.
    if (vault->TryUpgradeVaultItem(item)) UpdateData(item);
    // Given for a refused purchase too, so the tap is felt either way.
    Feedback();
}

void VaultItemPopup::CloseButtonClicked() {
    HidePanel();
    Feedback();
}

// The wallet is a raw pointer, so it is touched only while the manager that supplied it lives. If
// the manager is gone, the handler's own life check keeps a surviving wallet from reaching this
// popup. Clearing the pointer makes a second call harmless.
void VaultItemPopup::Unsubscribe() {
    if (_subscribedWallet != nullptr && !_vaultLife.expired()) _subscribedWallet->OnCurrencyChanged.Unsubscribe(this);
    _subscribedWallet = nullptr;
}

void VaultItemPopup::OnDestroy() {
    Unsubscribe();
    if (Button* close = closeButton.Get()) close->OnClick.Unsubscribe(this);
    if (Button* upgrade = upgradeButton.Get()) upgrade->OnClick.Unsubscribe(this);
}

// Siblings are drawn in the order they are made, so the backdrop comes first, then the shadow,
// then the card. The texts are mostly left empty here because UpdateData fills them.
VaultItemPopup* VaultItemPopup::Create(RectTransform& parent) {
    RectTransform& root = UiTheme::MakeRect(parent, "VaultItemPopup");
    UiTheme::Stretch(root);
    root.Object().AddComponent<Platform::CanvasGroup>();
    auto* popup = root.Object().AddComponent<VaultItemPopup>();
    // Covers the whole root and takes raycasts, so taps beside the card do not reach the screen
    // below.
    UiTheme::MakePanel(root, "Backdrop", UiTheme::Overlay, 0.f)->RaycastTarget = true;

    RectTransform& shadow = UiTheme::MakeRect(root, "CardShadow");
    // Same size as the card but 12 lower, so that a strip of it shows under the card's bottom
    // edge.
    UiTheme::AnchorCenter(shadow, CardSize, {0.f, -12.f});
    UiTheme::MakePanel(shadow, "Shadow", Color(0.f, 0.f, 0.f, 0.35f), UiTheme::RadiusLarge)->RaycastTarget = false;
    RectTransform& card = UiTheme::MakeRect(root, "Card");
    UiTheme::AnchorCenter(card, CardSize);
    UiTheme::MakePanel(card, "Background", UiTheme::PanelDark, UiTheme::RadiusLarge)->RaycastTarget = true;

    RectTransform& title = UiTheme::MakeRect(card, "Title");
    UiTheme::AnchorTop(title, TitleHeight, TitleTop, CloseSize + 2.f * UiTheme::Padding);
    popup->titleText = UiTheme::MakeLineLabel(title, "TitleText", "", UiTheme::FontTitle, UiTheme::Gold);

    GenericButton* close = UiTheme::MakeButton(card, "CloseButton", "X", UiTheme::ButtonDanger, UiTheme::FontButton);
    VaultLayout::PlaceButton(RectTransform::Of(close->Object()), {1.f, 1.f}, {CloseSize, CloseSize},
                      {-UiTheme::Padding, -UiTheme::Padding});
    popup->closeButton = close;

    RectTransform& plateRect = UiTheme::MakeRect(card, "IconPlate");
    UiTheme::AnchorAt(plateRect, {0.5f, 1.f}, {PlateSize, PlateSize}, {0.f, -PlateTop});
    Image* plate = UiTheme::MakeImage(plateRect, "Background", Sprites::Circle(256), UiTheme::PanelLight);
    UiTheme::Stretch(plate->GetRectTransform());
    popup->iconPlate = plate;
    RectTransform& icon = UiTheme::MakeRect(plateRect, "Icon");
    // An inset of 30 on each side leaves the icon 220 - 60 = 160 square within the round plate.
    UiTheme::Stretch(icon, 30.f);
    popup->iconImage = &icon;

    RectTransform& level = UiTheme::MakeRect(card, "Level");
    UiTheme::AnchorTop(level, LevelHeight, LevelTop, UiTheme::Padding * 2.f);
    popup->levelText = UiTheme::MakeLineLabel(level, "LevelText", "Level 1", UiTheme::FontBody, UiTheme::Gold);

    RectTransform& description = UiTheme::MakeRect(card, "Description");
    UiTheme::AnchorTop(description, DescriptionHeight, DescriptionTop, UiTheme::Padding * 3.f);
    Text* descriptionLabel = UiTheme::MakeLabel(description, "DescriptionText", "", UiTheme::FontBody, UiTheme::TextLight);
    // Regular weight, so the perk's bold marks stand out; its value is marked up as rich text.
    descriptionLabel->SetBold(false);
    descriptionLabel->SetRichText(true);
    descriptionLabel->SetWordWrap(true);
    popup->descriptionText = descriptionLabel;

    // The next level: its title, then the value now and after it with an arrow between.
    RectTransform& area = UiTheme::MakeRect(card, "UpgradeArea");
    UiTheme::AnchorTop(area, UpgradeAreaHeight, UpgradeTop, UiTheme::Padding * 2.f);
    RectTransform& upgradeTitle = UiTheme::MakeRect(area, "UpgradeTitle");
    UiTheme::AnchorTop(upgradeTitle, UpgradeTitleHeight, 0.f);
    popup->upgradeTitleText =
        UiTheme::MakeLineLabel(upgradeTitle, "UpgradeTitleText", "", UiTheme::FontBody, UiTheme::TextMuted);
    RectTransform& values = UiTheme::MakeRect(area, "Values");
    UiTheme::AnchorTop(values, ValuesHeight, UpgradeTitleHeight + UiTheme::Spacing);
    // 330 / 2 + 60 = 225, so the boxes' inner edges lie 60 from the middle. The gap of 120 holds
    // the arrow's 100 with 10 to spare on each side, and the pair spans 780 of the card's 920.
    constexpr float BoxOffset = ValueBoxWidth * 0.5f + 60.f;
    popup->preValueText = ValueBox(values, "PreValue", -BoxOffset, UiTheme::TextLight);
    popup->postValueText = ValueBox(values, "PostValue", BoxOffset, UiTheme::Money);
    RectTransform& arrow = UiTheme::MakeRect(values, "Arrow");
    UiTheme::AnchorCenter(arrow, {100.f, ValuesHeight});
    UiTheme::MakeLineLabel(arrow, "Text", ">", UiTheme::FontTitle, UiTheme::Money);
    // The object is kept rather than a text, so one SetActive hides the title, both values and the
    // arrow together.
    popup->upgradeArea = &area.Object();

    GenericExtendedButton* upgrade =
        UiTheme::MakeExtendedButton(card, "UpgradeButton", "", UiTheme::ButtonPrimary, UiTheme::FontButton);
    RectTransform& upgradeRect = RectTransform::Of(upgrade->Object());
    VaultLayout::PlaceButton(upgradeRect, {0.5f, 0.f}, UpgradeButtonSize, {0.f, ButtonBottom});
    RectTransform& upgradeLabel = UiTheme::MakeRect(upgradeRect, "UpgradeLabel");
    // The label takes 12 to 78 of the button's height of 150. The price row, 58 high and 14 above
    // the bottom, takes 78 to 136, so the two rows meet exactly and neither can grow without
    // overlapping the other.
    UiTheme::AnchorTop(upgradeLabel, 66.f, 12.f, UiTheme::Padding);
    UiTheme::MakeLineLabel(upgradeLabel, "Text", "UPGRADE", UiTheme::FontButton, UiTheme::TextLight);
    RectTransform& priceRow = UiTheme::MakeRect(upgradeRect, "Price");
    UiTheme::AnchorBottom(priceRow, 58.f, 14.f, UiTheme::Padding);
    Text* price = UiTheme::MakeLineLabel(priceRow, "PriceText", "", UiTheme::FontBody, UiTheme::TextDark);
    price->SetRichText(true);
    popup->priceText = price;
    // The grey cover of a button the gold does not cover lies over its labels.
    if (Image* cover = upgrade->DeactiveImage.Get()) cover->GetTransform().SetAsLastSibling();
    popup->upgradeButton = upgrade;

    RectTransform& maxRect = UiTheme::MakeRect(card, "MaxLevelInfo");
    // From 622 + 90 = 712 to 862, inside the space the upgrade area and button leave free when
    // they are hidden.
    UiTheme::AnchorTop(maxRect, 150.f, UpgradeTop + 90.f, UiTheme::Padding * 2.f);
    UiTheme::MakeLineLabel(maxRect, "MaxLevelInfoText", MaxLevelText, UiTheme::FontLarge, UiTheme::Gold);
    popup->maxLevelInfoText = &maxRect.Object();
    // Hidden until UpdateData finds a perk at its maximum level.
    maxRect.Object().SetActive(false);

    // Done last, through the canvas group added to the root above; the popup object itself stays
    // active.
    FullScreenPanelLayout::StartHidden(popup->CanvasGroup());
    return popup;
}
