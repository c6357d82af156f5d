/*
 * Binds one row to a consumable product and turns the purchase manager's events into the row's
 * waiting look. CreateTemplate builds the widgets and stores refs to them. A clone has its refs
 * remapped and does nothing until Initialize fills the labels, hooks the button and subscribes to
 * the manager. A tap is only passed on through OnItemClicked, so the waiting look comes from the
 * manager's started and finished events and not from the tap. The row owns neither the product nor
 * the manager.
 */
#include "economy/shoppanel/IAPCurrencyPanelItem.h"

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "economy/shoppanel/ShopEntryLook.h"
#include "economy/shoppanel/ShopIconArt.h"
#include "economy/shoppanel/ShopPurchases.h"
#include "marketing/InAppPurchase/ConsumableIAPProduct.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;
using KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct;
using KaltroGames::Marketing::InAppPurchase::IAPProduct;

namespace {
constexpr float RowHeight = 170.f;
constexpr float PlateSize = 130.f;
} // namespace

// Copies only what the builder set. Product, manager, flags and the OnItemClicked listeners start
// fresh, so a clone must be initialized on its own. A copied _clickBound would keep the clone from
// ever hooking its button.
IAPCurrencyPanelItem::IAPCurrencyPanelItem(const IAPCurrencyPanelItem& other)
    : Component(other), button(other.button), iconImage(other.iconImage), titleText(other.titleText),
      productValueText(other.productValueText), priceText(other.priceText), deactiveImages(other.deactiveImages),
      pendingImage(other.pendingImage) {}

// After the copy the refs still name the source's widgets, so each one is remapped here. A new ref
// field has to be added both here and in the copy constructor.
void IAPCurrencyPanelItem::OnCloned(const CloneContext& context) {
    context.Remap(button);
    context.Remap(iconImage);
    context.Remap(titleText);
    context.Remap(productValueText);
    context.Remap(priceText);
    for (auto& image : deactiveImages) context.Remap(image);
    context.Remap(pendingImage);
}

void IAPCurrencyPanelItem::Initialize(ConsumableIAPProduct* product) {
    // Initialize may run again for another product, but the click is hooked once. The handler
    // reads _product at the time of the tap, so the first subscription also serves later products,
    // and a second one would raise OnItemClicked twice.
    if (GenericButton* b = button.Get(); b != nullptr && !_clickBound) {
        _clickBound = true;
        b->OnClick.Subscribe(this, [this] { ButtonClickedCallback(); });
    }
    _product = product;
    SetTitleText(product != nullptr ? product->Title() : std::string());
    SetPriceText(product != nullptr ? product->PriceText() : std::string());
    SetProductValueText(product != nullptr ? GenericUtilities::KiloFormatNumber(static_cast<int32_t>(product->Count()), 0)
                                           : std::string());
    // A row bound again must not keep the waiting look of its former product.
    SetPendingState(false);
    // Drops the subscriptions of an earlier Initialize before new ones are made, so an event is
    // not handled twice.
    UnsubscribeAll();
    // Without a manager the row still shows its texts; it just gets no waiting changes.
    if (auto* manager = ShopPurchases::Manager()) {
        _subscribedManager = manager;
        manager->OnPurchaseStarted.Subscribe(this, [this](IAPProduct* started) {
            if (IsOwnProduct(started)) SetPendingState(true);
        });
        // The result flags are ignored on purpose: success and failure both end the waiting.
        manager->OnPurchaseFinished.Subscribe(this, [this](IAPProduct* finished, bool, bool, std::string) {
            if (IsOwnProduct(finished)) SetPendingState(false);
        });
    }
    _isInitialized = true;
}

// Products are matched by address. The null checks keep a row without a product from matching an
// event that carries none.
bool IAPCurrencyPanelItem::IsOwnProduct(const IAPProduct* product) const {
    return product != nullptr && _product != nullptr && product == _product;
}

void IAPCurrencyPanelItem::SetTitleText(const std::string& text) {
    if (Text* label = titleText.Get()) label->SetText(text);
}

void IAPCurrencyPanelItem::SetPriceText(const std::string& text) {
    if (Text* label = priceText.Get()) label->SetText(text);
}

void IAPCurrencyPanelItem::SetProductValueText(const std::string& text) {
    if (Text* label = productValueText.Get()) label->SetText(text);
}

// Switches every cover and the pending mark together and keeps the flag for IsPending. Only images
// change here; the button itself is not touched.
void IAPCurrencyPanelItem::SetPendingState(bool isPending) {
    _isPending = isPending;
    for (const auto& ref : deactiveImages)
        if (Image* image = ref.Get()) image->Object().SetActive(isPending);
    if (Image* image = pendingImage.Get()) image->Object().SetActive(isPending);
}

