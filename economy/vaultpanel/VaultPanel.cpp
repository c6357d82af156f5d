/*
 * Shows the vault's perks as a scrolling grid of cards with the gold, an unlock button and a
 * detail popup, and decides when the vault first becomes available. Create builds the object tree;
 * OnInitialize then takes the manager from vaultManagerSource, which must be set by that time,
 * subscribes to the wallet and makes the cards. Unlocking is left to the manager, and
 * UpdateUnlockNewButtonState reads the outcome back. Gold changes arrive through the wallet's
 * event whether or not the panel is shown, and can set the stored flag that CanShowVaultPanel
 * reads.
 */
#include "economy/vaultpanel/VaultPanel.h"

#include <string>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/game/GameManager.h"
#include "core/ui/kit/CenteredGridLayoutGroup.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/vault/VaultItemBase.h"
#include "economy/vault/VaultManager.h"
#include "economy/vaultpanel/FullScreenPanelLayout.h"
#include "economy/vaultpanel/VaultItemPopup.h"
#include "economy/vaultpanel/VaultItemWidget.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/log/Log.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

constexpr float TitleTop = FullScreenPanelLayout::TitleTop;
constexpr float TitleHeight = FullScreenPanelLayout::TitleHeight;
// The header stacks downwards: the subtitle starts 84 + 14 = 98 below GoldTop and the grid another
// 52 + 20 = 72 below that, 170 in all. At the bottom the unlock area takes 24 + 250 = 274 units,
// and the viewport's lower edge is set above it so that the cards do not scroll behind the button.
constexpr float GoldTop = TitleTop + TitleHeight + 8.f;
constexpr Vector2 GoldSize{340.f, 84.f};
constexpr float SubtitleTop = GoldTop + GoldSize.y + 14.f;
constexpr float SubtitleHeight = 52.f;
constexpr float GridTop = SubtitleTop + SubtitleHeight + 20.f;
constexpr float UnlockAreaHeight = 250.f;
constexpr float UnlockAreaBottom = 24.f;
constexpr Vector2 UnlockButtonSize{600.f, 180.f};
constexpr float GridSpacing = 30.f;
constexpr int GridColumns = 3;

void Feedback() {
    GameManager::DoHaptic(HapticPreset::MediumImpact, true);
    GameManager::PlaySound(GameConfigs::Current().buttonSound, true);
}

} // namespace

// Copies what the builder set. The manager, its token, the subscribed wallet and the card list are
// left at their defaults, because a clone gets them from its own OnInitialize; a copied
// _subscribedWallet would claim a subscription the clone does not have.
VaultPanel::VaultPanel(const VaultPanel& other)
    : UIPanel(other), closeButton(other.closeButton), unlockNewButton(other.unlockNewButton),
      unlockButtonContainer(other.unlockButtonContainer), unlockInfoContainer(other.unlockInfoContainer),
      unlockNewButtonText(other.unlockNewButtonText), goldAmountText(other.goldAmountText),
      itemsContainer(other.itemsContainer), vaultItemWidgetTemplate(other.vaultItemWidgetTemplate),
      itemPopup(other.itemPopup), vaultManagerSource(other.vaultManagerSource) {}

// vaultItemWidgetTemplate is left out on purpose: the template is not part of the panel's tree, so
// a clone goes on using the same one.
void VaultPanel::OnCloned(const CloneContext& context) {
    context.Remap(closeButton);
    context.Remap(unlockNewButton);
    context.Remap(unlockButtonContainer);
    context.Remap(unlockInfoContainer);
    context.Remap(unlockNewButtonText);
    context.Remap(goldAmountText);
    context.Remap(itemsContainer);
    context.Remap(itemPopup);
}

bool VaultPanel::CanShowVaultPanel() { return SettingsStore::GetInt(PlayerPrefKeys::CanShowVaultPanel, 0) == 1; }

void VaultPanel::SetCanShowVaultPanel(bool canShow) {
    SettingsStore::SetInt(PlayerPrefKeys::CanShowVaultPanel, canShow ? 1 : 0);
}

VaultManager* VaultPanel::Manager() const { return _vaultLife.expired() ? nullptr : _vault; }

// Reached through the manager, so there is no wallet either once the vault is gone, even if the
// wallet itself still lives.
PlayerWallet* VaultPanel::Wallet() const {
    const VaultManager* vault = Manager();
    return vault != nullptr ? vault->UsedPlayerWallet() : nullptr;
}

// --- Initialisation ----------------------------------------------------------------------------------

