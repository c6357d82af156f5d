#include "platform/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace Platform {

Transform& Component::GetTransform() const { return _object->GetTransform(); }

void Component::OnPhysicsStep() { Scene::DropHook(this, Scene::HookPhysicsStep); }
void Component::OnFrame() { Scene::DropHook(this, Scene::HookFrame); }
void Component::OnLateFrame() { Scene::DropHook(this, Scene::HookLateFrame); }

void Component::OnCollisionStart(const Collision&) { _missingContactHooks |= 1u << static_cast<unsigned>(ContactHook::CollisionStart); }
void Component::OnCollisionEnd(const Collision&) { _missingContactHooks |= 1u << static_cast<unsigned>(ContactHook::CollisionEnd); }
void Component::OnTriggerEnter(Collider&) { _missingContactHooks |= 1u << static_cast<unsigned>(ContactHook::TriggerEnter); }
void Component::OnTriggerStay(Collider&) { _missingContactHooks |= 1u << static_cast<unsigned>(ContactHook::TriggerStay); }
void Component::OnTriggerExit(Collider&) { _missingContactHooks |= 1u << static_cast<unsigned>(ContactHook::TriggerExit); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_object == nullptr || _object->IsTemplate() || _destroyRequested || !_object->ActiveInHierarchy() || !_created)
        return;
    if (enabled && !_enabledCalled) {
        _enabledCalled = true;
        if (!_started) Scene::QueuePendingStart(this);
        OnEnable();
    } else if (!enabled && _enabledCalled) {
        _enabledCalled = false;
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
    Scene::QueueDestroy(this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}

std::shared_ptr<Component> Component::CloneComponent() const {
    Log::Error("Component " + TypeName() + " cannot be copied (no PLATFORM_CLONEABLE)");
    return nullptr;
}

} // namespace Platform
