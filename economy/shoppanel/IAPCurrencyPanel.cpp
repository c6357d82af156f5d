/*
 * Shows a box of currency packs and turns a click on one into a buy request. Create builds the
 * panel hidden and sets the container and row template, which Prepare needs to make a row for each
 * product. A click on a row comes back to the panel, which raises OnBuyIAPCurrencyRequest, reports
 * the click and gives haptic and sound feedback. The panel itself buys nothing, so a listener must
 * answer the request. OnDestroy drops the listeners and the panel's own subscriptions.
 */
#include "economy/shoppanel/IAPCurrencyPanel.h"

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "economy/shoppanel/IAPCurrencyPanelItem.h"
#include "economy/vaultpanel/FullScreenPanelLayout.h"
#include "economy/vaultpanel/VaultLayout.h"
#include "marketing/Analytics/Parameters.h"
#include "marketing/InAppPurchase/ConsumableIAPProduct.h"
#include "marketing/MarketingManager.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace Platform;
using KaltroGames::Marketing::MarketingManager;
using KaltroGames::Marketing::Analytics::Parameters;
using KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct;

namespace {
constexpr Vector2 BoxSize{940.f, 900.f};
constexpr float CloseSize = 90.f;
constexpr float HeaderHeight = 120.f;
} // namespace

// The row list is not copied, so a clone starts without rows and makes its own in Prepare. The
// copied references go through OnCloned, while the row template stays shared.
IAPCurrencyPanel::IAPCurrencyPanel(const IAPCurrencyPanel& other)
    : UIPanel(other), iapCurrencyPanelItemTemplate(other.iapCurrencyPanelItemTemplate), closeButton(other.closeButton),
      itemContainerRect(other.itemContainerRect) {}

void IAPCurrencyPanel::OnCloned(const CloneContext& context) {
    context.Remap(closeButton);
    context.Remap(itemContainerRect);
}

void IAPCurrencyPanel::OnInitialize() {
    // Subscribed with this as the owner, which is the key OnDestroy uses to unsubscribe.
    if (Button* close = closeButton.Get()) close->OnClick.Subscribe(this, [this] { HidePanel(); });
}

void IAPCurrencyPanel::Prepare(const std::vector<ConsumableIAPProduct*>& products) { GenerateIAPCurrencyPanelItems(products); }

void IAPCurrencyPanel::GenerateIAPCurrencyPanelItems(const std::vector<ConsumableIAPProduct*>& products) {
    // Rows of an earlier call stay (and keep their subscriptions until they go).
    for (const auto& ref : _iapCurrencyPanelItems)
        if (IAPCurrencyPanelItem* row = ref.Get()) row->OnItemClicked.Unsubscribe(this);
    // Slot i belongs to products[i]. A row that cannot be made leaves an empty reference, which
    // the loops over this list pass over.
    _iapCurrencyPanelItems.assign(products.size(), Ref<IAPCurrencyPanelItem>());
    for (size_t i = 0; i < products.size(); ++i) {
        IAPCurrencyPanelItem* row = CreateAndSetIAPCurrencyPanelItem(products[i]);
        if (row == nullptr) continue;
        row->OnItemClicked.Subscribe(this, &IAPCurrencyPanel::IAPCurrencyPanelItem_OnItemClicked);
        _iapCurrencyPanelItems[i] = row;
    }
}

IAPCurrencyPanelItem* IAPCurrencyPanel::CreateAndSetIAPCurrencyPanelItem(ConsumableIAPProduct* product) {
    RectTransform* container = itemContainerRect.Get();
    // Both are set in Create; without either one no row is made and the caller gets null.
    if (container == nullptr || iapCurrencyPanelItemTemplate == nullptr) return nullptr;
    SceneObject* object = Scene::Instantiate(*iapCurrencyPanelItemTemplate, &container->Object());
    auto* row = object != nullptr ? object->GetComponent<IAPCurrencyPanelItem>() : nullptr;
    if (row == nullptr) return nullptr;
    object->SetActive(true);
    row->Initialize(product);
    return row;
}

