/*
 * Carries out a component's changes of state and keeps track of hooks it does not override. Each
 * default hook body reports itself as missing: frame hooks to the scene's lists, contact hooks to
 * a table shared by type. Enabling and destroying set flags first, then tell the scene, so hooks
 * that call back in see the new state.
 */
#include "platform/scene/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace Platform {

Transform& Component::GetTransform() const { return _object->GetTransform(); }

void Component::OnPhysicsStep() { Scene::DropHook(this, Scene::HookPhysicsStep); }
void Component::OnFrame() { Scene::DropHook(this, Scene::HookFrame); }
void Component::OnLateFrame() { Scene::DropHook(this, Scene::HookLateFrame); }

namespace {
// By type: a hook is overridden, or not, for every component of a type alike. Sorted by type,
// with room for more types than the game has: a hook found missing for the first time, which
// can happen in any frame, is noted without taking memory.
using MissingByType = std::vector<std::pair<std::type_index, uint8_t>>;
MissingByType& MissingContactHooksByType() {
    static MissingByType byType = [] {
        MissingByType v;
        v.reserve(512);
        return v;
    }();
    return byType;
}

MissingByType::iterator FindType(MissingByType& byType, std::type_index type) {
    return std::lower_bound(byType.begin(), byType.end(), type, [](const auto& entry, std::type_index t) { return entry.first < t; });
}
} // namespace

// A type not in the table gives 0, so its hooks all count as present until a default body runs.
// The type is taken from the original, because the copy constructor calls this while the copy is
// still only a Component.
uint8_t Component::KnownMissingContactHooks(const Component& c) {
    auto& byType = MissingContactHooksByType();
    const std::type_index type(typeid(c));
    const auto it = FindType(byType, type);
    return it == byType.end() || it->first != type ? 0 : it->second;
}

void Component::NoteMissingContactHook(ContactHook hook) {
    // TriggerStay has the value 3, so its bit is 1 << 3 = 8.
    const uint8_t bit = static_cast<uint8_t>(1u << static_cast<unsigned>(hook));
    if (_missingContactHooks & bit) return;
    _missingContactHooks |= bit;
    auto& byType = MissingContactHooksByType();
    const std::type_index type(typeid(*this));
    auto it = FindType(byType, type);
    // Inserting at the place the search gave keeps the table sorted, which the next search needs.
    if (it == byType.end() || it->first != type) it = byType.insert(it, {type, 0});
    it->second |= bit;
    if (_object != nullptr) _object->NoteComponentsChanged(); // it hears less now
}

void Component::SetContactLayers(uint32_t layers) {
    if (layers == _contactLayers) return;
    // Only added bits count as growth: going from 0b0011 to 0b0110 adds 0b0100, while going from
    // 0b0011 to 0b0001 adds nothing.
    if ((layers & ~_contactLayers) != 0) ++SceneObject::s_hearingGrowths; // it may hear more now
    _contactLayers = layers;
    if (_object != nullptr) _object->NoteComponentsChanged();
}

void Component::OnCollisionStart(const Collision&) { NoteMissingContactHook(ContactHook::CollisionStart); }
void Component::OnCollisionEnd(const Collision&) { NoteMissingContactHook(ContactHook::CollisionEnd); }
void Component::OnTriggerEnter(Collider&) { NoteMissingContactHook(ContactHook::TriggerEnter); }
void Component::OnTriggerStay(Collider&) { NoteMissingContactHook(ContactHook::TriggerStay); }
void Component::OnTriggerExit(Collider&) { NoteMissingContactHook(ContactHook::TriggerExit); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // In these cases only the flag is stored, with no hook called and no list changed.
    if (_object == nullptr || _object->IsTemplate() || _destroyRequested || !_object->ActiveInHierarchy() || !_created)
        return;
    if (enabled && !_enabledCalled) {
        // Set before OnEnable, so that an OnEnable which disables its own component gets the
        // matching OnDisable.
        _enabledCalled = true;
        Scene::HooksOn(this);
        if (!_started) Scene::QueuePendingStart(this);
        OnEnable();
    } else if (!enabled && _enabledCalled) {
        _enabledCalled = false;
        Scene::HooksOff(this);
        OnDisable();
    }
}

void Component::Destroy() {
    if (_destroyRequested || _object == nullptr) return;
    if (_object->IsTemplate()) {
        Scene::DestroyNow(this);
        return;
    }
    _destroyRequested = true;
    _object->NoteComponentsChanged(); // a component asked to go no longer counts as there
    Scene::QueueDestroy(this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates the text with malloc, so it is freed here once copied; freeing null
    // does nothing.
    std::free(demangled);
    return name;
}

std::shared_ptr<Component> Component::CloneComponent() const {
    Log::Error("Component " + TypeName() + " cannot be copied (no PLATFORM_CLONEABLE)");
    return nullptr;
}

} // namespace Platform
