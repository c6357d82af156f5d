#pragma once
// Ref: a weak handle to a scene object or component. It reads as none once the thing
// it names has been destroyed, so no destroyed object is ever reached through it.
#include <memory>
#include <type_traits>

namespace Platform {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // T must be a SceneObject or a Component (both hand out their lifetime token).
    Ref(T* target) {
        if (target != nullptr) {
            _raw = target;
            _life = target->LifeToken();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _raw(other.Get()), _life(other.Life()) {
        if (_raw == nullptr) _life.reset();
    }

    T* Get() const { return _life.expired() ? nullptr : _raw; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() {
        _raw = nullptr;
        _life.reset();
    }
    const std::weak_ptr<void>& Life() const { return _life; }

private:
    T* _raw = nullptr;
    std::weak_ptr<void> _life;
};

// Casts a handle down to a derived type; none when the thing is not of that type.
template <typename T, typename U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.Get()));
}

} // namespace Platform
