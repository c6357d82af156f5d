#pragma once
// Event: a multicast event that components raise to tell others something happened.
// Handlers are subscribed with an owner (any pointer) so that an object can drop all
// of its subscriptions at once. Raising is safe while handlers subscribe, unsubscribe,
// or destroy the object that owns the event: handlers removed during a raise are not
// called, handlers added during a raise are called from the next raise on.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _state(std::make_shared<State>()) {}
    // A copy (e.g. of a component copied from a template) starts with no subscribers.
    Event(const Event&) : _state(std::make_shared<State>()) {}
    Event& operator=(const Event&) {
        Clear();
        return *this;
    }

    // Returns an id for Unsubscribe(id).
    uint64_t Subscribe(Handler handler) { return Subscribe(nullptr, std::move(handler)); }
    uint64_t Subscribe(const void* owner, Handler handler) {
        const uint64_t id = ++_state->NextId;
        _state->Entries.push_back({id, owner, std::make_shared<Handler>(std::move(handler)), false});
        return id;
    }
    // Subscribes a member function of owner.
    template <typename T>
    uint64_t Subscribe(T* owner, void (T::*method)(Args...)) {
        return Subscribe(owner, [owner, method](Args... args) { (owner->*method)(args...); });
    }

    void Unsubscribe(uint64_t id) {
        for (auto& e : _state->Entries)
            if (e.Id == id) e.Removed = true;
        Compact();
    }
    // Drops every handler subscribed with this owner.
    void Unsubscribe(const void* owner) {
        if (owner == nullptr) return;
        for (auto& e : _state->Entries)
            if (e.Owner == owner) e.Removed = true;
        Compact();
    }
    void Clear() {
        for (auto& e : _state->Entries) e.Removed = true;
        Compact();
    }

    bool HasSubscribers() const {
        for (const auto& e : _state->Entries)
            if (!e.Removed) return true;
        return false;
    }
    int SubscriberCount() const {
        int n = 0;
        for (const auto& e : _state->Entries)
            if (!e.Removed) ++n;
        return n;
    }
    bool IsSubscribed(const void* owner) const {
        for (const auto& e : _state->Entries)
            if (!e.Removed && e.Owner == owner) return true;
        return false;
    }

    // Calls every handler subscribed before this call, in subscription order.
    void Raise(Args... args) const {
        std::shared_ptr<State> state = _state; // keeps the list alive if the owner is destroyed
        const size_t count = state->Entries.size();
        if (count == 0) return;
        ++state->Raising;
        for (size_t i = 0; i < count && i < state->Entries.size(); ++i) {
            if (state->Entries[i].Removed) continue;
            // Copy: the handler may unsubscribe itself, which must not destroy it mid-call.
            std::shared_ptr<Handler> h = state->Entries[i].Call;
            (*h)(args...);
        }
        --state->Raising;
        if (state->Raising == 0) CompactState(*state);
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        uint64_t Id;
        const void* Owner;
        std::shared_ptr<Handler> Call;
        bool Removed;
    };
    struct State {
        std::vector<Entry> Entries;
        uint64_t NextId = 0;
        int Raising = 0;
    };

    void Compact() {
        if (_state->Raising == 0) CompactState(*_state);
    }
    static void CompactState(State& s) {
        std::erase_if(s.Entries, [](const Entry& e) { return e.Removed; });
    }

    std::shared_ptr<State> _state;
};

} // namespace Platform
