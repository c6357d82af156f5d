/*
 * Fills one shop tab with a widget per shop item and keeps the tab as tall as its header and
 * entries together. Initialize listens to the container's size before it creates the widgets; a
 * size change runs ContentSizeChanged, which lays the container out again, resizes the tab and
 * raises OnSizeChanged for the owner. Updates of the entries are passed on through OnItemUpdate.
 * Show and Hide are counterparts: Hide leaves the animated targets at scale zero and Show grows
 * them back. Create builds the empty tab.
 */
#include "economy/shoppanel/ShopPanelTabView.h"

#include "core/ui/kit/ContentSizeListener.h"
#include "core/ui/kit/UiTheme.h"
#include "economy/shop/ShopItemBase.h"
#include "economy/shoppanel/ShopItemWidgetBase.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace Platform;

ShopPanelTabView::ShopPanelTabView(const ShopPanelTabView& other)
    : Component(other), canvasGroup(other.canvasGroup), itemsContainer(other.itemsContainer),
      contentSizeListener(other.contentSizeListener), itemWidgetTemplate(other.itemWidgetTemplate),
      animatingTargets(other.animatingTargets) {}

// The template is not remapped, so a copy creates its entries from the same one. The list of
// widgets isn't copied either and starts empty.
void ShopPanelTabView::OnCloned(const CloneContext& context) {
    context.Remap(canvasGroup);
    context.Remap(itemsContainer);
    context.Remap(contentSizeListener);
    for (auto& target : animatingTargets) context.Remap(target);
}

void ShopPanelTabView::Initialize(const std::vector<std::shared_ptr<ShopItemBase>>* items) {
    if (_isInitialized) return;
    if (ContentSizeListener* listener = contentSizeListener.Get()) {
        _subscribedListener = listener;
        listener->OnChanged.Subscribe(this, [this] { ContentSizeChanged(); });
    }
    CreateItemWidgets(items);
    _isInitialized = true;
}

void ShopPanelTabView::CreateItemWidgets(const std::vector<std::shared_ptr<ShopItemBase>>* items) {
    if (items == nullptr) return;
    LayoutGroup* container = itemsContainer.Get();
    for (const auto& ref : _itemWidgets)
        if (ShopItemWidgetBase* widget = ref.Get()) widget->OnItemUpdate.Unsubscribe(this);
    _itemWidgets.clear();
    if (container == nullptr) return;
    Transform& holder = container->GetTransform();
    for (int i = 0; i < holder.ChildCount(); ++i)
        if (Transform* child = holder.GetChild(i)) {
            child->Object().SetActive(false);
            child->Object().Destroy();
        }
    // Slots line up with the items by index. If the second of three widgets can't be created the
    // list is {w0, empty, w2}, so readers must test each reference.
    _itemWidgets.assign(items->size(), Ref<ShopItemWidgetBase>());
    if (itemWidgetTemplate == nullptr) return;
    for (size_t i = 0; i < items->size(); ++i) {
        SceneObject* object = Scene::Instantiate(*itemWidgetTemplate, &container->Object());
        auto* widget = object != nullptr ? object->GetComponent<ShopItemWidgetBase>() : nullptr;
        if (widget == nullptr) continue;
        // Active before Initialize, so a widget that hides itself from then on is not shown again
        // by this loop.
        object->SetActive(true);
        widget->Initialize((*items)[i], static_cast<int>(i));
        widget->OnItemUpdate.Subscribe(this, [this](ShopItemWidgetBase*) { OnItemUpdate.Raise(this); });
        _itemWidgets[i] = widget;
    }
}

void ShopPanelTabView::ContentSizeChanged() {
    LayoutGroup* container = itemsContainer.Get();
    // The forced rebuild below can change the container's size and bring the listener back here;
    // the flag stops that nested call.
    if (container == nullptr || _resizing) return;
    _resizing = true;
    RectTransform& containerRect = RectTransform::Of(container->Object());
    LayoutRebuilder::ForceRebuildLayoutImmediate(containerRect);
    RectTransform& own = RectTransform::Of(Object());
    // The container hangs below the header with a negative y, so subtracting it adds the header.
    // At y = -100 and a height of 500 the tab becomes 600 tall.
    const float height = containerRect.Size().y - containerRect.AnchoredPosition().y;
    own.SetSizeDelta({own.SizeDelta().x, height});
    // Lowered before the event, so a size change caused by a listener is handled and not
    // swallowed.
    _resizing = false;
    OnSizeChanged.Raise(this);
}

