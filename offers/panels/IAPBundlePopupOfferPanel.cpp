/*
 * Shows a purchasable bundle as a grid of product cards with a store price button. OnInitialize
 * takes the bundle from the popup's offer and subscribes to its updates and to finished purchases.
 * Cards are built at once if the bundle is ready, and rebuilt on each later update. A successful
 * purchase of this bundle closes the popup. Unbind ends both subscriptions, before a new bundle is
 * taken and on destruction.
 */
#include "offers/panels/IAPBundlePopupOfferPanel.h"

#include <algorithm>
#include <cmath>

#include "core/ui/kit/UiTheme.h"
#include "economy/shoppanel/IAPProductButton.h"
#include "economy/shoppanel/IAPProductCardWidget.h"
#include "marketing/InAppPurchase/IAPBundle.h"
#include "marketing/InAppPurchase/IAPProduct.h"
#include "marketing/InAppPurchase/InAppPurchaseManager.h"
#include "marketing/MarketingManager.h"
#include "offers/panels/PopupOfferPanelLayout.h"
#include "offers/popups/IAPBundlePopupOffer.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace IAP = KaltroGames::Marketing::InAppPurchase;
using KaltroGames::Marketing::MarketingManager;

namespace {
// Two rows of 270 and one gap of 16, 556 in all; the gap is written out here, so it must change
// together with GridSpacing.
constexpr float GridHeight = 2.f * 270.f + 16.f;
constexpr float GridSpacing = 16.f;
constexpr int GridColumns = 3;
} // namespace

// Finds the largest uniform scale at which the whole grid still fits its container. The result is
// either at least 1 or 0, where 0 tells the caller to leave the scale alone; cards are never
// shrunk.
float IAPBundlePopupOfferPanel::AutoScaleFor(int columns, int cards, Platform::Vector2 container, Platform::Vector2 cell,
                                             Platform::Vector2 spacing) {
    if (columns < 1 || cards < 1) return 0.f;
    // Rows after the first: with 3 columns, 3 cards give 0 and 4 cards give 1.
    const int rowsBelow = (cards - 1) / columns;
    const float width = cell.x * static_cast<float>(columns) + spacing.x * static_cast<float>(columns - 1);
    const float height = cell.y * static_cast<float>(rowsBelow + 1) + spacing.y * static_cast<float>(rowsBelow);
    if (!(width > 0.f) || !(height > 0.f)) return 0.f;
    // The tighter side decides. Four cards of 200 x 270 in 3 columns with gaps of 16 need 632 x
    // 556; a container of 948 x 695 allows 1.5 across but 1.25 down, so the result is 1.25.
    const float s = std::min(container.x / width, container.y / height);
    return std::isfinite(s) && s >= 1.f ? s : 0.f;
}

void IAPBundlePopupOfferPanel::OnInitialize() {
    // Has to come before IAPBundle is replaced, since Unbind reaches the old subscription through
    // that pointer; it also keeps a repeated initialization from subscribing twice.
    Unbind();
    BundlePopupOffer = dynamic_cast<IAPBundlePopupOffer*>(PopupOffer);
    IAPBundle = BundlePopupOffer != nullptr ? BundlePopupOffer->Bundle() : nullptr;
    if (IAPBundle == nullptr) return;
    // A bundle that isn't ready yet gets no cards here; the update subscription below builds them
    // once it is.
    if (IAPBundle->IsInitialized()) {
        CreateItemCardWidgets();
        ApplyCardContainerAutoScale();
    }
    IAPBundle->OnUpdate.Subscribe(this, [this](IAP::IAPProduct* product) { IAPBundle_OnUpdate(product); });
    _purchases = MarketingManager::InAppPurchase();
    if (_purchases != nullptr)
        _purchases->OnPurchaseFinished.Subscribe(
            this, [this](IAP::IAPProduct* product, bool isFromRestore, bool success, const std::string& error) {
                InAppPurchase_OnPurchaseFinished(product, isFromRestore, success, error);
            });
    // The button is initialized once and skipped when the popup is initialized again.
    if (IAPProductButton* button = iapProductButton.Get(); button != nullptr && !button->IsInitialized())
        button->Initialize(IAPBundle.get());
}

// Also called by IAPBundle_OnUpdate, to refresh the price of a popup already on screen.
void IAPBundlePopupOfferPanel::OnShown() {
    if (Platform::Text* text = claimText.Get(); text != nullptr && IAPBundle != nullptr) text->SetText(IAPBundle->PriceText());
}