void VaultPanel::OnInitialize() {
    // 1. The vault and its wallet.
    _vault = vaultManagerSource ? vaultManagerSource() : nullptr;
    // Manager() tests this token before it hands out _vault, so the two must be set together.
    _vaultLife = _vault != nullptr ? _vault->LifeToken() : std::weak_ptr<void>();
    if (_vault == nullptr) Log::Error("VaultPanel: no vault manager; the vault stays empty");
    if (PlayerWallet* wallet = Wallet()) {
        // Remembered separately because OnDestroy has to unsubscribe from the wallet that was
        // subscribed to, not from whichever one the vault uses by then.
        _subscribedWallet = wallet;
        // The wallet may outlive both the vault and this panel: the handler checks this panel's life.
        std::weak_ptr<void> life = LifeToken();
        wallet->OnCurrencyChanged.Subscribe(
            this, [this, life](int32_t, int32_t, const std::string&, std::optional<Vector2>, std::optional<Vector2>) {
                if (life.expired()) return;
                UpdateGoldText();
                CheckAvailability();
            });
    }
    // 2. The popup, hidden.
    if (VaultItemPopup* popup = itemPopup.Get()) {
        // A source the popup already has is kept. It is handed over before Initialize so that it
        // is in place from the popup's first step.
        if (!popup->vaultManagerSource) popup->vaultManagerSource = vaultManagerSource;
        popup->Initialize(GameManager());
        popup->HidePanel();
    }
    // 3. A card per perk.
    BuildWidgets();
    // 4.
    if (Button* close = closeButton.Get()) close->OnClick.Subscribe(this, [this] { CloseButtonClicked(); });
    if (Button* unlock = unlockNewButton.Get()) unlock->OnClick.Subscribe(this, [this] { UnlockNewButtonClicked(); });
    // The wallet's event reports changes, not the present amount, so the first text has to be set
    // here.
    UpdateGoldText();
    // 5.
    CheckAvailability();
}

void VaultPanel::BuildWidgets() {
    RectTransform* container = itemsContainer.Get();
    // Clearing comes before the checks below, so a rebuild does not double the cards and a panel
    // without a vault ends up empty.
    if (container != nullptr) GenericUtilities::DestroyAllChildren(container->GetTransform());
    _vaultItemWidgets.clear();
    VaultManager* vault = Manager();
    if (vault == nullptr) return;
    if (container == nullptr || vaultItemWidgetTemplate == nullptr) {
        Log::Error("VaultPanel: no card template or container; the vault shows no perks");
        return;
    }
    for (const auto& item : vault->AllVaultItems()) {
        SceneObject* object = Scene::Instantiate(*vaultItemWidgetTemplate, &container->Object());
        auto* widget = object != nullptr ? object->GetComponent<VaultItemWidget>() : nullptr;
        if (widget == nullptr) continue;
        object->SetActive(true);
        widget->OnClick.Subscribe(this, &VaultPanel::VaultItemWidget_OnClick);
        // The perks are tied to the vault's life: its token lets a card stop using its perk when
        // the vault goes.
        widget->Initialize(*item, vault->LifeToken());
        _vaultItemWidgets.emplace_back(widget);
    }
}

// --- Show and hide -------------------------------------------------------------------------------------

void VaultPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // Levels bought on the upgrades strip (the perks' other objects) raise nothing here.
    RefreshWidgets();
    UpdateUnlockNewButtonState();
}

void VaultPanel::OnHidePanel() {
    UIPanel::OnHidePanel();
    // The popup belongs to the vault: it does not stay open behind a hidden vault.
    if (VaultItemPopup* popup = itemPopup.Get(); popup != nullptr && popup->IsShown()) popup->HidePanel();
}

void VaultPanel::RefreshWidgets() {
    for (const auto& ref : _vaultItemWidgets)
        if (VaultItemWidget* widget = ref.Get()) widget->Refresh();
}

void VaultPanel::UpdateGoldText() {
    Text* text = goldAmountText.Get();
    PlayerWallet* wallet = Wallet();
    if (text == nullptr || wallet == nullptr) return;
    text->SetText(wallet->CreateTextWithIcon(wallet->CurrencyAmount(), PlayerWallet::IconPlacement::After));
}

// There are three cases. Without a vault both areas are hidden; with perks still locked the button
// shows; with all unlocked the info line takes its place. allUnlocked is false without a vault, so
// a missing vault is not shown as a finished one.
void VaultPanel::UpdateUnlockNewButtonState() {
    const VaultManager* vault = Manager();
    const bool allUnlocked = vault != nullptr && vault->IsAllUnlocked();
    if (SceneObject* area = unlockButtonContainer.Get()) area->SetActive(vault != nullptr && !allUnlocked);
    if (SceneObject* info = unlockInfoContainer.Get()) info->SetActive(allUnlocked);
    if (Text* price = unlockNewButtonText.Get(); price != nullptr && vault != nullptr)
        price->SetText(vault->PriceTextForNewUnlock());
    UpdateGoldText();
    CheckAvailability();
}

