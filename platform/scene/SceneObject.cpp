/*
 * Turns changes in an object's active state into component hooks, and marks live objects for
 * deferred destruction. Creation, SetActive and a parent's change all meet in
 * UpdateActiveInHierarchy, which flips the cached flag, runs this object's hooks, then walks down
 * to its children. Hooks may re-enter any of this, so flags are set before a hook is called and
 * tested again after it.
 */
#include "platform/scene/SceneObject.h"

#include "platform/log/Log.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace Platform {

SceneObject::SceneObject(Key, std::string name, bool isTemplate) : _isTemplate(isTemplate), _name(std::move(name)) {}

SceneObject::~SceneObject() = default;

// One counter serves all objects. The first call returns 1, so 0 is never handed out.
uint64_t SceneObject::NewComponentsVersion() {
    static uint64_t last = 0;
    return ++last;
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    if (parent && parent->_isTemplate) return Scene::CreateTemplate(std::move(name), parent);
    auto object = std::make_shared<SceneObject>(Key{}, std::move(name), false);
    SceneObject* raw = object.get();
    if (parent) {
        object->_parent = parent;
        parent->_children.push_back(std::move(object));
        // The layer is copied before activation, so OnCreate and OnEnable hooks already see it.
        raw->_layer = parent->_layer;
        raw->UpdateActiveInHierarchy(parent->_activeInHierarchy);
    } else {
        Scene::AddRoot(std::move(object));
        raw->UpdateActiveInHierarchy(true);
    }
    return raw;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // A template or an object being destroyed only records the flag; no hook runs.
    if (_isTemplate || _destroyRequested) return;
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && _activeSelf && !_isTemplate;
    // An unchanged result ends the walk here: under a parent that turns active, a child with
    // _activeSelf false stays false and its whole subtree is skipped.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (now)
        ActivateComponents();
    else
        DeactivateComponents();
    // Index loop: a hook may add children.
    for (size_t i = 0; i < _children.size(); ++i) {
        // The copy keeps the child alive even if a hook alters _children.
        std::shared_ptr<SceneObject> child = _children[i];
        child->UpdateActiveInHierarchy(_activeInHierarchy);
        if (_activeInHierarchy != now) return; // a hook changed this object again
    }
}

namespace {
const SceneObject* s_activating = nullptr;
} // namespace

const SceneObject* SceneObject::Activating() { return s_activating; }

void SceneObject::ActivateComponents() {
    struct Scope {
        // Hooks can activate another object, so the previous value is put back on every exit,
        // early returns included.
        const SceneObject* Before = s_activating;
        ~Scope() { s_activating = Before; }
    } scope;
    s_activating = this;
    // Components added by a hook are reached too, but Attach has already set their flags, so
    // nothing runs twice.
    for (size_t i = 0; i < _components.size(); ++i) {
        std::shared_ptr<Component> c = _components[i];
        if (c->_destroyRequested) continue;
        if (!c->_created) {
            c->_created = true;
            c->OnCreate();
        }
        if (!_activeInHierarchy) return; // OnCreate deactivated us
        if (c->_enabled && !c->_enabledCalled && !c->_destroyRequested) {
            c->_enabledCalled = true;
            Scene::HooksOn(c.get());
            // A component that has started before is not queued again when its object is
            // reactivated.
            if (!c->_started) Scene::QueuePendingStart(c.get());
            c->OnEnable();
        }
        if (!_activeInHierarchy) return;
    }
}

void SceneObject::DeactivateComponents() {
    for (size_t i = 0; i < _components.size(); ++i) {
        std::shared_ptr<Component> c = _components[i];
        // Only a component whose OnEnable was called gets OnDisable, which keeps the two paired.
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            Scene::HooksOff(c.get());
            c->OnDisable();
        }
    }
}

// Null is ignored and a component that already has an owner is refused. On an inactive object the
// component is registered, but OnCreate waits for ActivateComponents.
void SceneObject::Attach(std::shared_ptr<Component> component) {
    if (!component) return;
    if (component->_object != nullptr) {
        Log::Error("Component already belongs to " + component->_object->Name());
        return;
    }
    Component* c = component.get();
    c->_object = this;
    c->_missingContactHooks |= Component::KnownMissingContactHooks(*c);
    _components.push_back(std::move(component));
    NoteComponentsChanged();
    if (_isTemplate) return;
    ++s_hearingGrowths;
    Scene::Register(c);
    if (_activeInHierarchy && !_destroyRequested) {
        // Holds the component through its own hooks, which might remove it from the list.
        std::shared_ptr<Component> keep = c->shared_from_this();
        c->_created = true;
        c->OnCreate();
        if (c->_enabled && !c->_enabledCalled && _activeInHierarchy && !c->_destroyRequested) {
            c->_enabledCalled = true;
            Scene::HooksOn(c);
            Scene::QueuePendingStart(c);
            c->OnEnable();
        }
    }
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::Count) {
        Log::Error("Bad layer " + std::to_string(layer) + " for " + _name);
        return;
    }
    if (_layer == layer) return;
    _layer = layer;
    ++s_layerChanges;
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    // A rejected layer leaves _layer different, so the walk stops after one logged error instead
    // of repeating it for each child.
    if (_layer != layer) return;
    for (const auto& child : _children) child->SetLayerRecursively(layer);
}

void SceneObject::Destroy() {
    if (_destroyRequested) return;
    if (_isTemplate) {
        Scene::DestroyNow(this);
        return;
    }
    _destroyRequested = true;
    // The queue gets shared ownership, so the object outlives this call.
    Scene::QueueDestroy(shared_from_this());
}

} // namespace Platform
