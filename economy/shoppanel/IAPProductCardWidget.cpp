/*
 * Shows one product and chooses the layout by its runtime type: bumper, wheel, other consumable or
 * none of these. Three labels share one line, and Initialize activates at most the one that fits.
 * For bumpers and wheels it also subscribes to offer updates, and the handlers read the texts and
 * colour from the product again, so the first fill and later changes take the same path. The typed
 * raw pointers refer to the object held by the shared _product, so they must be dropped before it
 * is replaced.
 */
#include "economy/shoppanel/IAPProductCardWidget.h"

#include "core/ui/kit/UiTheme.h"
#include "economy/shop/BumperIAPProduct.h"
#include "economy/shop/WheelIAPProduct.h"
#include "economy/shoppanel/ShopIconArt.h"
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
using ProductT = KaltroGames::Marketing::InAppPurchase::IAPProduct;

namespace {
// From the top of the 270 high card the plate covers 14 to 144 and the value line, after a gap of
// 4, 148 to 198. That leaves 72 for the 58 high title, so a change to one size has to be checked
// against the others.
constexpr float PlateSize = 130.f;
constexpr float PlateTop = 14.f;
constexpr float ValueHeight = 50.f;
constexpr float TitleHeight = 58.f;
} // namespace

// Only the builder's refs are copied. The clone holds no product and no offer subscription until
// its own Initialize.
IAPProductCardWidget::IAPProductCardWidget(const IAPProductCardWidget& other)
    : Component(other), titleText(other.titleText), iconImage(other.iconImage), iconPlate(other.iconPlate),
      countText(other.countText), wheelPowerText(other.wheelPowerText), bumperOperationText(other.bumperOperationText) {}

void IAPProductCardWidget::OnCloned(const CloneContext& context) {
    context.Remap(titleText);
    context.Remap(iconImage);
    context.Remap(iconPlate);
    context.Remap(countText);
    context.Remap(wheelPowerText);
    context.Remap(bumperOperationText);
}

// The colour is remembered even when nothing can be drawn. The icon name is read from the product
// on every call, so a redraw follows an offer that changed it. Without a product the earlier
// drawing stays.
void IAPProductCardWidget::DrawIcon(const Color& color) {
    _iconColor = color;
    RectTransform* icon = iconImage.Get();
    if (icon == nullptr || _product == nullptr) return;
    _shownIcon = _product->IconName();
    ShopIconArt::Draw(*icon, _shownIcon, color);
}

void IAPProductCardWidget::Initialize(std::shared_ptr<ProductT> product) {
    // Must come before the assignment below: that may release the last reference to the old
    // product, and the typed pointers would then dangle.
    Unsubscribe();
    // 1.
    _product = std::move(product);
    _iconColor = Color::White();
    // 2.
    _bumperIAPProduct = dynamic_cast<BumperIAPProduct*>(_product.get());
    _wheelIAPProduct = dynamic_cast<WheelIAPProduct*>(_product.get());
    // 3.
    auto* consumable = dynamic_cast<ConsumableIAPProduct*>(_product.get());
    if (Text* text = countText.Get()) {
        // (bumper and wheel products have no count text: their own line takes the place)
        text->Object().SetActive(consumable != nullptr && _bumperIAPProduct == nullptr && _wheelIAPProduct == nullptr);
        // The text is set even when the label is hidden, so no amount of a former product stays in
        // it.
        text->SetText(consumable != nullptr ? consumable->CountText() : std::string());
    }
    // 4.
    if (Text* text = bumperOperationText.Get()) text->Object().SetActive(_bumperIAPProduct != nullptr);
    if (_bumperIAPProduct != nullptr) {
        // After subscribing, the handler is called once directly, so the card shows the current
        // offer without waiting for a change.
        _bumperIAPProduct->OnOfferUpdated.Subscribe(this, [this](BumperIAPProduct*) { BumperOfferUpdated(); });
        BumperOfferUpdated();
    }
    // 5.
    if (Text* text = wheelPowerText.Get()) text->Object().SetActive(_wheelIAPProduct != nullptr);
    // Works like the bumper step, but this first call also draws the icon in the wheel's colour.
    if (_wheelIAPProduct != nullptr) {
        _wheelIAPProduct->OnOfferUpdated.Subscribe(this, [this](WheelIAPProduct*) { WheelOfferUpdated(); });
        WheelOfferUpdated();
    }
    // 6.
    if (Text* text = titleText.Get()) text->SetText(_product != nullptr ? _product->Title() : std::string());
    // A wheel's icon has just been drawn in its own colour, and drawing it again here would turn
    // it white.
    if (_wheelIAPProduct == nullptr) DrawIcon(Color::White());
    _isInitialized = true;
}

