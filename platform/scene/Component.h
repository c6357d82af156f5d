#pragma once
// Component: a piece of behaviour on a scene object. The scene calls its hooks:
// OnCreate once when its object is first active, OnEnable/OnDisable when it becomes
// active-and-enabled or stops being so, OnStart before its first frame, OnFrame every
// frame, OnLateFrame after all OnFrame calls, OnPhysicsStep every fixed physics step and
// OnDestroy when it is destroyed. Physics contact hooks are called by the physics service.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/Ref.h"

namespace Platform {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class CloneContext;

enum class ContactHook : uint8_t { CollisionStart, CollisionEnd, TriggerEnter, TriggerStay, TriggerExit };

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    // A copy belongs to no object yet; only the enabled flag is copied.
    Component(const Component& other)
        : std::enable_shared_from_this<Component>(), _enabled(other._enabled),
          _missingContactHooks(KnownMissingContactHooks(other)), _contactLayers(other._contactLayers) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    inline bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return _destroyRequested; }
    // Destroys this component (at the end of the frame).
    void Destroy();

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInParent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;

    std::weak_ptr<void> LifeToken() { return weak_from_this(); }

    // False once the default (empty) form of the hook has run on this component or on another
    // of its type: it has no such hook of its own, and the physics service need not call it
    // again.
    bool HasContactHook(ContactHook hook) const {
        return (_missingContactHooks & (1u << static_cast<unsigned>(hook))) == 0;
    }

    // The layers (bits by layer index) of the other collider whose contacts this component's
    // contact hooks act on; all by default. The physics service builds no events for a pair
    // no hook on either side acts on; a pair some hook acts on still reaches every hook of
    // both sides. A copy keeps the mask.
    uint32_t ContactLayers() const { return _contactLayers; }
    void SetContactLayers(uint32_t layers);

    // Copies the component for a copied object; components that cannot be copied
    // log an error and give nullptr. Use PLATFORM_CLONEABLE(Type) to allow it.
    virtual std::shared_ptr<Component> CloneComponent() const;
    // After a copy: points references into the copied tree at their copies.
    virtual void OnCloned(const CloneContext& context) {}
    virtual std::string TypeName() const;

    // Hooks, overridden as needed. The default OnFrame, OnLateFrame and OnPhysicsStep tell
    // the scene that the component has no such hook, so it is not called again: an override
    // must not call them.
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFrame();
    virtual void OnLateFrame();
    virtual void OnPhysicsStep();
    virtual void OnDestroy() {}
    // The default contact hooks mark themselves as missing (see HasContactHook); an
    // override must not call them either.
    virtual void OnCollisionStart(const Collision& collision);
    virtual void OnCollisionEnd(const Collision& collision);
    virtual void OnTriggerEnter(Collider& other);
    virtual void OnTriggerStay(Collider& other);
    virtual void OnTriggerExit(Collider& other);
    virtual void OnTransformParentChanged() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend struct SceneCopier;

    // The contact hooks found missing so far on components of c's type.
    static uint8_t KnownMissingContactHooks(const Component& c);
    void NoteMissingContactHook(ContactHook hook);

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enabledCalled = false; // OnEnable called and OnDisable not yet
    bool _destroyRequested = false;
    int _sceneIndex = -1;        // slot in the scene's list of live components
    uint8_t _missingContactHooks = 0; // bits by ContactHook
    uint32_t _contactLayers = 0xFFFFFFFFu;
    uint64_t _registeredAt = 0;       // the scene's registration number (0: never registered)
    uint8_t _droppedHooks = 0;        // bits: the physics-step, frame and late-frame hooks found missing
};

} // namespace Platform

#define PLATFORM_CLONEABLE(Type)                                            \
    std::shared_ptr<::Platform::Component> CloneComponent() const override { \
        return std::make_shared<Type>(*this);                                \
    }

// Users of Component need SceneObject too (the template helpers above are defined there).
#include "platform/scene/SceneObject.h"
