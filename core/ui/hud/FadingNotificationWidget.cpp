/*
 * Turns a request for a floating text into a running item taken from a pool. ShowNotification
 * checks the interval, converts both ends of the path with ToLocal, gets an item from TakeItem and
 * hands it the text and the callback. An item is free again as soon as IsAlive is false, so there
 * is no explicit return step, and the pools hold references to idle and live items alike. Create
 * builds a widget around two shared templates, while Initialize sets the timer that the interval
 * check reads.
 */
#include "core/ui/hud/FadingNotificationWidget.h"

#include <utility>

#include "core/ui/hud/FadingNotificationItem.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using Platform::Vector2;

namespace {
// Game time is a float sum of frame times: a text exactly one interval after the last one
// must not be dropped for a rounding error.
constexpr float IntervalTolerance = 1e-4f;

// Both labels of an item come from here and stretch over the same parent, so shadow and text lay
// out alike and differ only in colour and offset.
Platform::Text* AddLabel(Platform::SceneObject& parentTemplate, const char* name, const Platform::Color& color,
                         const Vector2& offset) {
    Platform::SceneObject* object = Platform::Scene::CreateTemplate(name, &parentTemplate);
    Platform::RectTransform& rect = Platform::RectTransform::Of(*object);
    rect.StretchToParent();
    rect.SetAnchoredPosition(offset);
    auto* text = object->AddComponent<Platform::Text>();
    text->SetText("");
    text->SetFontSize(UiTheme::FontLarge);
    text->SetBold(true);
    text->SetColor(color);
    text->SetAlignment(Platform::HorizontalAlignment::Center, Platform::VerticalAlignment::Middle);
    text->SetWordWrap(false);
    text->RaycastTarget = false;
    return text;
}
} // namespace

// The pools, the timer and the initialised flag keep their default values. Sharing pool entries
// would let two widgets take and restart the same item.
FadingNotificationWidget::FadingNotificationWidget(const FadingNotificationWidget& other)
    : Platform::Component(other),
      canvas(other.canvas),
      hoverDistance(other.hoverDistance),
      positiveItemTemplate(other.positiveItemTemplate),
      negativeItemTemplate(other.negativeItemTemplate),
      MinNotificationInterval(other.MinNotificationInterval) {}

// The item component goes on the root, next to the canvas group, because TakeItem looks for it on
// the instantiated object itself. A replacement template must keep it there, or TakeItem rejects
// the copy.
Platform::SceneObject* FadingNotificationWidget::CreateItemTemplate(const std::string& name, bool isNegative) {
    Platform::SceneObject* root = Platform::Scene::CreateTemplate(name);
    Platform::RectTransform& rect = Platform::RectTransform::Of(*root);
    rect.SetSizeDelta({640.f, 110.f});
    auto* group = root->AddComponent<Platform::CanvasGroup>();
    group->BlocksRaycasts = false;
    group->Interactable = false;
    // A dark copy a little down and right keeps the text readable over the bright playfield.
    Platform::Text* shadow = AddLabel(*root, "Shadow", Platform::Color(0.f, 0.f, 0.f, 0.55f), {4.f, -5.f});
    Platform::Text* text = AddLabel(*root, "Text", isNegative ? UiTheme::Danger : UiTheme::Money, {});
    auto* item = root->AddComponent<FadingNotificationItem>();
    item->canvasGroup = group;
    item->itemText = text;
    item->shadowText = shadow;
    return root;
}

FadingNotificationWidget* FadingNotificationWidget::Create(Platform::RectTransform& parent, const std::string& name) {
    // The templates are shared by every widget made here (and survive a scene reload).
    static Platform::Ref<Platform::SceneObject> positiveTemplate;
    static Platform::Ref<Platform::SceneObject> negativeTemplate;
    // Tested on each call instead of being set in the static's initialiser, so a reference that
    // has become empty is filled again by the next Create.
    if (!positiveTemplate) positiveTemplate = CreateItemTemplate("FadingNotificationItemPositive", false);
    if (!negativeTemplate) negativeTemplate = CreateItemTemplate("FadingNotificationItemNegative", true);

    Platform::RectTransform& rect = UiTheme::MakeRect(parent, name);
    UiTheme::Stretch(rect);
    auto* group = rect.Object().AddComponent<Platform::CanvasGroup>();
    group->BlocksRaycasts = false;
    group->Interactable = false;
    auto* widget = rect.Object().AddComponent<FadingNotificationWidget>();
    widget->positiveItemTemplate = positiveTemplate;
    widget->negativeItemTemplate = negativeTemplate;
    return widget;
}

// The first call starts with empty pools; a later one only stops the live texts, so their items
// can be reused. Both paths reset the rotation and the timer.
void FadingNotificationWidget::Initialize() {
    if (!canvas) canvas = GetComponentInParent<Platform::Canvas>();
    if (_isInitialized) {
        CollectAllAliveFadingNotificationItem();
    } else {
        _positivePool.clear();
        _negativePool.clear();
    }
    GetTransform().SetRotation(Platform::Quaternion::Identity());
    _isInitialized = true;
    // One interval before time zero: with an interval of 0.1 and game time 0 the gap is 0 - (-0.1)
    // = 0.1, which passes the check in ShowNotification.
    _lastNotificationTime = -MinNotificationInterval;
}