// Only the text follows a bumper's offer; its icon stays as Initialize drew it.
void IAPProductCardWidget::BumperOfferUpdated() {
    if (_bumperIAPProduct == nullptr) return;
    if (Text* text = bumperOperationText.Get()) text->SetText(_bumperIAPProduct->BumperOperationString);
}

void IAPProductCardWidget::WheelOfferUpdated() {
    if (_wheelIAPProduct == nullptr) return;
    if (Text* text = wheelPowerText.Get()) text->SetText(_wheelIAPProduct->WheelPowerString);
    // The icon is redrawn and not just recoloured, since DrawIcon takes the colour together with
    // the product's current icon name.
    DrawIcon(_wheelIAPProduct->WheelPowerColor);
}

// The pointers are still valid here because _product holds the object. Setting them to null makes
// a second call harmless, as when OnDestroy follows an earlier call.
void IAPProductCardWidget::Unsubscribe() {
    if (_bumperIAPProduct != nullptr) _bumperIAPProduct->OnOfferUpdated.Unsubscribe(this);
    if (_wheelIAPProduct != nullptr) _wheelIAPProduct->OnOfferUpdated.Unsubscribe(this);
    _bumperIAPProduct = nullptr;
    _wheelIAPProduct = nullptr;
}

// The product outlives the card if someone else shares it, so a handler left behind would call
// into a destroyed card.
void IAPProductCardWidget::OnDestroy() { Unsubscribe(); }

const SceneObject* IAPProductCardWidget::CreateTemplate() {
    SceneObject* root = Scene::CreateTemplate("IAPProductCardWidget");
    RectTransform& rect = RectTransform::Of(*root);
    UiTheme::AnchorCenter(rect, {Width, Height});
    auto* layout = root->AddComponent<LayoutElement>();
    // Preferred and minimum sizes are equal, so a layout that respects the minimum does not
    // squeeze the card when space runs short.
    layout->SetPreferredWidth(Width);
    layout->SetPreferredHeight(Height);
    layout->SetMinWidth(Width);
    layout->SetMinHeight(Height);
    // The card handles no clicks itself, so its background lets pointer hits pass.
    UiTheme::MakePanel(rect, "Background", UiTheme::PanelLight, UiTheme::RadiusMedium)->RaycastTarget = false;

    RectTransform& plateRect = UiTheme::MakeRect(rect, "IconPlate");
    UiTheme::AnchorAt(plateRect, {0.5f, 1.f}, {PlateSize, PlateSize}, {0.f, -PlateTop});
    Image* plate = UiTheme::MakeImage(plateRect, "Plate", Sprites::Circle(256), UiTheme::PanelDark);
    UiTheme::Stretch(plate->GetRectTransform());
    RectTransform& icon = UiTheme::MakeRect(plateRect, "Icon");
    UiTheme::Stretch(icon, 16.f);

    // One value line under the icon: the amount, the bumper's operation or the wheel's power.
    RectTransform& value = UiTheme::MakeRect(rect, "Value");
    UiTheme::AnchorTop(value, ValueHeight, PlateTop + PlateSize + 4.f, 10.f);
    // The three labels lie in the same rectangle and would overlap if shown together. The bumper
    // and wheel labels therefore start hidden, and Initialize later decides which one is active.
    Text* count = UiTheme::MakeLineLabel(value, "CountText", "", UiTheme::FontBody, UiTheme::Gold);
    Text* operation = UiTheme::MakeLineLabel(value, "BumperOperationText", "", UiTheme::FontBody, UiTheme::Accent);
    Text* power = UiTheme::MakeLineLabel(value, "WheelPowerText", "", UiTheme::FontBody, UiTheme::ButtonRewarded);
    operation->Object().SetActive(false);
    power->Object().SetActive(false);

    RectTransform& title = UiTheme::MakeRect(rect, "Title");
    UiTheme::AnchorBottom(title, TitleHeight, 6.f, 8.f);
    // A long product name takes two lines.
    Text* titleLabel = UiTheme::MakeLabel(title, "TitleText", "", UiTheme::FontTiny, UiTheme::TextLight);

    auto* widget = root->AddComponent<IAPProductCardWidget>();
    widget->titleText = titleLabel;
    widget->iconImage = &icon;
    widget->iconPlate = plate;
    widget->countText = count;
    widget->wheelPowerText = power;
    widget->bumperOperationText = operation;
    return root;
}
