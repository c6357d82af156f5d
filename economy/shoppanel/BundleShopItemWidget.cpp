/*
 * Fills a bundle's shop entry and builds the template it is cloned from. CreateTemplate lays out
 * the parts and stores references to them in the widget, and a clone passes its own references
 * through RemapOwn. UpdateBundleVisuals then runs at initialization and at each item update: it
 * colours the background by shop index and replaces the cards with one for each product in the
 * bundle. The cards depend on the bundle's store data, the background does not.
 */
#include "economy/shoppanel/BundleShopItemWidget.h"

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/UiTheme.h"
#include "economy/shop/ShopItemBase.h"
#include "economy/shoppanel/IAPProductCardWidget.h"
#include "economy/shoppanel/ShopEntryLook.h"
#include "marketing/InAppPurchase/IAPBundle.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Platform;
using KaltroGames::Marketing::InAppPurchase::IAPBundle;

namespace {

constexpr float TitleTop = 22.f;
constexpr float TitleHeight = 72.f;
constexpr float DescriptionTop = TitleTop + TitleHeight;
constexpr float DescriptionHeight = 46.f;
// The parts stack downwards: the title takes 22 to 94, the description 94 to 140, and after a gap
// of 14 the cards start at 154.
constexpr float CardsTop = DescriptionTop + DescriptionHeight + 14.f;
constexpr float BuyBottom = 26.f;

// The entries' backgrounds, cycled in shop order.
const std::vector<Color>& DefaultBackgrounds() {
    static const std::vector<Color> colors{Color::FromHex(0x3A2F6B), Color::FromHex(0x2F4A6B), Color::FromHex(0x5A2F5E)};
    return colors;
}

} // namespace

// Copies what the builder set but not _itemCardWidgets, so a clone starts with no cards of its own
// on record. The two references copied here are then handled by RemapOwn, while the card template
// pointer is shared by all clones.
BundleShopItemWidget::BundleShopItemWidget(const BundleShopItemWidget& other)
    : ShopItemWidgetBase(other), cardsContainer(other.cardsContainer),
      shopItemCardWidgetTemplate(other.shopItemCardWidgetTemplate), backgroundImage(other.backgroundImage),
      backgroundVisualSet(other.backgroundVisualSet) {}

void BundleShopItemWidget::RemapOwn(const CloneContext& context) {
    context.Remap(cardsContainer);
    context.Remap(backgroundImage);
}

void BundleShopItemWidget::UpdateBundleVisuals() {
    // 1.
    ShopItemBase* item = ShopItem();
    // Null when the item has no product or its product is not a bundle; the background is still
    // coloured then.
    auto bundle = item != nullptr ? std::dynamic_pointer_cast<IAPBundle>(item->Product) : nullptr;
    // 2.
    if (!backgroundVisualSet.empty())
        if (Image* background = backgroundImage.Get()) {
            const int count = static_cast<int>(backgroundVisualSet.size());
            // The second step keeps the result in range for a negative index, as % keeps the sign
            // in C++. With 3 colours, index 4 gives 1, and index -1 gives (-1 + 3) % 3 = 2.
            const int at = ((Index() % count) + count) % count;
            background->SetColor(backgroundVisualSet[static_cast<size_t>(at)]);
        }
    // 3. The cards of what the bundle holds now; without store data the old cards stay.
    if (bundle == nullptr || !bundle->IsInitialized()) return;
    RectTransform* container = cardsContainer.Get();
    if (container == nullptr || shopItemCardWidgetTemplate == nullptr) return;
    Transform& holder = container->GetTransform();
    for (int i = 0; i < holder.ChildCount(); ++i)
        if (Transform* child = holder.GetChild(i)) {
            // Out of the layout at once; gone at the end of the frame.
            child->Object().SetActive(false);
            // The child is still counted until the frame ends, so the loop can walk forwards by
            // index without skipping any.
            child->Object().Destroy();
        }
    const auto subProducts = bundle->SubProducts();
    // Slot i belongs to subProducts[i]. A card that cannot be made leaves its slot empty, so
    // readers of ItemCardWidgets must allow for empty references.
    _itemCardWidgets.assign(subProducts.size(), Ref<IAPProductCardWidget>());
    for (size_t i = 0; i < subProducts.size(); ++i) {
        SceneObject* object = Scene::Instantiate(*shopItemCardWidgetTemplate, &container->Object());
        auto* card = object != nullptr ? object->GetComponent<IAPProductCardWidget>() : nullptr;
        if (card == nullptr) continue;
        object->SetActive(true);
        card->Initialize(subProducts[i]);
        _itemCardWidgets[i] = card;
    }
}

