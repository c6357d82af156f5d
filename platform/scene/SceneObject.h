#pragma once
// SceneObject: a thing in the scene: a name, a transform, components, children, a layer,
// a tag and an active flag. An object is active in the hierarchy when it and all of its
// parents are active; only then do its components get their hooks. Destroy() is carried
// out at the end of the frame; Ref handles read as none from then on.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Platform {

class Scene;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    // Creates an active object in the live scene (under parent when given).
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // The object whose components are being enabled because it became active (null outside
    // that): tells a component's OnEnable from being switched on by itself.
    static const SceneObject* Activating();

    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // Grows every time any object gets another layer (the physics world looks at its objects'
    // layers only when it has moved).
    static uint64_t LayerChanges() { return s_layerChanges; }
    void SetLayerRecursively(int layer);
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    // A template object lives outside the live scene: none of its hooks run.
    bool IsTemplate() const { return _isTemplate; }
    bool IsDestroyed() const { return _destroyRequested; }
    void Destroy();

    SceneObject* Parent() const { return _parent; }
    const std::vector<std::shared_ptr<SceneObject>>& Children() const { return _children; }

    template <typename T, typename... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds an already made component (e.g. one created by class name).
    Component* AddComponent(std::shared_ptr<Component> component) {
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInParent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }
    // Changes whenever a component is added to or removed from the list above, is asked to go,
    // or changes which contacts it hears (its contact layers, a contact hook found missing).
    // Never the same for two objects or two states of one, so a cache keyed by it cannot
    // mistake a new object at a freed one's address for the old one.
    uint64_t ComponentsVersion() const { return _componentsVersion; }
    void NoteComponentsChanged() { _componentsVersion = NewComponentsVersion(); }
    // Grows every time what the components of an object already in the scene hear of contacts
    // may have grown: a component added to it, or a component's contact layers changed. (A copy
    // gets its components before anything looks at it; going away only hears less.) The
    // physics world trusts what it noted about hearing only while this stands still.
    static uint64_t HearingGrowths() { return s_hearingGrowths; }

    std::weak_ptr<void> LifeToken() { return weak_from_this(); }

private:
    friend class UiObjectCache; // keeps its entry's place in _uiCacheSlot
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend struct SceneCopier;
    struct Key {};

public:
    SceneObject(Key, std::string name, bool isTemplate);

private:
    void Attach(std::shared_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();

    // What every frame reads comes first: the flags and the layer next to the transform's
    // versions, then its world placement (a cache line or two for what was spread over five).
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _isTemplate = false;
    bool _destroyRequested = false;
    int _layer = 0;
    Transform _transform{this};
    // Then, beside the transform's local values: what a change of the world placement and the
    // physics contacts read.
    static uint64_t NewComponentsVersion();
    static inline uint64_t s_layerChanges = 0;
    static inline uint64_t s_hearingGrowths = 0;
    uint64_t _componentsVersion = NewComponentsVersion();
    SceneObject* _parent = nullptr;
    mutable int _uiCacheSlot = -1; // the interface's look-up of this object's components; -1: none yet
    std::vector<std::shared_ptr<Component>> _components;
    std::vector<std::shared_ptr<SceneObject>> _children;
    std::string _name;
    std::string _tag = "Untagged";
};

template <typename T> T* SceneObject::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyRequested) return t;
    return nullptr;
}

template <typename T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyRequested) out.push_back(t);
    return out;
}

template <typename T> T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o != nullptr; o = o->_parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <typename T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy && !_isTemplate) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : _children) {
        if (!includeInactive && !child->_activeSelf) continue;
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T> void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeSelf) return;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyRequested) out.push_back(t);
    for (const auto& child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
}

inline bool Component::IsActiveAndEnabled() const {
    return _enabled && _enabledCalled && _object != nullptr && _object->ActiveInHierarchy();
}

template <typename T> T* Component::GetComponent() const { return _object->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInParent() const { return _object->GetComponentInParent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}

} // namespace Platform
