#pragma once
// CloneContext: the map from the objects and components of a copied tree to their
// copies, handed to Component::OnCloned so that references inside the tree follow it.
// References to things outside the copied tree stay as they are.
#include <unordered_map>

#include "platform/scene/Ref.h"

namespace Platform {

class SceneObject;
class Component;

class CloneContext {
public:
    void Add(const void* original, void* copy) { _map[original] = copy; }

    template <typename T>
    T* Map(T* original) const {
        if (original == nullptr) return nullptr;
        auto it = _map.find(static_cast<const void*>(original));
        return it == _map.end() ? original : static_cast<T*>(it->second);
    }
    template <typename T>
    void Remap(Ref<T>& ref) const {
        if (T* t = ref.Get()) ref = Ref<T>(Map(t));
    }
    template <typename T>
    void Remap(T*& pointer) const {
        pointer = Map(pointer);
    }

private:
    std::unordered_map<const void*, void*> _map;
};

} // namespace Platform