// Without a canvas the conversion gets a null camera. If it fails, the result is the local origin,
// which is the widget's pivot.
Vector2 FadingNotificationWidget::ToLocal(const Vector2& screenPoint) const {
    const Platform::Canvas* c = canvas.Get();
    const Platform::Camera* camera = c != nullptr ? c->EventCamera() : nullptr;
    Vector2 local = Vector2::Zero();
    if (!Platform::RectTransform::ScreenPointToLocalPointInRectangle(Platform::RectTransform::Of(Object()), screenPoint,
                                                                     camera, local))
        return Vector2::Zero();
    return local;
}

// Takes the first idle item of the pool and instantiates a new one only when none is idle, so a
// pool grows to the largest number of texts that were live together. Returns null when the
// template is unset or unusable; the caller must handle that.
FadingNotificationItem* FadingNotificationWidget::TakeItem(bool isNegative) {
    auto& pool = isNegative ? _negativePool : _positivePool;
    for (const auto& ref : pool) {
        FadingNotificationItem* item = ref.Get();
        // An empty reference is passed over but stays in the pool.
        if (item == nullptr || item->IsAlive()) continue;
        item->Object().SetActive(true);
        return item;
    }
    const Platform::SceneObject* itemTemplate = (isNegative ? negativeItemTemplate : positiveItemTemplate).Get();
    if (itemTemplate == nullptr) return nullptr;
    Platform::SceneObject* copy = Platform::Scene::Instantiate(*itemTemplate, &Object());
    if (copy == nullptr) return nullptr;
    auto* item = copy->GetComponent<FadingNotificationItem>();
    if (item == nullptr) {
        Platform::Log::Error("Fading notification template " + itemTemplate->Name() + " has no FadingNotificationItem");
        // The copy is already a child of the widget, so it has to be removed here, or each further
        // attempt would leave another one behind.
        copy->Destroy();
        return nullptr;
    }
    // Anchored at the widget's pivot: anchored positions are then the widget's local points.
    Platform::RectTransform& rect = Platform::RectTransform::Of(*copy);
    const Vector2 pivot = Platform::RectTransform::Of(Object()).Pivot();
    rect.SetAnchors(pivot, pivot);
    copy->SetActive(true);
    // Added only after the checks above, so a failed attempt leaves the pool as it was.
    pool.emplace_back(item);
    return item;
}

// The callback also runs when the text is dropped or no item can be had, so a caller waiting for
// it can go on. A text stopped by Collect is the case in which it stays uncalled.
void FadingNotificationWidget::ShowNotification(std::string text, const Vector2& startScreenPosition,
                                                const Vector2& direction, bool isNegative,
                                                std::function<void()> onComplete) {
    if (!_isInitialized) Initialize();
    // With an interval of 0.1 the limit below is 0.0999: a gap of 0.09995 caused by rounding still
    // shows, a gap of 0.05 is dropped.
    const float now = Platform::Time::GameTime();
    // 1. Too soon after the last one.
    if (now - _lastNotificationTime < MinNotificationInterval - IntervalTolerance) {
        if (onComplete) onComplete();
        return;
    }
    // 2. Start and end in the widget's rectangle.
    const Vector2 start = ToLocal(startScreenPosition);
    // The distance is added in screen units before the conversion, and the length of direction has
    // no effect: (0, 3) with a hoverDistance of 50 gives an offset of (0, 50).
    const Vector2 end = ToLocal(startScreenPosition + direction.Normalized() * hoverDistance);
    // 3. An item.
    FadingNotificationItem* item = TakeItem(isNegative);
    // This must stay ahead of the moves below, since it still needs both text and onComplete.
    if (item == nullptr) {
        Platform::Log::Error("Fading notification widget " + Object().Name() + " has no " +
                             (isNegative ? "negative" : "positive") + " item template for \"" + text + "\"");
        if (onComplete) onComplete();
        return;
    }
    // 4.
    item->StartNotification(start, end, std::move(text), std::move(onComplete));
    // Set only once a text has started, so dropped ones do not extend the wait: with an interval
    // of 0.1, after a text at 1.00 and a drop at 1.05, one at 1.10 shows.
    _lastNotificationTime = now;
}

// Collecting leaves the pool entries in place, so TakeItem can hand the same items out again.
void FadingNotificationWidget::CollectAllAliveFadingNotificationItem() {
    for (auto* pool : {&_negativePool, &_positivePool})
        for (const auto& ref : *pool)
            if (FadingNotificationItem* item = ref.Get(); item != nullptr && item->IsAlive()) item->Collect();
}

// Counted afresh from the items' own state, since they end by themselves without telling the
// widget.
int FadingNotificationWidget::AliveCount() const {
    int count = 0;
    for (const auto* pool : {&_negativePool, &_positivePool})
        for (const auto& ref : *pool)
            if (const FadingNotificationItem* item = ref.Get(); item != nullptr && item->IsAlive()) ++count;
    return count;
}

// Only canvas is remapped; the templates stay those of the source. With the flag cleared, the next
// Initialize or ShowNotification takes the first-time path and empties the pools.
void FadingNotificationWidget::OnCloned(const Platform::CloneContext& context) {
    context.Remap(canvas);
    _isInitialized = false;
}