// --- Taps ----------------------------------------------------------------------------------------------

void VaultPanel::UnlockNewButtonClicked() {
    VaultManager* vault = Manager();
    const bool unlocked = vault != nullptr && vault->UnlockNewVaultItem();
    // Runs after a refused unlock too, so the button, price and gold match the vault whatever
    // happened, while the haptic and sound mark a success. The cards are not refreshed here, as
    // they listen to their perks' acquired event.
    UpdateUnlockNewButtonState();
    if (unlocked) Feedback();
}

void VaultPanel::VaultItemWidget_OnClick(VaultItemWidget* widget, bool) {
    VaultItemPopup* popup = itemPopup.Get();
    VaultItemBase* item = widget != nullptr ? widget->VaultItem() : nullptr;
    if (popup == nullptr || item == nullptr) return;
    // The perk and its texts are set before ShowPanel, so the popup does not appear with the
    // details of the perk opened before.
    popup->SetCurrentVaultItem(item);
    popup->UpdateData(item);
    popup->ShowPanel();
}

void VaultPanel::CloseButtonClicked() {
    HidePanel();
    Feedback();
}

// --- Availability --------------------------------------------------------------------------------------

void VaultPanel::CheckAvailability() {
    // The flag works one way: once stored, it ends the check here, and spending the gold later
    // does not hide the vault again. With a first price of 500, for example, 499 gold stores
    // nothing, while 500 sets the flag and raises the event.
    if (CanShowVaultPanel()) return;
    const VaultManager* vault = Manager();
    const PlayerWallet* wallet = Wallet();
    if (vault == nullptr || wallet == nullptr) return;
    // Below the price nothing is stored (an absent flag reads as 0).
    if (wallet->CurrencyAmount() < vault->FirstUnlockPrice()) return;
    // Stored before the event is raised, so a listener that asks CanShowVaultPanel gets true, and
    // a check started from within a listener stops at its first line.
    SetCanShowVaultPanel(true);
    OnVaultPanelBecameVisible.Raise();
}

void VaultPanel::OnDestroy() {
    // The wallet was found through the vault, so with the vault gone nothing here shows that the
    // pointer is still valid, and it is left alone. A handler that stays behind in a living wallet
    // returns at its check of this panel's life.
    if (_subscribedWallet != nullptr && !_vaultLife.expired()) _subscribedWallet->OnCurrencyChanged.Unsubscribe(this);
    _subscribedWallet = nullptr;
    OnVaultPanelBecameVisible.Clear();
    for (const auto& ref : _vaultItemWidgets)
        if (VaultItemWidget* widget = ref.Get()) widget->OnClick.Unsubscribe(this);
    if (Button* close = closeButton.Get()) close->OnClick.Unsubscribe(this);
    if (Button* unlock = unlockNewButton.Get()) unlock->OnClick.Unsubscribe(this);
}

// --- The default look ------------------------------------------------------------------------------------

