/*
 * Builds the template of a gold pack's entry, a card read from left to right: icon plate, amount
 * over title, buy button. The texts start empty and only the references to their labels are handed
 * to the widget, as no product is known here. Everything is anchored to the card's edges, so the
 * text area takes up whatever width lies between plate and button.
 */
#include "economy/shoppanel/ConsumableShopItemWidget.h"

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "economy/shoppanel/ShopEntryLook.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {
constexpr float PlateSize = 170.f;
// The plate's left margin, its width and a gap: 24 + 170 + 24 = 218.
constexpr float TextLeft = 24.f + PlateSize + 24.f;
} // namespace

const SceneObject* ConsumableShopItemWidget::CreateTemplate() {
    SceneObject* root = Scene::CreateTemplate("ConsumableShopItemWidget");
    RectTransform& rect = RectTransform::Of(*root);
    UiTheme::AnchorCenter(rect, {900.f, ShopEntryLook::GoldEntryHeight});
    auto* layout = root->AddComponent<LayoutElement>();
    // Set as both preferred and minimum height, so a parent layout has no lower figure to shrink
    // the card to.
    layout->SetPreferredHeight(ShopEntryLook::GoldEntryHeight);
    layout->SetMinHeight(ShopEntryLook::GoldEntryHeight);
    UiTheme::MakePanel(rect, "Background", UiTheme::Panel, UiTheme::RadiusLarge)->RaycastTarget = true;

    // The pack's coins on a round plate at the left.
    RectTransform& plateRect = UiTheme::MakeRect(rect, "IconPlate");
    UiTheme::AnchorAt(plateRect, {0.f, 0.5f}, {PlateSize, PlateSize}, {24.f, 0.f});
    Image* plate = UiTheme::MakeImage(plateRect, "Plate", Sprites::Circle(256), UiTheme::PanelDark);
    UiTheme::Stretch(plate->GetRectTransform());
    // Only an empty rect is made for the icon; the widget receives it through iconImage below.
    RectTransform& icon = UiTheme::MakeRect(plateRect, "Icon");
    UiTheme::Stretch(icon, 18.f);

    // The amount over the title, between the plate and the buy button.
    const float textRight = 24.f + ShopEntryLook::GoldBuySize.x + 24.f;
    RectTransform& amount = UiTheme::MakeRect(rect, "Amount");
    // The amount spans the upper half of the card and the title the lower half. They meet at the
    // middle, and each keeps 18 clear of the outer edge.
    amount.SetAnchors({0.f, 0.5f}, {1.f, 1.f});
    amount.SetOffsetMin({TextLeft, 0.f});
    // Offsets from the right anchor are negative inwards. textRight mirrors TextLeft with the
    // button's width in place of the plate's, so a wider button narrows both texts by itself.
    amount.SetOffsetMax({-textRight, -18.f});
    Text* count = UiTheme::MakeLineLabel(amount, "CountText", "", UiTheme::FontLarge, UiTheme::Gold,
                                         HorizontalAlignment::Left);
    RectTransform& title = UiTheme::MakeRect(rect, "Title");
    title.SetAnchors({0.f, 0.f}, {1.f, 0.5f});
    title.SetOffsetMin({TextLeft, 18.f});
    title.SetOffsetMax({-textRight, 0.f});
    Text* titleLabel = UiTheme::MakeLineLabel(title, "TitleText", "", UiTheme::FontSmall, UiTheme::TextMuted,
                                              HorizontalAlignment::Left);

    // The buy button at the right (the default content); consumables never show owned.
    RectTransform& buyArea = UiTheme::MakeRect(rect, "DefaultContent");
    UiTheme::AnchorAt(buyArea, {1.f, 0.5f}, ShopEntryLook::GoldBuySize, {-24.f, 0.f});
    ShopEntryLook::BuyButton buy = ShopEntryLook::MakeBuyButton(buyArea, ShopEntryLook::GoldBuySize);

    // Neither a description nor a purchased content is assigned, because this card builds no such
    // parts.
    auto* widget = root->AddComponent<ConsumableShopItemWidget>();
    widget->titleText = titleLabel;
    widget->countText = count;
    widget->priceText = buy.Price;
    widget->iconImage = &icon;
    widget->deactiveImages = {Ref<Image>(buy.Deactive)};
    widget->pendingImage = buy.Pending;
    widget->defaultContent = &buyArea;
    widget->buyButton = Ref<Button>(buy.Button);
    return root;
}