// The product is null when the row was initialized with none, so a listener has to allow for that.
void IAPCurrencyPanelItem::ButtonClickedCallback() { OnItemClicked.Raise(this, _product); }

void IAPCurrencyPanelItem::UnsubscribeAll() {
    // The remembered raw pointer cannot tell whether the manager still exists, so it goes through
    // LiveManager and only the returned pointer is used.
    if (auto* manager = ShopPurchases::LiveManager(_subscribedManager)) {
        manager->OnPurchaseStarted.Unsubscribe(this);
        manager->OnPurchaseFinished.Unsubscribe(this);
    }
    _subscribedManager = nullptr;
}

// The handlers on the manager and the button capture this row, so they have to go before it does.
void IAPCurrencyPanelItem::OnDestroy() {
    OnItemClicked.Clear();
    UnsubscribeAll();
    if (GenericButton* b = button.Get()) b->OnClick.Unsubscribe(this);
}

const SceneObject* IAPCurrencyPanelItem::CreateTemplate() {
    SceneObject* root = Scene::CreateTemplate("IAPCurrencyPanelItem");
    RectTransform& rect = RectTransform::Of(*root);
    UiTheme::AnchorCenter(rect, {860.f, RowHeight});
    auto* layout = root->AddComponent<LayoutElement>();
    layout->SetPreferredHeight(RowHeight);
    layout->SetMinHeight(RowHeight);
    UiTheme::MakePanel(rect, "Background", UiTheme::Panel, UiTheme::RadiusLarge)->RaycastTarget = true;

    RectTransform& plateRect = UiTheme::MakeRect(rect, "IconPlate");
    UiTheme::AnchorAt(plateRect, {0.f, 0.5f}, {PlateSize, PlateSize}, {20.f, 0.f});
    Image* plate = UiTheme::MakeImage(plateRect, "Plate", Sprites::Circle(256), UiTheme::PanelDark);
    UiTheme::Stretch(plate->GetRectTransform());
    RectTransform& icon = UiTheme::MakeRect(plateRect, "Icon");
    UiTheme::Stretch(icon, 14.f);
    // Drawn once into the template. Initialize does not redraw it, so rows cloned from it share
    // this picture whatever their pack.
    ShopIconArt::Draw(icon, "gold_pack_2");

    // The texts start after margin, plate and gap: 20 + 130 + 20 = 170. The right side is reserved
    // the same way around the buy button's width.
    const float left = 20.f + PlateSize + 20.f;
    const float right = 20.f + ShopEntryLook::GoldBuySize.x + 20.f;
    RectTransform& value = UiTheme::MakeRect(rect, "Value");
    // The amount takes the upper half of the row and the title the lower. Of the 170 height each
    // half has 85, and the 14 inset at the outer edge leaves 71 for the text.
    value.SetAnchors({0.f, 0.5f}, {1.f, 1.f});
    value.SetOffsetMin({left, 0.f});
    value.SetOffsetMax({-right, -14.f});
    Text* valueText = UiTheme::MakeLineLabel(value, "ProductValueText", "", UiTheme::FontLarge, UiTheme::Gold,
                                             HorizontalAlignment::Left);
    RectTransform& title = UiTheme::MakeRect(rect, "Title");
    title.SetAnchors({0.f, 0.f}, {1.f, 0.5f});
    title.SetOffsetMin({left, 14.f});
    title.SetOffsetMax({-right, 0.f});
    Text* titleLabel = UiTheme::MakeLineLabel(title, "TitleText", "", UiTheme::FontSmall, UiTheme::TextMuted,
                                              HorizontalAlignment::Left);

    RectTransform& buyArea = UiTheme::MakeRect(rect, "Buy");
    UiTheme::AnchorAt(buyArea, {1.f, 0.5f}, ShopEntryLook::GoldBuySize, {-20.f, 0.f});
    ShopEntryLook::BuyButton buy = ShopEntryLook::MakeBuyButton(buyArea, ShopEntryLook::GoldBuySize);

    auto* item = root->AddComponent<IAPCurrencyPanelItem>();
    item->button = buy.Button;
    item->iconImage = &icon;
    item->titleText = titleLabel;
    item->productValueText = valueText;
    item->priceText = buy.Price;
    // MakeBuyButton supplies one cover, held as a list because SetPendingState walks over all
    // entries.
    item->deactiveImages = {Ref<Image>(buy.Deactive)};
    item->pendingImage = buy.Pending;
    return root;
}