VaultPanel* VaultPanel::Create(RectTransform& parent) {
    RectTransform& root = FullScreenPanelLayout::MakeRoot(parent, "VaultPanel");
    auto* panel = root.Object().AddComponent<VaultPanel>();

    // The header: the title, the close button, the gold and a line on what the vault is.
    panel->closeButton = FullScreenPanelLayout::MakeHeader(root, "VAULT");

    RectTransform& gold = UiTheme::MakeRect(root, "Gold");
    UiTheme::AnchorAt(gold, {0.5f, 1.f}, GoldSize, {0.f, -GoldTop});
    UiTheme::MakePanel(gold, "Background", UiTheme::PanelDark, UiTheme::RadiusPill)->RaycastTarget = false;
    RectTransform& goldLabel = UiTheme::MakeRect(gold, "Label");
    UiTheme::Stretch(goldLabel, 12.f);
    Text* goldText = UiTheme::MakeLineLabel(goldLabel, "GoldAmountText", "0", UiTheme::FontBody, UiTheme::Gold);
    // Rich text is on because UpdateGoldText fills this label with the wallet's amount and icon
    // together.
    goldText->SetRichText(true);
    panel->goldAmountText = goldText;

    RectTransform& subtitle = UiTheme::MakeRect(root, "Subtitle");
    UiTheme::AnchorTop(subtitle, SubtitleHeight, SubtitleTop, UiTheme::Margin * 2.f);
    UiTheme::MakeLineLabel(subtitle, "Text", "Spend gold on permanent perks", UiTheme::FontSmall, UiTheme::TextMuted);

    // The cards in a grid of three columns that scrolls when the screen is too short for it.
    RectTransform& viewport = FullScreenPanelLayout::MakeViewport(
        root, {UiTheme::Margin, UnlockAreaBottom + UnlockAreaHeight + UiTheme::Spacing}, {-UiTheme::Margin, -GridTop});
    RectTransform& content = FullScreenPanelLayout::MakeScrollContent(viewport, "Items");
    auto* grid = content.Object().AddComponent<CenteredGridLayoutGroup>();
    // Three columns take 3 x 300 + 2 x 30 = 960 units of width. Rows are 30 x 0.8 = 24 apart, so
    // seven perks need three rows and 3 x 300 + 2 x 24 = 948 units of height.
    grid->CellSize = {VaultItemWidget::CardWidth, VaultItemWidget::CardHeight};
    grid->Spacing = {GridSpacing, GridSpacing * 0.8f};
    grid->GridConstraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->ConstraintCount = GridColumns;
    grid->ChildAlignment = TextAnchor::UpperCenter;
    // Makes the content as tall as its rows; the scroll needs that height to know how far it can
    // move.
    content.Object().AddComponent<ContentSizeFitter>()->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    panel->itemsContainer = &content;
    FullScreenPanelLayout::AddVerticalScroll(viewport, content);

    // The unlock button with the next price, or the line that every perk is unlocked.
    RectTransform& unlockArea = UiTheme::MakeRect(root, "UnlockButtonContainer");
    UiTheme::AnchorBottom(unlockArea, UnlockAreaHeight, UnlockAreaBottom, UiTheme::Margin);
    GenericButton* unlock = UiTheme::MakeButton(unlockArea, "UnlockNewButton", "", UiTheme::ButtonPrimary);
    RectTransform& unlockRect = RectTransform::Of(unlock->Object());
    UiTheme::AnchorCenter(unlockRect, UnlockButtonSize);
    RectTransform& unlockLabel = UiTheme::MakeRect(unlockRect, "UnlockLabel");
    // In the button's 180 units the label covers 16 to 96 from the top and the price row 98 to
    // 162, so 2 units separate them. Change a height or an offset here together with
    // UnlockButtonSize.
    UiTheme::AnchorTop(unlockLabel, 80.f, 16.f, UiTheme::Padding);
    UiTheme::MakeLineLabel(unlockLabel, "Text", "UNLOCK NEW PERK", UiTheme::FontButton, UiTheme::TextLight);
    RectTransform& priceRow = UiTheme::MakeRect(unlockRect, "Price");
    UiTheme::AnchorBottom(priceRow, 64.f, 18.f, UiTheme::Padding);
    Text* price = UiTheme::MakeLineLabel(priceRow, "UnlockNewButtonText", "", UiTheme::FontBody, UiTheme::TextDark);
    price->SetRichText(true);
    panel->unlockNewButton = unlock;
    panel->unlockNewButtonText = price;
    panel->unlockButtonContainer = &unlockArea.Object();

    RectTransform& infoArea = UiTheme::MakeRect(root, "UnlockInfoContainer");
    // Takes the same strip as the unlock area, which works because UpdateUnlockNewButtonState does
    // not show both at once.
    UiTheme::AnchorBottom(infoArea, UnlockAreaHeight, UnlockAreaBottom, UiTheme::Margin);
    RectTransform& infoBox = UiTheme::MakeRect(infoArea, "Box");
    UiTheme::AnchorCenter(infoBox, {UnlockButtonSize.x + 200.f, 130.f});
    UiTheme::MakePanel(infoBox, "Background", UiTheme::PanelDark, UiTheme::RadiusPill)->RaycastTarget = false;
    RectTransform& infoLabel = UiTheme::MakeRect(infoBox, "Label");
    UiTheme::Stretch(infoLabel, 20.f);
    UiTheme::MakeLineLabel(infoLabel, "Text", UnlockInfoText, UiTheme::FontBody, UiTheme::Gold);
    panel->unlockInfoContainer = &infoArea.Object();
    infoArea.Object().SetActive(false);

    // The popup over everything of the vault.
    panel->itemPopup = VaultItemPopup::Create(root);
    // BuildWidgets clones this template for the cards, so it has to be set before the panel is
    // initialised.
    panel->vaultItemWidgetTemplate = VaultItemWidget::CreateTemplate();

    FullScreenPanelLayout::StartHidden(panel->CanvasGroup());
    return panel;
}
