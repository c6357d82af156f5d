/*
 * Holds the scene's object trees and drives their components through starting, per-frame hooks and
 * destruction. A component is registered once and gets a growing number; while enabled it sits in
 * one list per dispatched hook, sorted by that number. Lists may change while a pass runs over
 * them, so leaving only makes a hole and entering moves the running passes' places. Requested
 * destruction waits in queues until EndOfFrame, which empties them, closes holes and then carries
 * out a requested reload. All of this works on one shared state.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <array>

#include "platform/log/Log.h"
#include "platform/scene/CloneContext.h"

namespace Platform {
namespace {

struct SceneState {
    std::vector<std::shared_ptr<SceneObject>> Roots;
    std::vector<std::shared_ptr<SceneObject>> Templates;
    // Slots match each component's _sceneIndex, so a component can be taken out without a search.
    std::vector<Component*> Live;           // holes (nullptr) are compacted at the end of the frame
    size_t Holes = 0;
    uint64_t Registered = 0; // components that ever came alive
    // Per dispatched hook, the enabled components (OnEnable called, OnDisable not yet) in the
    // order they were registered (Live's order), less those found to have no such hook. A
    // component leaving leaves a hole (its slot keeps its place for its return); holes are
    // compacted at the end of the frame.
    struct HookEntry {
        uint64_t Registered;  // the component's registration number: the list's order
        Component* Target;    // null: a hole
    };
    std::array<std::vector<HookEntry>, 3> Hooks; // one per Scene::HookCount
    std::array<size_t, 3> HookHoles{};
    // The places of the dispatch passes running over each list (nested passes each have one),
    // moved on when a component comes in before them.
    std::array<std::vector<size_t*>, 3> Cursors;
    // Raw pointers: Unregister blanks a component's entries before it goes.
    std::vector<Component*> PendingStarts;
    // The two destroy queues share ownership, so what they name stays in memory until EndOfFrame
    // reaches it.
    std::vector<std::shared_ptr<SceneObject>> DestroyObjects;
    std::vector<std::shared_ptr<Component>> DestroyComponents;
    int Dispatching = 0;
    std::string Name = "Main";
    std::function<void()> Builder;
    bool ReloadRequested = false;
};

SceneState& S() {
    static SceneState state;
    return state;
}

// Visits an object before its children, in child order. The child count is read again at each
// step, so children appended by fn are visited too.
template <typename Fn>
void ForEachInTree(SceneObject* o, Fn&& fn) {
    fn(o);
    for (size_t i = 0; i < o->Children().size(); ++i) ForEachInTree(o->Children()[i].get(), fn);
}

std::shared_ptr<SceneObject> CopyTree(const SceneObject& original, CloneContext& ctx,
                                      std::vector<std::shared_ptr<Component>>& copiedComponents);

} // namespace

// Scene-internal construction of copies needs SceneObject's private parts.
struct SceneCopier {
    // Copies one object and, by recursion, its children, leaving out what is already marked for
    // destruction. It only builds: the copied components are collected in comps, and Instantiate
    // calls OnCloned, registers and activates them once the whole tree exists.
    static std::shared_ptr<SceneObject> Copy(const SceneObject& o, CloneContext& ctx,
                                             std::vector<std::shared_ptr<Component>>& comps) {
        auto copy = std::make_shared<SceneObject>(SceneObject::Key{}, o._name, false);
        ctx.Add(&o, copy.get());
        copy->_activeSelf = o._activeSelf;
        copy->_layer = o._layer;
        copy->_tag = o._tag;
        copy->_transform._localPosition = o._transform._localPosition;
        copy->_transform._localRotation = o._transform._localRotation;
        copy->_transform._localScale = o._transform._localScale;
        for (const auto& c : o._components) {
            if (c->_destroyRequested) continue;
            std::shared_ptr<Component> cc = c->CloneComponent();
            // A component that cannot be copied is left out, and the rest of the object is still
            // copied.
            if (!cc) continue;
            cc->_object = copy.get();
            cc->_enabled = c->_enabled;
            ctx.Add(c.get(), cc.get());
            copy->_components.push_back(cc);
            copy->NoteComponentsChanged();
            comps.push_back(cc);
        }
        for (const auto& child : o._children) {
            if (child->_destroyRequested) continue;
            auto cc = Copy(*child, ctx, comps);
            cc->_parent = copy.get();
            copy->_children.push_back(cc);
        }
        return copy;
    }
    static void MarkActive(SceneObject* root, bool parentActive) { root->UpdateActiveInHierarchy(parentActive); }
    // Marks the whole subtree before any destroy hook runs, so a hook that looks at a sibling or
    // child already sees it as destroyed, and Destroy on one of these components returns at once.
    static void SetDestroyFlags(SceneObject* o) {
        o->_destroyRequested = true;
        for (auto& c : o->_components) c->_destroyRequested = true;
        for (auto& child : o->_children) SetDestroyFlags(child.get());
    }
    // Disables an object's components first, then finishes its children, then calls its own
    // OnDestroy hooks. A parent's OnDestroy therefore runs after those of its children, while its
    // own components are still in place.
    static void RunDestroyHooks(SceneObject* o) {
        if (o->_activeInHierarchy) {
            o->_activeInHierarchy = false;
            o->DeactivateComponents();
        }
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            // Catches a component whose OnEnable is still unanswered after the step above, so that
            // OnDisable comes before OnDestroy.
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                Scene::HooksOff(c);
                c->OnDisable();
            }
        }
        for (size_t i = 0; i < o->_children.size(); ++i) RunDestroyHooks(o->_children[i].get());
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->_created) c->OnDestroy();
            Scene::Unregister(c);
        }
    }
    // Takes one component through OnDisable, OnDestroy and removal from the scene and its object.
    // The erase drops the object's reference, so the caller must hold another one: DestroyNow and
    // EndOfFrame both do.
    static void RemoveComponent(Component* c) {
        SceneObject* o = c->_object;
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            Scene::HooksOff(c);
            c->OnDisable();
        }
        if (c->_created) c->OnDestroy();
        Scene::Unregister(c);
        if (o && std::erase_if(o->_components, [c](const auto& p) { return p.get() == c; }) > 0) o->NoteComponentsChanged();
    }
    static std::vector<std::shared_ptr<SceneObject>>& Children(SceneObject* o) { return o->_children; }
    static void ClearParent(SceneObject* o) { o->_parent = nullptr; }
};

namespace {
std::shared_ptr<SceneObject> CopyTree(const SceneObject& original, CloneContext& ctx,
                                      std::vector<std::shared_ptr<Component>>& copiedComponents) {
    return SceneCopier::Copy(original, ctx, copiedComponents);
}
} // namespace

// The returned pointer does not own the template; the scene does. With a live parent the error is
// logged and the template is still made, without a parent.
SceneObject* Scene::CreateTemplate(std::string name, SceneObject* parentTemplate) {
    auto object = std::make_shared<SceneObject>(SceneObject::Key{}, std::move(name), true);
    SceneObject* raw = object.get();
    if (parentTemplate) {
        if (!parentTemplate->IsTemplate()) {
            Log::Error("A template cannot be made under the live object " + parentTemplate->Name());
            S().Templates.push_back(std::move(object));
            return raw;
        }
        // Parent pointers are private; go through Transform's friend access.
        S().Templates.push_back(object);
        raw->GetTransform().SetParent(&parentTemplate->GetTransform(), false);
    } else {
        S().Templates.push_back(std::move(object));
    }
    return raw;
}

// Builds a live copy of a tree in a fixed order: copy, remap references, attach, register,
// activate. Gives nullptr, with an error line, when the parent is a template.
SceneObject* Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
    if (parent && parent->IsTemplate()) {
        Log::Error("Cannot copy " + original.Name() + " under the template " + parent->Name());
        return nullptr;
    }
    CloneContext ctx;
    std::vector<std::shared_ptr<Component>> comps;
    std::shared_ptr<SceneObject> copy = CopyTree(original, ctx, comps);
    SceneObject* raw = copy.get();
    // Runs only after the whole tree is copied, because a component may refer to an object further
    // down that gets its copy later.
    for (auto& c : comps) c->OnCloned(ctx);
    if (parent) {
        copy->_parent = parent;
        parent->_children.push_back(std::move(copy));
    } else {
        AddRoot(std::move(copy));
    }
    // Must come before activation: HooksOn ignores a component without a registration number, so
    // it would get no frame hooks. Parents are registered before their children, which is also the
    // order their hooks run in.
    for (auto& c : comps) Register(c.get());
    raw->GetTransform().MarkChanged();
    // A root has no parent to ask, so it counts as standing under an active one.
    SceneCopier::MarkActive(raw, parent ? parent->ActiveInHierarchy() : true);
    return raw;
}

SceneObject* Scene::Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                                SceneObject* parent) {
    // The placement is set after the copy is activated, so hooks run by the activation still see
    // the placement copied from the original.
    SceneObject* o = Instantiate(original, parent);
    if (o) o->GetTransform().SetPositionAndRotation(position, rotation);
    return o;
}

// Gives the first match, going root by root and parents before children, or nullptr. Inactive
// objects and those marked for destruction are passed over.
SceneObject* Scene::Find(std::string_view name) {
    SceneObject* found = nullptr;
    for (const auto& root : S().Roots) {
        if (found) break;
        ForEachInTree(root.get(), [&](SceneObject* o) {
            if (!found && o->ActiveInHierarchy() && !o->IsDestroyed() && o->Name() == name) found = o;
        });
    }
    return found;
}

SceneObject* Scene::FindWithTag(std::string_view tag) {
    SceneObject* found = nullptr;
    for (const auto& root : S().Roots) {
        if (found) break;
        ForEachInTree(root.get(), [&](SceneObject* o) {
            if (!found && o->ActiveInHierarchy() && !o->IsDestroyed() && o->CompareTag(tag)) found = o;
        });
    }
    return found;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    for (const auto& root : S().Roots)
        ForEachInTree(root.get(), [&](SceneObject* o) {
            if (o->ActiveInHierarchy() && !o->IsDestroyed() && o->CompareTag(tag)) out.push_back(o);
        });
    return out;
}

const std::vector<std::shared_ptr<SceneObject>>& Scene::Roots() { return S().Roots; }
std::vector<std::shared_ptr<SceneObject>>& Scene::MutableRoots() { return S().Roots; }
std::vector<std::shared_ptr<SceneObject>>& Scene::TemplateRoots() { return S().Templates; }
// Entries can be null between compactions, so callers must check each one.
const std::vector<Component*>& Scene::LiveComponents() { return S().Live; }
size_t Scene::LiveComponentCount() { return S().Live.size() - S().Holes; }

// Counts registrations, so it does not go down when components are destroyed.
uint64_t Scene::ComponentsMade() { return S().Registered; }

void Scene::AddRoot(std::shared_ptr<SceneObject> object) { S().Roots.push_back(std::move(object)); }

// Takes an object out of the list that owns it and hands that ownership to the caller. If the
// result is dropped and nobody else holds the object, it is freed.
std::shared_ptr<SceneObject> Scene::TakeFromParent(SceneObject* object) {
    std::vector<std::shared_ptr<SceneObject>>* list = nullptr;
    if (object->Parent())
        list = &SceneCopier::Children(object->Parent());
    else
        list = object->IsTemplate() ? &S().Templates : &S().Roots;
    std::shared_ptr<SceneObject> self;
    for (auto it = list->begin(); it != list->end(); ++it)
        if (it->get() == object) {
            // Copied before the erase, which might otherwise drop the last reference.
            self = *it;
            list->erase(it);
            break;
        }
    SceneCopier::ClearParent(object);
    if (!self) self = object->shared_from_this();
    return self;
}

void Scene::Register(Component* c) {
    static_assert(HookCount == 3, "one list per dispatched hook");
    SceneState& s = S();
    // Numbers start at 1 and are not reused, which leaves 0 to mean never registered.
    c->_registeredAt = ++s.Registered;
    c->_sceneIndex = static_cast<int>(s.Live.size());
    s.Live.push_back(c);
}

namespace {

// Binary search by registration number. It relies on holes keeping their number, so that the list
// stays sorted.
std::vector<SceneState::HookEntry>::iterator FindSlot(std::vector<SceneState::HookEntry>& list, uint64_t registered) {
    return std::lower_bound(list.begin(), list.end(), registered,
                            [](const SceneState::HookEntry& e, uint64_t r) { return e.Registered < r; });
}

void RemoveFromHook(const Component* c, uint64_t registered, int hook) {
    SceneState& s = S();
    auto& list = s.Hooks[static_cast<size_t>(hook)];
    const auto it = FindSlot(list, registered);
    // The check on Target makes a second removal do nothing, so a hole is counted once.
    if (it != list.end() && it->Registered == registered && it->Target == c) {
        it->Target = nullptr;
        ++s.HookHoles[static_cast<size_t>(hook)];
    }
}

} // namespace

// Puts a component into the list of each hook it is not known to lack, at the place its
// registration number gives. One that was disabled and comes back thus runs in its old order.
void Scene::HooksOn(Component* c) {
    if (c->_registeredAt == 0) return;
    SceneState& s = S();
    for (int h = 0; h < HookCount; ++h) {
        if (c->_droppedHooks & (1u << h)) continue;
        auto& list = s.Hooks[static_cast<size_t>(h)];
        const auto it = FindSlot(list, c->_registeredAt);
        if (it != list.end() && it->Registered == c->_registeredAt) {
            // Its own slot, kept since it left.
            if (it->Target == nullptr) --s.HookHoles[static_cast<size_t>(h)];
            it->Target = c;
            continue;
        }
        // Example: the list holds numbers 3, 7, 9 and a pass is on 7, at place 1. Number 5 goes in
        // at place 1 and the pass moves to place 2, still on 7; without that it would call 7
        // twice.
        const size_t at = static_cast<size_t>(it - list.begin());
        list.insert(it, SceneState::HookEntry{c->_registeredAt, c});
        // A pass at or past the new slot keeps its place on the component it is calling.
        for (size_t* cursor : s.Cursors[static_cast<size_t>(h)])
            if (at <= *cursor) ++*cursor;
    }
}

void Scene::HooksOff(Component* c) {
    for (int h = 0; h < HookCount; ++h) RemoveFromHook(c, c->_registeredAt, h);
}

void Scene::DropHook(Component* c, int hook) {
    if (hook < 0 || hook >= HookCount) return;
    // The bit outlasts the removal, so HooksOn leaves this hook out when the component is enabled
    // again.
    c->_droppedHooks = static_cast<uint8_t>(c->_droppedHooks | (1u << hook));
    RemoveFromHook(c, c->_registeredAt, hook);
}

void Scene::CompactHooks() {
    SceneState& s = S();
    for (int h = 0; h < HookCount; ++h) {
        auto& list = s.Hooks[static_cast<size_t>(h)];
        size_t& holes = s.HookHoles[static_cast<size_t>(h)];
        // Closes holes only once they make up a quarter of the list: of 100 entries, 24 holes stay
        // and 25 are removed. A list with a pass running over it is left alone, since erasing
        // would shift the entries under its cursor.
        if (holes == 0 || holes * 4 < list.size() || !s.Cursors[static_cast<size_t>(h)].empty()) continue;
        std::erase_if(list, [](const SceneState::HookEntry& e) { return e.Target == nullptr; });
        holes = 0;
    }
}

// Removes a component from all the scene's lists of raw pointers. A second call finds no slot and
// changes no count.
void Scene::Unregister(Component* c) {
    auto& live = S().Live;
    if (c->_sceneIndex >= 0 && static_cast<size_t>(c->_sceneIndex) < live.size() && live[static_cast<size_t>(c->_sceneIndex)] == c) {
        live[static_cast<size_t>(c->_sceneIndex)] = nullptr;
        ++S().Holes;
    }
    c->_sceneIndex = -1;
    HooksOff(c);
    // Blanked instead of erased, because RunPendingStarts may be walking this list by index.
    std::replace(S().PendingStarts.begin(), S().PendingStarts.end(), c, static_cast<Component*>(nullptr));
}

void Scene::QueuePendingStart(Component* c) { S().PendingStarts.push_back(c); }

void Scene::QueueDestroy(std::shared_ptr<SceneObject> object) { S().DestroyObjects.push_back(std::move(object)); }

void Scene::QueueDestroy(Component* component) { S().DestroyComponents.push_back(component->shared_from_this()); }

void Scene::RunPendingStarts() {
    auto& pending = S().PendingStarts;
    // Index loop: a start may add components, which are started in the same pass.
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        // An entry skipped here is dropped with the rest below; SetEnabled queues an unstarted
        // component again when it is enabled. A component queued twice starts once, thanks to
        // _started.
        if (c == nullptr || c->_started || c->_destroyRequested || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        c->OnStart();
    }
    pending.clear();
}

namespace {

// Nothing to fetch early beyond the components themselves.
struct NoLookAhead {
    void operator()(const Component*) const {}
};

// Calls the hook of every enabled component of a list that was registered when the pass began
// (one registered during the pass waits for the next), in registration order.
template <typename Call, typename LookAhead = NoLookAhead>
void RunHookList(int hook, Call call, LookAhead lookAhead = {}) {
    SceneState& s = S();
    auto& list = s.Hooks[static_cast<size_t>(hook)];
    auto& cursors = s.Cursors[static_cast<size_t>(hook)];
    // The highest number given out so far marks where this pass ends.
    const uint64_t last = s.Registered;
    size_t i = 0;
    // HooksOn moves i through this pointer when it inserts an entry at or before it.
    cursors.push_back(&i);
    struct Leave {
        std::vector<size_t*>& Cursors;
        // Passes nest, so the last cursor is this pass's own; the destructor removes it even if a
        // hook throws.
        ~Leave() { Cursors.pop_back(); }
    } leave{cursors};
    // Components lie apart in memory and each call waits for its own: the ones a few places
    // ahead are fetched early (their flags, read first), and lookAhead is handed those half as
    // far ahead, whose own memory has arrived by then, to fetch what their calls will read.
    constexpr size_t Ahead = 8;
    // At place 10 the component at place 18 is fetched, and lookAhead gets the one at place 14,
    // which was fetched at place 6.
    for (; i < list.size(); ++i) {
        if (i + Ahead < list.size())
            if (const Component* next = list[i + Ahead].Target) __builtin_prefetch(next);
        if (i + Ahead / 2 < list.size())
            if (const Component* next = list[i + Ahead / 2].Target) lookAhead(next);
        // A copy, because the call may insert into the list and move its memory.
        const SceneState::HookEntry e = list[i];
        // The list is sorted by number, so everything after this entry is newer too.
        if (e.Registered > last) break;
        if (e.Target != nullptr) call(e.Target);
    }
}

} // namespace

// Checked just before each call, since an earlier hook in the same pass may have disabled or
// destroyed the component. One enabled during the pass is not started yet and waits for the next
// RunPendingStarts.
bool Scene::LiveForHooks(const Component& c) { return c._started && !c._destroyRequested && c._enabledCalled; }

void Scene::DispatchPhysicsStep() {
    // Physics steps come before the frame hooks, so starts run here too; otherwise a new component
    // would miss the step.
    RunPendingStarts();
    RunHookList(HookPhysicsStep, [](Component* c) {
        if (LiveForHooks(*c)) c->OnPhysicsStep();
    });
}

void Scene::DispatchFrame() {
    RunPendingStarts();
    // A frame hook mostly reads its object's placement: its first two cache lines.
    RunHookList(
        HookFrame,
        [](Component* c) {
            if (LiveForHooks(*c)) c->OnFrame();
        },
        [](const Component* c) {
            const char* object = reinterpret_cast<const char*>(c->_object);
            // A prefetch is only a hint and does not fault, so the pointer needs no null check.
            __builtin_prefetch(object);
            __builtin_prefetch(object + 64);
        });
}

// Runs no pending starts: a component enabled during OnFrame gets its first late-frame call in a
// later frame, after its OnStart.
void Scene::DispatchLateFrame() {
    RunHookList(HookLateFrame, [](Component* c) {
        if (LiveForHooks(*c)) c->OnLateFrame();
    });
}

void Scene::DestroyNow(SceneObject* object) {
    // Holds the object through its own hooks and its removal from the owning list, which may drop
    // the last other reference.
    std::shared_ptr<SceneObject> keep = object->shared_from_this();
    SceneCopier::SetDestroyFlags(object);
    if (!object->IsTemplate()) SceneCopier::RunDestroyHooks(object);
    TakeFromParent(object);
}

void Scene::DestroyNow(Component* component) {
    std::shared_ptr<Component> keep = component->shared_from_this();
    component->_destroyRequested = true;
    SceneCopier::RemoveComponent(component);
}

void Scene::EndOfFrame() {
    SceneState& s = S();
    // Destruction hooks may destroy more; loop until nothing is left.
    while (!s.DestroyObjects.empty() || !s.DestroyComponents.empty()) {
        // The queue is moved out first, because hooks may add to it while this batch is worked
        // through; the additions are taken in the next round.
        auto objects = std::move(s.DestroyObjects);
        s.DestroyObjects.clear();
        for (auto& o : objects) DestroyNow(o.get());
        auto comps = std::move(s.DestroyComponents);
        s.DestroyComponents.clear();
        for (auto& c : comps)
            if (c->_object && !c->_object->IsDestroyed()) SceneCopier::RemoveComponent(c.get());
    }
    if (s.Holes > 0 && s.Holes * 4 >= s.Live.size()) {
        std::erase(s.Live, nullptr);
        // Closing the holes moved the components, and Unregister finds a component by this index.
        for (size_t i = 0; i < s.Live.size(); ++i) s.Live[i]->_sceneIndex = static_cast<int>(i);
        s.Holes = 0;
    }
    CompactHooks();
    if (s.ReloadRequested) {
        // Cleared before loading, so a reload requested while the scene is being built is kept for
        // the next frame's end.
        s.ReloadRequested = false;
        Load();
    }
}

void Scene::SetBuilder(std::string name, std::function<void()> build) {
    S().Name = std::move(name);
    S().Builder = std::move(build);
}

const std::string& Scene::Name() { return S().Name; }

// Destroys the current roots at once, keeps the templates for the builder to copy from, and raises
// the event only after the builder has finished.
void Scene::Load() {
    Clear(false);
    if (S().Builder) S().Builder();
    OnSceneLoaded().Raise();
}

void Scene::RequestReload() { S().ReloadRequested = true; }
bool Scene::ReloadRequested() { return S().ReloadRequested; }

Event<>& Scene::OnSceneLoaded() {
    static Event<> e;
    return e;
}

void Scene::Clear(bool includingTemplates) {
    SceneState& s = S();
    // Destroy from the last root to the first; hooks may create new roots, which go too.
    while (!s.Roots.empty()) {
        // DestroyNow takes the root out of Roots, which is what ends this loop.
        std::shared_ptr<SceneObject> root = s.Roots.back();
        DestroyNow(root.get());
    }
    s.DestroyObjects.clear();
    s.DestroyComponents.clear();
    s.PendingStarts.clear();
    std::erase(s.Live, nullptr);
    for (size_t i = 0; i < s.Live.size(); ++i) s.Live[i]->_sceneIndex = static_cast<int>(i);
    s.Holes = 0;
    for (int h = 0; h < HookCount; ++h) {
        if (!s.Cursors[static_cast<size_t>(h)].empty()) continue; // a pass over it is still running
        // Here holes are closed whatever their share. A list skipped above keeps its holes and
        // their count for a later CompactHooks.
        std::erase_if(s.Hooks[static_cast<size_t>(h)], [](const SceneState::HookEntry& e) { return e.Target == nullptr; });
        s.HookHoles[static_cast<size_t>(h)] = 0;
    }
    if (includingTemplates) s.Templates.clear();
}

} // namespace Platform