void ShopPanelTabView::Show() {
    Object().SetActive(true);
    if (CanvasGroup* group = canvasGroup.Get()) {
        group->Alpha = 1.f;
        group->BlocksRaycasts = true;
        group->Interactable = true;
    }
    // Drops a show still running; it is found through the target that SetTarget assigns below. The
    // scale grows from its current value, so the pop is visible after Hide has set it to zero.
    Tweens::KillTarget(this);
    SequenceHandle sequence = Tweens::NewSequence();
    for (const auto& ref : animatingTargets)
        if (RectTransform* target = ref.Get()) sequence.Join(Tweens::Scale(target->GetTransform(), 1.f, ShowSeconds));
    sequence.SetEase(Ease::OutBack).SetTarget(static_cast<const void*>(this)).SetLink(&Object(), true);
}

void ShopPanelTabView::Hide() {
    Object().SetActive(false);
    if (CanvasGroup* group = canvasGroup.Get()) {
        group->Alpha = 0.f;
        group->BlocksRaycasts = false;
        group->Interactable = false;
    }
    // Stopped before the scale is zeroed, or a running show would grow the targets again.
    Tweens::KillTarget(this);
    for (const auto& ref : animatingTargets)
        if (RectTransform* target = ref.Get()) target->GetTransform().SetLocalScale(Vector3::Zero());
}

int ShopPanelTabView::ActiveItemWidgetCount() const {
    int count = 0;
    // ActiveSelf looks at the entry's own flag, so entries count even while the whole tab is
    // inactive.
    for (const auto& ref : _itemWidgets)
        if (const ShopItemWidgetBase* widget = ref.Get(); widget != nullptr && widget->Object().ActiveSelf()) ++count;
    return count;
}

void ShopPanelTabView::OnDestroy() {
    OnSizeChanged.Clear();
    OnItemUpdate.Clear();
    if (ContentSizeListener* listener = _subscribedListener.Get()) listener->OnChanged.Unsubscribe(this);
    for (const auto& ref : _itemWidgets)
        if (ShopItemWidgetBase* widget = ref.Get()) widget->OnItemUpdate.Unsubscribe(this);
    Tweens::KillTarget(this);
}

ShopPanelTabView* ShopPanelTabView::Create(RectTransform& parent, const char* name, const char* title,
                                           const SceneObject* itemTemplate) {
    RectTransform& root = UiTheme::MakeRect(parent, name);
    // Both anchors sit on the parent's top edge, so the size delta's y is the height itself and
    // its x of 0 means full width. With the pivot at the top the tab grows downwards.
    root.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    root.SetPivot({0.5f, 1.f});
    root.SetSizeDelta({0.f, HeaderHeight});
    auto* group = root.Object().AddComponent<CanvasGroup>();

    RectTransform& header = UiTheme::MakeRect(root, "Header");
    UiTheme::AnchorTop(header, HeaderHeight - 16.f, 0.f, 8.f);
    UiTheme::MakeLineLabel(header, "TitleText", title, UiTheme::FontLarge, UiTheme::TextLight,
                           HorizontalAlignment::Left);

    RectTransform& items = UiTheme::MakeRect(root, "Items");
    items.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    items.SetPivot({0.5f, 1.f});
    items.SetSizeDelta({0.f, 0.f});
    items.SetAnchoredPosition({0.f, -HeaderHeight});
    auto* column = items.Object().AddComponent<VerticalLayoutGroup>();
    column->Spacing = EntrySpacing;
    column->ChildControlWidth = true;
    column->ChildControlHeight = true;
    column->ChildForceExpandWidth = true;
    column->ChildForceExpandHeight = false;
    items.Object().AddComponent<ContentSizeFitter>()->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* listener = items.Object().AddComponent<ContentSizeListener>();

    auto* tab = root.Object().AddComponent<ShopPanelTabView>();
    tab->canvasGroup = group;
    tab->itemsContainer = Ref<LayoutGroup>(column);
    tab->contentSizeListener = listener;
    tab->itemWidgetTemplate = itemTemplate;
    tab->animatingTargets = {Ref<RectTransform>(&header)};
    return tab;
}