// Rebuilds the title and all cards from the bundle's current products. The title is set first, so
// it is updated even when the panel has no grid.
void IAPBundlePopupOfferPanel::CreateItemCardWidgets() {
    if (IAPBundle == nullptr) return;
    if (Platform::Text* title = titleText.Get()) title->SetText(IAPBundle->Title());
    Platform::GridLayoutGroup* grid = itemCardWidgetsContainer.Get();
    if (grid == nullptr) return;
    Platform::Transform& container = grid->GetTransform();
    for (int i = container.ChildCount() - 1; i >= 0; --i)
        if (Platform::Transform* child = container.GetChild(i)) {
            child->Object().SetActive(false);
            child->Object().Destroy();
        }
    const std::vector<IAP::IAPProductPtr> products = IAPBundle->SubProducts();
    // One empty slot per product: ApplyCardContainerAutoScale reads only the size, as its card
    // count, so this must run before it.
    ItemCardWidgets.assign(products.size(), nullptr);
    if (itemCardWidgetTemplate != nullptr)
        for (const IAP::IAPProductPtr& product : products) {
            Platform::SceneObject* card = Platform::Scene::Instantiate(*itemCardWidgetTemplate, &grid->Object());
            card->SetActive(true);
            if (auto* widget = card->GetComponent<IAPProductCardWidget>()) widget->Initialize(product);
        }
    // Lays the grid out now rather than on a later pass, so the cards are in place before the
    // scale is worked out.
    Platform::LayoutRebuilder::ForceRebuildLayoutImmediate(Platform::RectTransform::Of(grid->Object()));
}

void IAPBundlePopupOfferPanel::ApplyCardContainerAutoScale() {
    Platform::GridLayoutGroup* grid = itemCardWidgetsContainer.Get();
    if (grid == nullptr) return;
    const Platform::RectTransform& rect = Platform::RectTransform::Of(grid->Object());
    // Uses the grid's own column count, cell size and spacing, so changes made to them in Create
    // carry over to the scale.
    const float s = AutoScaleFor(grid->ConstraintCount, static_cast<int>(ItemCardWidgets.size()), rect.Size(),
                                 grid->CellSize, grid->Spacing);
    if (s >= 1.f) grid->GetTransform().SetLocalScale(Platform::Vector3(s, s, s));
}

void IAPBundlePopupOfferPanel::IAPBundle_OnUpdate(IAP::IAPProduct*) {
    // Updates that arrive before the bundle is ready are ignored; a later one builds the cards.
    if (IAPBundle == nullptr || !IAPBundle->IsInitialized()) return;
    CreateItemCardWidgets();
    ApplyCardContainerAutoScale();
    if (IsShown) OnShown();
}

void IAPBundlePopupOfferPanel::InAppPurchase_OnPurchaseFinished(IAP::IAPProduct* product, bool, bool success,
                                                                const std::string&) {
    // The manager reports purchases of every product, so the pointer comparison picks out this
    // bundle. A failed purchase leaves the popup open, and a restored one closes it just like a
    // new one.
    if (!IsShown || !success || IAPBundle == nullptr || product != IAPBundle.get()) return;
    ClosePopup(true, false);
}

// Can be called repeatedly and before anything was bound. IAPBundle itself stays set; only the
// purchase manager pointer is cleared.
void IAPBundlePopupOfferPanel::Unbind() {
    if (IAPBundle != nullptr) IAPBundle->OnUpdate.Unsubscribe(this);
    if (_purchases != nullptr) _purchases->OnPurchaseFinished.Unsubscribe(this);
    _purchases = nullptr;
}

void IAPBundlePopupOfferPanel::OnDestroy() {
    // Both subscriptions hold lambdas that capture this, so they must end before the panel is
    // gone.
    Unbind();
    PopupOfferPanelBase::OnDestroy();
}

// Builds the frame, the grid and the purchase button, but no cards: those wait for OnInitialize,
// when the offer's bundle is known. The title and the value text set here are starting texts, and
// the bundle's own title replaces the first.
IAPBundlePopupOfferPanel* IAPBundlePopupOfferPanel::Create(Platform::RectTransform& parent, PopupDisplayStyle style,
                                                           int bundleID) {
    PopupOfferPanelLayout::Parts parts;
    // The ID becomes part of the object's name, so the panels of different bundles can be told
    // apart.
    auto* panel = PopupOfferPanelLayout::Make<IAPBundlePopupOfferPanel>(
        parent, style, "IAPBundlePopupOfferPanel" + std::to_string(bundleID), "SPECIAL BUNDLE",
        PopupOfferPanelLayout::Claim::None, GridHeight, parts);
    panel->bundleID = bundleID;
    panel->titleText = parts.Title;
    if (parts.ValueText != nullptr) {
        parts.ValueText->SetText("Everything in one pack");
        parts.ValueText->SetColor(UiTheme::Premium);
    }
    Platform::RectTransform& gridRect = UiTheme::MakeRect(*parts.Content, "ItemCardWidgetsContainer");
    UiTheme::Stretch(gridRect);
    auto* grid = gridRect.Object().AddComponent<Platform::GridLayoutGroup>();
    grid->CellSize = {IAPProductCardWidget::Width, IAPProductCardWidget::Height};
    grid->Spacing = {GridSpacing, GridSpacing};
    grid->GridConstraint = Platform::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->ConstraintCount = GridColumns;
    grid->ChildAlignment = Platform::TextAnchor::MiddleCenter;
    panel->itemCardWidgetsContainer = grid;
    panel->itemCardWidgetTemplate = IAPProductCardWidget::CreateTemplate();
    Platform::Text* price = nullptr;
    // Claim::None leaves out the usual claim controls, so the purchase button takes the claim
    // area. The call also hands back its price text, which OnShown fills through claimText.
    panel->iapProductButton = PopupOfferPanelLayout::MakePurchaseButton(*parts.ClaimArea, &price);
    panel->claimText = price;
    return panel;
}
