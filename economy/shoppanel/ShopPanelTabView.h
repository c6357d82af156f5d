#pragma once
// ShopPanelTabView: one tab of the shop's scroll list (bundles or gold packs): a widget per
// shop item made from its template in the items container, built once. When the container's
// size changes the tab takes the container's height and raises OnSizeChanged, so the shop
// re-measures its scrolled content; a widget's update is passed on as OnItemUpdate.
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class CanvasGroup;
class LayoutGroup;
class RectTransform;
class SceneObject;
} // namespace Platform

class ContentSizeListener;
class ShopItemBase;
class ShopItemWidgetBase;

class ShopPanelTabView : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ShopPanelTabView)

    static constexpr float ShowSeconds = 0.25f;
    static constexpr float HeaderHeight = 96.f;
    static constexpr float EntrySpacing = 28.f;

    ShopPanelTabView() = default;
    ShopPanelTabView(const ShopPanelTabView& other);

    // --- Set by the builder.
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<Platform::LayoutGroup> itemsContainer;
    Platform::Ref<ContentSizeListener> contentSizeListener;
    // The entry template (not in the scene); owned by the scene's templates.
    const Platform::SceneObject* itemWidgetTemplate = nullptr;
    std::vector<Platform::Ref<Platform::RectTransform>> animatingTargets;

    bool IsInitialized() const { return _isInitialized; }
    const std::vector<Platform::Ref<ShopItemWidgetBase>>& ItemWidgets() const { return _itemWidgets; }

    Platform::Event<ShopPanelTabView*> OnSizeChanged;
    Platform::Event<ShopPanelTabView*> OnItemUpdate;

    // items: null for no list (nothing is made).
    void Initialize(const std::vector<std::shared_ptr<ShopItemBase>>* items);
    void CreateItemWidgets(const std::vector<std::shared_ptr<ShopItemBase>>* items);
    // The container laid out at once; the tab's height becomes the container's height minus the
    // container's anchored y; then OnSizeChanged.
    void ContentSizeChanged();
    void Show();
    void Hide();
    int ActiveItemWidgetCount() const;

    // A tab under parent (a full-width column that grows with its entries) with the template.
    static ShopPanelTabView* Create(Platform::RectTransform& parent, const char* name, const char* title,
                                    const Platform::SceneObject* itemTemplate);

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    std::vector<Platform::Ref<ShopItemWidgetBase>> _itemWidgets;
    Platform::Ref<ContentSizeListener> _subscribedListener;
    bool _isInitialized = false;
    bool _resizing = false;
};