void IAPCurrencyPanel::IAPCurrencyPanelItem_OnItemClicked(IAPCurrencyPanelItem* item, ConsumableIAPProduct* product) {
    // A row not yet initialized is ignored altogether: no request, no event and no feedback.
    if (item == nullptr || !item->IsInitialized()) return;
    // 1. Only a request: whoever answers buys the pack, whose grant is the catalogue's.
    OnBuyIAPCurrencyRequest.Raise(product);
    // 2.
    if (auto* analytics = MarketingManager::Analytics()) {
        // A null product is still reported, with "NA" as its id and price. The price is the
        // product's display text, not a number.
        const std::string id = product != nullptr ? product->ProductID() : std::string("NA");
        const std::string price = product != nullptr ? product->PriceText() : std::string("NA");
        Parameters parameters;
        parameters.Set("item_name", id).Set("product_id", id).Set("revenue", price);
        analytics->SendEvent("iap_item_clicked", ::GameManager::ReadableLinearLevelIndex(), parameters);
    }
    // 3.
    ::GameManager::DoHaptic(HapticPreset::MediumImpact, true);
    // Without the configs there is no sound to name, so the click stays silent but the request has
    // already gone out.
    if (const GameConfigs* configs = GameConfigs::Instance) ::GameManager::PlaySound(configs->buttonSound, true);
}

// Rows and the close button are separate objects that may already be gone, so each reference is
// checked before unsubscribing. The panel must leave their events, or a later click would call
// into a destroyed panel.
void IAPCurrencyPanel::OnDestroy() {
    OnBuyIAPCurrencyRequest.Clear();
    for (const auto& ref : _iapCurrencyPanelItems)
        if (IAPCurrencyPanelItem* row = ref.Get()) row->OnItemClicked.Unsubscribe(this);
    if (Button* close = closeButton.Get()) close->OnClick.Unsubscribe(this);
}

IAPCurrencyPanel* IAPCurrencyPanel::Create(RectTransform& parent) {
    RectTransform& root = UiTheme::MakeRect(parent, "IAPCurrencyPanel");
    UiTheme::Stretch(root);
    root.Object().AddComponent<Platform::CanvasGroup>();
    auto* panel = root.Object().AddComponent<IAPCurrencyPanel>();
    UiTheme::MakePanel(root, "Overlay", UiTheme::Overlay, 0.f)->RaycastTarget = true;

    RectTransform& box = UiTheme::MakeRect(root, "Box");
    UiTheme::AnchorCenter(box, BoxSize);
    UiTheme::MakePanel(box, "Background", UiTheme::PanelDark, UiTheme::RadiusLarge)->RaycastTarget = true;
    RectTransform& title = UiTheme::MakeRect(box, "Title");
    // The title is 100 high and starts 20 down, so it ends at 120, where the rows begin. The side
    // margin leaves room for the close button with padding on both sides of it.
    UiTheme::AnchorTop(title, HeaderHeight - 20.f, 20.f, CloseSize + 2.f * UiTheme::Padding);
    UiTheme::MakeLineLabel(title, "TitleText", "GET GOLD", UiTheme::FontLarge, UiTheme::Gold);
    GenericButton* close = UiTheme::MakeButton(box, "CloseButton", "X", UiTheme::ButtonDanger, UiTheme::FontButton);
    VaultLayout::PlaceButton(RectTransform::Of(close->Object()), {1.f, 1.f}, {CloseSize, CloseSize},
                             {-UiTheme::Padding, -UiTheme::Padding});
    panel->closeButton = Ref<Button>(close);

    RectTransform& rows = UiTheme::MakeRect(box, "Items");
    rows.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    // The pivot is on the top edge, so when the fitter changes the height the rows grow downwards
    // and the first one stays below the header.
    rows.SetPivot({0.5f, 1.f});
    rows.SetOffsetMin({UiTheme::Padding, 0.f});
    rows.SetOffsetMax({-UiTheme::Padding, -HeaderHeight});
    auto* column = rows.Object().AddComponent<VerticalLayoutGroup>();
    column->Spacing = UiTheme::Spacing;
    column->ChildControlWidth = true;
    column->ChildControlHeight = true;
    // Rows take the full width of the container but only their own height, so a short list is not
    // stretched.
    column->ChildForceExpandWidth = true;
    column->ChildForceExpandHeight = false;
    rows.Object().AddComponent<ContentSizeFitter>()->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    panel->itemContainerRect = &rows;
    panel->iapCurrencyPanelItemTemplate = IAPCurrencyPanelItem::CreateTemplate();

    // Hidden last, once the panel has all its parts; it stays so until it is shown.
    FullScreenPanelLayout::StartHidden(panel->CanvasGroup());
    return panel;
}
