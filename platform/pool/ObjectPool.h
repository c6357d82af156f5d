#pragma once
// ObjectPool: keeps released items (bullets, balls, popup labels) for reuse instead of
// making and destroying them again and again.
//   ObjectPool<SceneObject*> pool(
//       [&] { return Scene::Instantiate(*ballTemplate); },   // create
//       [](SceneObject*& o) { o->SetActive(true); },          // on get
//       [](SceneObject*& o) { o->SetActive(false); },         // on release
//       [](SceneObject*& o) { o->Destroy(); },                // on destroy
//       true, 30, 60);
// T is held by value: a pointer, a Ref, a shared_ptr or a unique_ptr all work.
// At most maxSize released items are kept; one released beyond that is destroyed. With
// collectionCheck on (and a T with ==), releasing an item that is already in the pool
// is an error line and does nothing; so is releasing when no item is out. The pool's
// destructor only drops the items it keeps (no destroy callbacks, since what they touch
// may already be gone); call Clear() to destroy them.
// Get and Release do not allocate once the pool has held maxSize items.
#include <algorithm>
#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.h"

namespace Platform {

template <typename T>
class ObjectPool {
public:
    using CreateFn = std::function<T()>;
    using ActionFn = std::function<void(T&)>;
    static constexpr int DefaultCapacity = 10;
    static constexpr int DefaultMaxSize = 10000;

    explicit ObjectPool(CreateFn create, ActionFn onGet = {}, ActionFn onRelease = {}, ActionFn onDestroy = {},
                        bool collectionCheck = true, int defaultCapacity = DefaultCapacity,
                        int maxSize = DefaultMaxSize)
        : _create(std::move(create)),
          _onGet(std::move(onGet)),
          _onRelease(std::move(onRelease)),
          _onDestroy(std::move(onDestroy)),
          _collectionCheck(collectionCheck) {
        if (maxSize < 1) {
            Log::Error("Object pool maximum size " + std::to_string(maxSize) + " is not positive; 1 is used");
            maxSize = 1;
        }
        _maxSize = maxSize;
        _inactive.reserve(static_cast<size_t>(std::clamp(defaultCapacity, 0, maxSize)));
        if (!_create) Log::Error("Object pool has no create function; Get gives empty items");
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // A kept item, or a new one when none is kept; the on-get callback runs on it.
    T Get() {
        T item{};
        if (!_inactive.empty()) {
            item = std::move(_inactive.back());
            _inactive.pop_back();
        } else {
            if (_create) item = _create();
            if (IsEmpty(item)) {
                Log::Error("Object pool create function gave no item");
                return item;
            }
            ++_countAll;
        }
        ++_countActive;
        if (_onGet) _onGet(item);
        return item;
    }

    // Takes an item back: the on-release callback runs on it and it is kept, or, when
    // maxSize items are kept already, it is destroyed (the destroy callback runs).
    void Release(T item) {
        if (IsEmpty(item)) {
            Log::Error("Object pool was given an empty item to release");
            return;
        }
        if constexpr (std::equality_comparable<T>) {
            if (_collectionCheck && std::find(_inactive.begin(), _inactive.end(), item) != _inactive.end()) {
                Log::Error("Object pool: released an item that is already in the pool");
                return;
            }
        }
        if (_countActive == 0) {
            Log::Error("Object pool: released more items than it handed out; the item is dropped");
            return;
        }
        --_countActive;
        if (_onRelease) _onRelease(item);
        if (static_cast<int>(_inactive.size()) < _maxSize) {
            _inactive.push_back(std::move(item));
        } else {
            if (_countAll > 0) --_countAll;
            if (_onDestroy) _onDestroy(item);
        }
    }

    // Makes items up front until count are kept (never more than maxSize).
    void Prewarm(int count) {
        count = std::min(count, _maxSize);
        while (static_cast<int>(_inactive.size()) < count && _create) {
            T item = _create();
            if (IsEmpty(item)) {
                Log::Error("Object pool create function gave no item");
                return;
            }
            ++_countAll;
            if (_onRelease) _onRelease(item);
            _inactive.push_back(std::move(item));
        }
    }

    // Destroys every kept item (destroy callback). Items that are out stay counted as
    // active and may still be released later.
    void Clear() {
        // Moved out first: a destroy callback may use the pool again.
        std::vector<T> items = std::move(_inactive);
        _inactive.clear();
        _countAll -= static_cast<int>(items.size());
        if (_countAll < _countActive) _countAll = _countActive;
        for (T& item : items)
            if (_onDestroy) _onDestroy(item);
    }

    int CountActive() const { return _countActive; }
    int CountInactive() const { return static_cast<int>(_inactive.size()); }
    // Items made by the pool and not destroyed yet (active and kept).
    int CountAll() const { return _countAll; }
    int MaxSize() const { return _maxSize; }

private:
    static bool IsEmpty(const T& item) {
        if constexpr (requires { item == nullptr; })
            return item == nullptr;
        else
            return false;
    }

    CreateFn _create;
    ActionFn _onGet, _onRelease, _onDestroy;
    bool _collectionCheck = true;
    int _maxSize = DefaultMaxSize;
    int _countActive = 0;
    int _countAll = 0;
    std::vector<T> _inactive;
};

} // namespace Platform
