#pragma once
// Scene: the live scene and the template library. It owns every object, runs the
// components' hooks in the frame loop's phases, carries out deferred destruction at the
// end of the frame, copies templates (prototype object trees) into the scene, and reloads
// the scene from its builder for a full restart.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

class Scene {
public:
    // A template object: kept outside the live scene until copied with Instantiate.
    static SceneObject* CreateTemplate(std::string name, SceneObject* parentTemplate = nullptr);

    // Copies an object tree (a template or a live object) into the live scene. The copy
    // keeps the original's local placement under the new parent (or the scene root).
    static SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // The same, placed at a world position and rotation.
    static SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                                    SceneObject* parent = nullptr);

    static SceneObject* Find(std::string_view name);              // active live objects, depth first
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);
    template <typename T> static T* FindComponent(bool includeInactive = false);
    template <typename T> static std::vector<T*> FindComponents(bool includeInactive = false);

    static const std::vector<std::shared_ptr<SceneObject>>& Roots();
    static size_t LiveComponentCount();
    static uint64_t ComponentsMade(); // components that came alive since the program started

    // Hook dispatch, called by the frame loop.
    static void RunPendingStarts();
    static void DispatchPhysicsStep();
    static void DispatchFrame();
    static void DispatchLateFrame();
    // Carries out the destruction requested during the frame, then a requested reload.
    static void EndOfFrame();

    // The scene's name and its builder, run on Load and on Reload.
    static void SetBuilder(std::string name, std::function<void()> build);
    static const std::string& Name();
    static void Load();            // now: clears the scene and runs the builder
    static void RequestReload();   // at the end of the frame
    static bool ReloadRequested();
    static Event<>& OnSceneLoaded();

    // Destroys every live object at once (hooks run); templates are kept unless asked.
    static void Clear(bool includingTemplates = false);

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend struct SceneCopier;

    // The hooks the scene dispatches from lists of its own (the components that have them).
    static constexpr int HookPhysicsStep = 0, HookFrame = 1, HookLateFrame = 2, HookCount = 3;
    static void DropHook(Component* c, int hook);
    // A component enabled (OnEnable about to be called) joins the hook lists it has not been
    // dropped from; one disabled leaves them.
    static void HooksOn(Component* c);
    static void HooksOff(Component* c);
    // Whether a component on a hook list is called now: it has started and is not going. Its
    // OnEnable having run and its OnDisable not says it is enabled on an object active in the
    // hierarchy (going inactive or disabled calls OnDisable at once): read on it alone.
    static bool LiveForHooks(const Component& c);
    static void CompactHooks();
    static void Register(Component* c);
    static void Unregister(Component* c);
    static void QueuePendingStart(Component* c);
    static void QueueDestroy(std::shared_ptr<SceneObject> object);
    static void QueueDestroy(Component* component);
    static void AddRoot(std::shared_ptr<SceneObject> object);
    static std::shared_ptr<SceneObject> TakeFromParent(SceneObject* object);
    static std::vector<std::shared_ptr<SceneObject>>& TemplateRoots();
    static std::vector<std::shared_ptr<SceneObject>>& MutableRoots();
    static const std::vector<Component*>& LiveComponents();
    static void DestroyNow(SceneObject* object);
    static void DestroyNow(Component* component);
};

template <typename T> T* Scene::FindComponent(bool includeInactive) {
    for (Component* c : LiveComponents()) {
        if (c == nullptr || c->IsDestroyed()) continue;
        if (!includeInactive && !c->IsActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <typename T> std::vector<T*> Scene::FindComponents(bool includeInactive) {
    std::vector<T*> out;
    for (Component* c : LiveComponents()) {
        if (c == nullptr || c->IsDestroyed()) continue;
        if (!includeInactive && !c->IsActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

} // namespace Platform