const SceneObject* BundleShopItemWidget::CreateTemplate() {
    SceneObject* root = Scene::CreateTemplate("BundleShopItemWidget");
    RectTransform& rect = RectTransform::Of(*root);
    UiTheme::AnchorCenter(rect, {900.f, ShopEntryLook::BundleEntryHeight});
    auto* layout = root->AddComponent<LayoutElement>();
    // Minimum and preferred height are the same, so a parent layout that runs short of space has
    // no lower height to shrink the entry to.
    layout->SetPreferredHeight(ShopEntryLook::BundleEntryHeight);
    layout->SetMinHeight(ShopEntryLook::BundleEntryHeight);
    Image* background = UiTheme::MakePanel(rect, "Background", DefaultBackgrounds().front(), UiTheme::RadiusLarge);
    background->RaycastTarget = true;

    RectTransform& title = UiTheme::MakeRect(rect, "Title");
    UiTheme::AnchorTop(title, TitleHeight, TitleTop, UiTheme::Padding);
    Text* titleLabel = UiTheme::MakeLineLabel(title, "TitleText", "", UiTheme::FontLarge, UiTheme::Gold);
    RectTransform& description = UiTheme::MakeRect(rect, "Description");
    UiTheme::AnchorTop(description, DescriptionHeight, DescriptionTop, UiTheme::Padding);
    Text* descriptionLabel =
        UiTheme::MakeLineLabel(description, "DescriptionText", "", UiTheme::FontSmall, UiTheme::TextMuted);

    // The cards in a centred row.
    RectTransform& cards = UiTheme::MakeRect(rect, "Cards");
    UiTheme::AnchorTop(cards, IAPProductCardWidget::Height, CardsTop, UiTheme::Padding);
    auto* row = cards.Object().AddComponent<HorizontalLayoutGroup>();
    row->Spacing = UiTheme::Spacing;
    row->ChildAlignment = TextAnchor::MiddleCenter;
    // The row only places the cards: with control and expansion off they keep their own size, and
    // spare width stays at the sides instead of stretching them.
    row->ChildControlWidth = false;
    row->ChildControlHeight = false;
    row->ChildForceExpandWidth = false;
    row->ChildForceExpandHeight = false;

    // The buy button at the bottom, or the owned line once owned.
    RectTransform& buyArea = UiTheme::MakeRect(rect, "DefaultContent");
    UiTheme::AnchorAt(buyArea, {0.5f, 0.f}, ShopEntryLook::BundleBuySize, {0.f, BuyBottom});
    ShopEntryLook::BuyButton buy = ShopEntryLook::MakeBuyButton(buyArea, ShopEntryLook::BundleBuySize);
    RectTransform& owned = UiTheme::MakeRect(rect, "PurchasedContent");
    // Same anchor, size and offset as the buy area, so either content can take the other's place
    // without moving anything. The owned one starts inactive.
    UiTheme::AnchorAt(owned, {0.5f, 0.f}, ShopEntryLook::BundleBuySize, {0.f, BuyBottom});
    ShopEntryLook::MakeOwnedLine(owned);
    owned.Object().SetActive(false);

    auto* widget = root->AddComponent<BundleShopItemWidget>();
    widget->titleText = titleLabel;
    widget->descriptionText = descriptionLabel;
    widget->priceText = buy.Price;
    widget->deactiveImages = {Ref<Image>(buy.Deactive)};
    widget->pendingImage = buy.Pending;
    widget->defaultContent = &buyArea;
    widget->purchasedContent = &owned;
    widget->buyButton = Ref<Button>(buy.Button);
    widget->cardsContainer = &cards;
    widget->backgroundImage = background;
    // The widget gets its own copy of the colours, so a change to one entry's set does not reach
    // the shared defaults.
    widget->backgroundVisualSet = DefaultBackgrounds();
    widget->shopItemCardWidgetTemplate = IAPProductCardWidget::CreateTemplate();
    return root;
}
