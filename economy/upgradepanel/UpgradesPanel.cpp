/*
 * Builds the scrolling strip of upgrade cards and carries out the purchases tapped on them. Create
 * makes an empty strip with its card template, and Initialize later fills it from the controller.
 * A card's tap arrives in UpgradeButton_OnClick, which asks the GameManager for the upgrade and on
 * success refreshes the cards through MainPlayerCurrencyUpdated. That method must also be called
 * when money changes elsewhere, as it decides which cards can be tapped and which show the
 * advertisement mark. _upgradeButtons holds references to the cards, tested before use because a
 * card may be gone.
 */
#include "economy/upgradepanel/UpgradesPanel.h"

#include "core/game/GameManager.h"
#include "core/ui/kit/UiTheme.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/upgrades/UpgradesController.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

// The first call counts even when it ends early for want of a controller, container or template;
// later calls return at once. Old children are destroyed before the list is cleared and refilled,
// so the list names just the cards made here.
void UpgradesPanel::Initialize(UpgradesController* controller) {
    if (IsInitialized) return;
    IsInitialized = true;
    upgradesController = controller;
    Platform::RectTransform* container = itemsContainer.Get();
    if (container != nullptr) GenericUtilities::DestroyAllChildren(container->GetTransform());
    _upgradeButtons.clear();
    if (controller == nullptr) {
        Platform::Log::Error("UpgradesPanel: no upgrades controller; the strip stays empty");
        return;
    }
    if (container == nullptr || upgradeItemWidgetTemplate == nullptr) {
        Platform::Log::Error("UpgradesPanel: no card template or container; the strip stays empty");
        return;
    }
    for (const auto& item : controller->AllUpgradeItems()) {
        // An item with a negative priority gets no card; priority 0 does. The others keep the
        // controller's order.
        if (item->Priority() < 0) continue;
        Platform::SceneObject* object = Platform::Scene::Instantiate(*upgradeItemWidgetTemplate, &container->Object());
        auto* widget = object != nullptr ? object->GetComponent<UpgradeItemWidget>() : nullptr;
        if (widget == nullptr) continue;
        widget->OnClick.Subscribe(this, &UpgradesPanel::UpgradeButton_OnClick);
        widget->Initialize(*item);
        _upgradeButtons.emplace_back(widget);
    }
}

// A refused upgrade returns early and leaves the card as it is. After a successful one the level
// and price of this card change, and the money may too, so its texts are renewed first and then
// the state of the whole strip, which also makes a card blocked by its advertisement tappable
// again if it can be paid for.
void UpgradesPanel::UpgradeButton_OnClick(UpgradeItemWidget* widget, bool isRewarded) {
    GameManager* manager = GameManager::Instance;
    if (widget == nullptr || widget->UpgradeItem() == nullptr || manager == nullptr) return;
    if (!manager->TryUpgradeItem(*widget->UpgradeItem(), manager->PlayerWallet.get(), isRewarded, false)) return;
    widget->UpdateData();
    MainPlayerCurrencyUpdated(manager->PlayerWallet != nullptr ? manager->PlayerWallet->CurrencyAmount() : 0);
}

void UpgradesPanel::MainPlayerCurrencyUpdated(int money) {
    const auto* ads = KaltroGames::Marketing::MarketingManager::Ads();
    // Asked once for the whole pass, so the cards are judged by the same answer.
    const bool ready = ads != nullptr && ads->IsRewardedAdsReady();
    for (const auto& ref : _upgradeButtons) {
        UpgradeItemWidget* widget = ref.Get();
        UpgradeItemBase* item = widget != nullptr ? widget->UpgradeItem() : nullptr;
        if (item == nullptr) continue;
        const int price = item->Price();
        // An advertisement is offered only when money is short. At price 80, money 80 gives a
        // plain money card; money 50 gives the advertisement mark if the item allows it and one is
        // ready, otherwise a card that cannot be tapped.
        const bool rewardedActive = money < price && item->RewardedOpen() && ready;
        widget->SetActive(money >= price || rewardedActive);
        widget->SetRewardedActive(rewardedActive);
    }
}

void UpgradesPanel::UpdateUpgradeItems() {
    for (const auto& ref : _upgradeButtons)
        if (UpgradeItemWidget* widget = ref.Get()) widget->UpdateData();
}

// The cards' events hold this panel as listener, so it must leave them before it goes.
void UpgradesPanel::OnDestroy() {
    for (const auto& ref : _upgradeButtons)
        if (UpgradeItemWidget* widget = ref.Get()) widget->OnClick.Unsubscribe(this);
}

UpgradesPanel* UpgradesPanel::Create(Platform::RectTransform& parent) {
    Platform::RectTransform& root = UiTheme::MakeRect(parent, "UpgradesPanel");
    UiTheme::Stretch(root);
    auto* panel = root.Object().AddComponent<UpgradesPanel>();
    // The strip's backdrop catches the pointer, so a drag between the cards scrolls too.
    UiTheme::MakePanel(root, "Background", UiTheme::Panel, UiTheme::RadiusLarge)->RaycastTarget = true;

    Platform::RectTransform& viewport = UiTheme::MakeRect(root, "Viewport");
    UiTheme::Stretch(viewport, 8.f);
    viewport.Object().AddComponent<Platform::RectMask>();

    Platform::RectTransform& content = UiTheme::MakeRect(viewport, "Items");
    // Anchored and pivoted at the viewport's top edge, so the list takes the viewport's width and
    // grows downwards as cards are added.
    content.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    content.SetPivot({0.5f, 1.f});
    content.SetOffsetMin({0.f, 0.f});
    content.SetOffsetMax({0.f, 0.f});
    auto* column = content.Object().AddComponent<Platform::VerticalLayoutGroup>();
    column->Spacing = UiTheme::Spacing * 0.75f;
    column->ChildControlWidth = true;
    // The column takes each card's height from its layout element, and without forced expansion a
    // short list is not stretched to fill the strip. Three cards need 3 x 124 = 372 units plus two
    // gaps.
    column->ChildControlHeight = true;
    column->ChildForceExpandWidth = true;
    column->ChildForceExpandHeight = false;
    // Sets the content's height to the sum of the cards and gaps, which gives the scroll view its
    // range.
    content.Object().AddComponent<Platform::ContentSizeFitter>()->VerticalFit =
        Platform::ContentSizeFitter::FitMode::PreferredSize;
    panel->itemsContainer = Platform::Ref<Platform::RectTransform>(&content);

    auto* scroll = root.Object().AddComponent<Platform::ScrollRect>();
    scroll->Content = Platform::Ref<Platform::RectTransform>(&content);
    scroll->Viewport = Platform::Ref<Platform::RectTransform>(&viewport);
    scroll->Horizontal = false;
    scroll->Vertical = true;
    scroll->Movement = Platform::ScrollRect::MovementType::Clamped;
    panel->scrollRect = Platform::Ref<Platform::ScrollRect>(scroll);

    // Made here so that the template is ready for Initialize and for the installer, which clones
    // it as soon as Create returns.
    panel->upgradeItemWidgetTemplate = UpgradeItemWidget::CreateTemplate();
    return panel;
}
