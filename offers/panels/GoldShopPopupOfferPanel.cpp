/*
 * Lists the shop's gold packs inside a popup that has no claim of its own. Create builds the
 * frame, the column and the template once; OnInitialize then fills the column from the shop,
 * replacing whatever widgets it held. Create must have set the container and the template before
 * that, or nothing is listed.
 */
#include "offers/panels/GoldShopPopupOfferPanel.h"

#include "core/ui/kit/UiTheme.h"
#include "economy/shop/ShopManager.h"
#include "economy/shoppanel/ConsumableShopItemWidget.h"
#include "economy/shoppanel/ShopEntryLook.h"
#include "economy/shoppanel/ShopItemWidgetBase.h"
#include "offers/panels/PopupOfferPanelLayout.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {
// Sets only the height of the list area; CreateItemWidgets still makes an entry for each pack it
// is given.
constexpr int ShownPacks = 3;
constexpr float PackSpacing = 12.f;
} // namespace

void GoldShopPopupOfferPanel::OnInitialize() {
    const ShopManager* shop = ShopManager::Instance;
    CreateItemWidgets(shop != nullptr ? &shop->GoldShopItems : nullptr);
}

void GoldShopPopupOfferPanel::CreateItemWidgets(const std::vector<std::shared_ptr<ShopItemBase>>* items) {
    Platform::RectTransform* container = itemsContainer.Get();
    // Returns before the old widgets are removed, so a missing shop leaves the list as it was.
    if (items == nullptr || container == nullptr || itemWidgetTemplate == nullptr) return;
    // Runs from the last child to the first, so the remaining indices hold even if a child leaves
    // the container at once.
    for (int i = container->GetTransform().ChildCount() - 1; i >= 0; --i)
        if (Platform::Transform* child = container->GetTransform().GetChild(i)) {
            child->Object().SetActive(false);
            child->Object().Destroy();
        }
    ItemWidgets.clear();
    int index = 0;
    for (const auto& item : *items) {
        Platform::SceneObject* made = Platform::Scene::Instantiate(*itemWidgetTemplate, &container->Object());
        made->SetActive(true);
        if (auto* widget = made->GetComponent<ShopItemWidgetBase>()) {
            widget->Initialize(item, index);
            ItemWidgets.emplace_back(widget);
        }
        // Advances even when the copy carries no widget, so the index passed on stays the item's
        // position in the shop list.
        ++index;
    }
}

GoldShopPopupOfferPanel* GoldShopPopupOfferPanel::Create(Platform::RectTransform& parent, PopupDisplayStyle style) {
    PopupOfferPanelLayout::Parts parts;
    // Three entries have two gaps between them: three entry heights plus 24.
    const float listHeight = ShownPacks * ShopEntryLook::GoldEntryHeight + (ShownPacks - 1) * PackSpacing;
    auto* panel = PopupOfferPanelLayout::Make<GoldShopPopupOfferPanel>(
        parent, style, "GoldShopPopupOfferPanel", "NEED MORE GOLD?", PopupOfferPanelLayout::Claim::None, listHeight,
        parts);
    if (parts.ValueText != nullptr) {
        parts.ValueText->SetText("Get gold to claim the offer");
        parts.ValueText->SetColor(UiTheme::Gold);
    }
    if (parts.DeclineLabel != nullptr) parts.DeclineLabel->SetText("Close");
    Platform::RectTransform& list = UiTheme::MakeRect(*parts.Content, "ItemsContainer");
    UiTheme::Stretch(list);
    auto* column = list.Object().AddComponent<Platform::VerticalLayoutGroup>();
    column->Spacing = PackSpacing;
    column->ChildControlWidth = true;
    column->ChildControlHeight = false;
    column->ChildForceExpandHeight = false;
    panel->itemsContainer = &list;
    panel->itemWidgetTemplate = ConsumableShopItemWidget::CreateTemplate();
    return panel;
}
