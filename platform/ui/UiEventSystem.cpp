/*
 * Turns pointer samples into interface events. SetPointer stores the newest sample and queues the
 * changes between pressed and released; Process replays them through Step once a frame. Step casts
 * the point into the canvases with RaycastAll, then lets UpdateHover, HandleDown, HandleDrag and
 * HandleUp call the handlers of the objects found. One static EventState carries the press, drag
 * and hover from sample to sample, so the order of the samples and of the calls in Step matters.
 */
#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "platform/render/Camera.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IDropHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IInitializePotentialDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiObjectCache.h"
#include "platform/ui/UiRenderer.h"

namespace Platform {
namespace {

struct Sample {
    Vector2 Position;
    bool Pressed = false;
};

// The state shared by the functions here. Objects are held by Ref because a handler may destroy
// them between two steps.
struct EventState {
    bool Installed = false;
    bool Enabled = true;
    bool TouchMode = true;
    float DragThreshold = 10.f;
    bool HasPointer = false;
    std::array<Sample, 8> Queue{};
    int QueueCount = 0;
    // The pressed state of the last queued change, against which SetPointer compares the next
    // sample.
    bool QueuedPressed = false;
    Sample Latest;
    bool PressBeganOverUi = false;
    PointerEventData Data;
    std::vector<RaycastResult> Results;
    std::vector<RaycastResult> QueryResults;
    std::vector<RaycastResult> Hits;      // every hit, back to front
    std::vector<Canvas*> Canvases;
    std::vector<Ref<SceneObject>> Hovered;
    // Number of the last active graphic passed in the current cast; RaycastAll sets it back to 0.
    int Depth = 0;
};

EventState& E() {
    static EventState e;
    return e;
}

// Calls fn on every active handler of interface I on the object; true when there was one.
template <typename I, typename Fn>
bool Execute(SceneObject* o, Fn&& fn) {
    if (o == nullptr || o->IsDestroyed()) return false;
    bool any = false;
    const auto& comps = o->Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        // A handler may remove its own component or add others: the copy keeps this one alive
        // during the call, and the index stays usable when the list grows.
        std::shared_ptr<Component> keep = comps[i];
        auto* h = dynamic_cast<I*>(keep.get());
        if (h == nullptr || keep->IsDestroyed() || !keep->IsActiveAndEnabled()) continue;
        any = true;
        fn(*h);
    }
    return any;
}

template <typename I>
bool HasHandler(const SceneObject* o) {
    for (const auto& c : o->Components())
        if (dynamic_cast<I*>(c.get()) != nullptr && !c->IsDestroyed() && c->IsActiveAndEnabled()) return true;
    return false;
}

// The nearest object at or above o with a handler of I.
template <typename I>
SceneObject* GetEventHandler(SceneObject* o) {
    for (SceneObject* p = o; p != nullptr; p = p->Parent())
        if (!p->IsDestroyed() && HasHandler<I>(p)) return p;
    return nullptr;
}

// Calls the handlers of one object only, the nearest that has any, and returns it so that the
// caller can remember who took the event.
template <typename I, typename Fn>
SceneObject* ExecuteHierarchy(SceneObject* o, Fn&& fn) {
    SceneObject* handler = GetEventHandler<I>(o);
    if (handler) Execute<I>(handler, fn);
    return handler;
}

bool Contains(const std::vector<Ref<SceneObject>>& list, const SceneObject* o) {
    for (const auto& r : list)
        if (r.Get() == o) return true;
    return false;
}

// Walks depth first in drawing order, so later hits lie in front of earlier ones. The state is
// passed by value: what the groups of one branch change does not reach its siblings.
void CastBranch(SceneObject& o, CanvasGroup::State state, const Vector2& point, const Camera* camera, Canvas& canvas,
                bool canvasRoot) {
    if (!o.ActiveInHierarchy() || o.IsDestroyed()) return;
    const UiObjectInfo& info = UiObjectCache::Get(o);
    // A nested canvas with its own sorting does not follow this canvas's order, so its branch is
    // left out here. canvasRoot lets it through when the walk starts at that canvas.
    if (!canvasRoot && info.OwnCanvas && info.OwnCanvas->Enabled() && info.OwnCanvas->OverrideSorting) return;
    for (const CanvasGroup* g : info.Groups) {
        if (g->IsDestroyed() || !g->Enabled()) continue;
        // Drops what the groups above have set before this group adds its own settings.
        if (g->IgnoreParentGroups) state = CanvasGroup::State{};
        g->ApplyTo(state);
    }
    // Nothing of the branch is hit outside a mask.
    if (info.Mask != nullptr && info.Mask->Enabled() && !info.Mask->IsDestroyed() && info.Rect != nullptr &&
        !RectTransform::ContainsScreenPoint(*info.Rect, point, camera))
        return;
    EventState& e = E();
    for (size_t i = 0; i < info.Graphics.size(); ++i) {
        Graphic* g = info.Graphics[i];
        if (g->IsDestroyed() || !g->IsActiveAndEnabled()) continue;
        // Counted before the hit test, so Depth is the place in drawing order and not among the
        // hits. Of three active graphics with the second not a raycast target, the others get 1
        // and 3.
        const int depth = ++e.Depth;
        if (!g->RaycastTarget || !state.BlocksRaycasts || !g->IsRaycastHit(point, camera)) continue;
        RaycastResult r;
        r.Object = Ref<SceneObject>(&o);
        r.Target = Ref<Graphic>(g);
        r.SortingCanvas = Ref<Canvas>(&canvas);
        r.SortOrder = canvas.SortOrder;
        r.Depth = depth;
        r.ScreenPosition = point;
        Vector3 world;
        if (RectTransform::PointOnPlane(g->GetRectTransform(), point, camera, world)) {
            r.WorldPosition = world;
            if (camera) r.Distance = Vector3::Distance(camera->GetTransform().Position(), world);
        }
        e.Hits.push_back(r);
    }
    for (size_t i = 0; i < o.Children().size(); ++i) {
        std::shared_ptr<SceneObject> child = o.Children()[i];
        CastBranch(*child, state, point, camera, canvas, false);
    }
}

void UpdateHover(SceneObject* target) {
    EventState& e = E();
    PointerEventData& d = e.Data;
    SceneObject* old = d.PointerEnter.Get();
    // Without a target the work goes on, so that objects still in the list are left even if the
    // last target no longer exists.
    if (target == old && (target == nullptr || Contains(e.Hovered, target))) return;
    // Leave the objects no longer under the pointer (all when there is no target).
    for (size_t i = e.Hovered.size(); i-- > 0;) {
        SceneObject* h = e.Hovered[i].Get();
        const bool stays = h != nullptr && target != nullptr && target->GetTransform().IsChildOf(&h->GetTransform());
        if (stays) continue;
        if (h) Execute<IPointerExitHandler>(h, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
        e.Hovered.erase(e.Hovered.begin() + static_cast<std::ptrdiff_t>(i));
    }
    d.PointerEnter = Ref<SceneObject>(target);
    // Enter the target and its parents not entered yet, outermost first.
    std::array<SceneObject*, 64> chain{};
    size_t n = 0;
    // The chain is gathered from the target upwards and holds at most 64 objects; the next loop
    // reads it from its end to enter parents first.
    for (SceneObject* p = target; p != nullptr && n < chain.size(); p = p->Parent())
        if (!Contains(e.Hovered, p)) chain[n++] = p;
    for (size_t i = n; i-- > 0;) {
        e.Hovered.push_back(Ref<SceneObject>(chain[i]));
        Execute<IPointerEnterHandler>(chain[i], [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
    }
}

void HandleDown(SceneObject* current) {
    EventState& e = E();
    PointerEventData& d = e.Data;
    d.Pressed = true;
    d.EligibleForClick = true;
    d.Dragging = false;
    d.Used = false;
    d.Delta = Vector2::Zero();
    d.PressPosition = d.Position;
    d.PointerPressRaycast = d.PointerCurrentRaycast;
    e.PressBeganOverUi = current != nullptr;
    SceneObject* press = ExecuteHierarchy<IPointerDownHandler>(current, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Without a down handler the click handler is remembered as pressed, so HandleUp can still
    // match the release with it.
    if (press == nullptr) press = GetEventHandler<IPointerClickHandler>(current);
    d.PointerPress = Ref<SceneObject>(press);
    d.RawPointerPress = Ref<SceneObject>(current);
    // Looked up apart from the press: a button inside a scrolling list may take the press while
    // the list takes the drag.
    SceneObject* drag = GetEventHandler<IDragHandler>(current);
    d.PointerDrag = Ref<SceneObject>(drag);
    if (drag) Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void HandleDrag() {
    EventState& e = E();
    PointerEventData& d = e.Data;
    SceneObject* drag = d.PointerDrag.Get();
    if (drag == nullptr) return;
    if (!d.Dragging) {
        const float threshold = e.DragThreshold;
        // Squared lengths save the root. With a threshold of 10, a move of (6, 7) gives 85 < 100
        // and waits; (6, 8) gives 100 and begins the drag.
        if ((d.Position - d.PressPosition).SqrMagnitude() < threshold * threshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.Dragging = true;
    }
    // The pressed object gets its up event now, and the cleared press keeps HandleUp from sending
    // a second one or a click. An object that handles both press and drag keeps its press.
    if (SceneObject* press = d.PointerPress.Get(); press != nullptr && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.EligibleForClick = false;
        d.PointerPress.Reset();
        d.RawPointerPress.Reset();
    }
    // Read again, since the handlers called above may have destroyed the dragged object.
    if (d.IsPointerMoving() && d.PointerDrag.Get())
        Execute<IDragHandler>(d.PointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void HandleUp(SceneObject* current) {
    EventState& e = E();
    PointerEventData& d = e.Data;
    SceneObject* press = d.PointerPress.Get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(current);
    press = d.PointerPress.Get();  // an up handler may have destroyed it
    if (press != nullptr && press == clickHandler && d.EligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    // The drop goes to what lies under the pointer and comes before the end of the drag, so the
    // drop handler still finds PointerDrag and Dragging set.
    if (d.Dragging) {
        ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(d); });
        if (SceneObject* drag = d.PointerDrag.Get()) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    d.Pressed = false;
    d.Dragging = false;
    d.EligibleForClick = false;
    d.PointerPress.Reset();
    d.RawPointerPress.Reset();
    d.PointerDrag.Reset();
    e.PressBeganOverUi = false;
}

void Step(const Sample& s) {
    EventState& e = E();
    PointerEventData& d = e.Data;
    // Measured from the previous sample, so it must be taken before Position is overwritten.
    d.Delta = s.Position - d.Position;
    d.Position = s.Position;
    if (e.TouchMode && !s.Pressed && !d.Pressed) {
        // A lifted finger touches nothing and hovers over nothing: no cast through the interface
        // on the frames between touches.
        UpdateHover(nullptr);
        return;
    }
    UiEventSystem::RaycastAll(s.Position, e.Results);
    d.RaycastResults = &e.Results;
    // Handlers read the hit from the event data, so it is filled in before any of them is called.
    d.PointerCurrentRaycast = e.Results.empty() ? RaycastResult{} : e.Results.front();
    SceneObject* current = e.Results.empty() ? nullptr : e.Results.front().Object.Get();
    const bool down = s.Pressed && !d.Pressed;
    const bool up = !s.Pressed && d.Pressed;
    SceneObject* hoverTarget = (e.TouchMode && !s.Pressed) ? nullptr : current;
    // A press enters the object before its down event. A release first counts the movement up to
    // its own position as drag, then sends up and click, and only then changes the hover, so in
    // touch mode the exit comes last.
    if (down) {
        UpdateHover(hoverTarget);
        HandleDown(current);
    } else if (up) {
        HandleDrag();
        HandleUp(current);
        UpdateHover(hoverTarget);
    } else {
        UpdateHover(hoverTarget);
        if (d.Pressed) HandleDrag();
    }
}

} // namespace

void UiEventSystem::SetPointer(const Vector2& position, bool pressed) {
    EventState& e = E();
    // NaN or infinity would spread into Delta and the drag distance, so such a sample is dropped
    // whole.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    if (!e.HasPointer) {
        e.HasPointer = true;
        // The first sample starts from its own position, which makes its Delta zero instead of a
        // jump from the origin.
        e.Data.Position = position;
    }
    // Only changes are queued; plain movement just replaces Latest. When the eight places are full
    // the last one is overwritten, so the queue still ends in the newest state.
    if (pressed != e.QueuedPressed) {
        if (e.QueueCount < static_cast<int>(e.Queue.size()))
            e.Queue[static_cast<size_t>(e.QueueCount++)] = Sample{position, pressed};
        else
            e.Queue.back() = Sample{position, pressed};
        e.QueuedPressed = pressed;
    }
    e.Latest = Sample{position, pressed};
}

void UiEventSystem::Process() {
    EventState& e = E();
    if (!e.Enabled || !e.HasPointer) {
        // Changes made meanwhile are dropped, so they are not delivered late once processing
        // resumes.
        e.QueueCount = 0;
        return;
    }
    // A tap between two frames leaves two entries: the first step sends down, the second up and
    // click, and the step for Latest then finds no change.
    for (int i = 0; i < e.QueueCount; ++i) Step(e.Queue[static_cast<size_t>(i)]);
    e.QueueCount = 0;
    Step(e.Latest);
}

void UiEventSystem::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
    EventState& e = E();
    results.clear();
    e.Hits.clear();
    e.Depth = 0;
    RectTransform::BeginPass();
    std::vector<Canvas*>& canvases = e.Canvases;
    UiRenderer::SortedCanvases(canvases);
    for (Canvas* c : canvases) {
        const Camera* camera = nullptr;
        if (c->RootCanvas()->RenderMode == CanvasRenderMode::WorldSpace) {
            camera = c->EventCamera();
            // A world-space canvas cannot be hit without a camera to cast through.
            if (camera == nullptr) continue;
        }
        CanvasGroup::State state;
        // The walk starts at the canvas itself, so the groups above it have to be brought in here.
        if (SceneObject* parent = c->Object().Parent()) state = CanvasGroup::EffectiveState(*parent);
        CastBranch(c->Object(), state, screenPoint, camera, *c, true);
    }
    RectTransform::EndPass();
    // The hits are back to front: the list is front-most first.
    const size_t n = std::min(e.Hits.size(), static_cast<size_t>(MaxRaycastResults));
    for (size_t i = 0; i < n; ++i) {
        results.push_back(e.Hits[e.Hits.size() - 1 - i]);
        results.back().Index = static_cast<int>(i);
    }
    e.Hits.clear();
}

bool UiEventSystem::IsPointerOverUIObject() {
    const EventState& e = E();
    return e.HasPointer && IsPointerOverUIObject(e.Latest.Position);
}

bool UiEventSystem::IsPointerOverUIObject(const Vector2& screenPoint) {
    EventState& e = E();
    // A list of its own, because the event data points at Results and a query between steps must
    // leave that list as it was.
    RaycastAll(screenPoint, e.QueryResults);
    const bool over = !e.QueryResults.empty();
    e.QueryResults.clear();
    return over;
}

bool UiEventSystem::BlocksPointer() {
    const EventState& e = E();
    // A press begun on the interface keeps blocking after the pointer slides off it, until
    // HandleUp clears the flag.
    return (e.Data.Pressed && e.PressBeganOverUi) || IsPointerOverUIObject();
}

const PointerEventData& UiEventSystem::Pointer() { return E().Data; }
const std::vector<RaycastResult>& UiEventSystem::LastRaycastResults() { return E().Results; }
float UiEventSystem::DragThreshold() { return E().DragThreshold; }
// Negative and non-finite values become 0, with which HandleDrag begins a drag even without
// movement.
void UiEventSystem::SetDragThreshold(float pixels) { E().DragThreshold = std::isfinite(pixels) && pixels > 0.f ? pixels : 0.f; }
bool UiEventSystem::TouchMode() { return E().TouchMode; }
void UiEventSystem::SetTouchMode(bool touch) { E().TouchMode = touch; }
bool UiEventSystem::Enabled() { return E().Enabled; }
void UiEventSystem::SetEnabled(bool enabled) { E().Enabled = enabled; }

void UiEventSystem::EnsureInstalled() {
    EventState& e = E();
    if (e.Installed) return;
    e.Installed = true;
    FrameLoop::AddHook(LoopPhase::FrameStart, ProcessOrder, [] { UiEventSystem::Process(); });
}

void UiEventSystem::ResetForTests() {
    EventState& e = E();
    const bool installed = e.Installed;
    e = EventState{};
    // Kept because the hook stays in the frame loop; otherwise EnsureInstalled would add it a
    // second time.
    e.Installed = installed;
}

} // namespace Platform
