/*
 * Owns the pool of tween objects and drives the live ones once per frame. An object goes from a
 * free list to Active when taken, is moved on by Update, and goes to Dead when Retire is called.
 * Flush then blanks it and puts its slot back on the free list. Flush waits until the outermost
 * Scope has closed, so code further up the call stack can still use a tween that a callback
 * killed. Slots are never removed, and their generation numbers tell old keys from current ones.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/log/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/ValueTween.h"

namespace Platform {
namespace {

constexpr int DefaultTweenCapacity = 200;
constexpr int DefaultSequenceCapacity = 50;
constexpr size_t ItemsPerSequence = 8;
constexpr int MaximumCapacity = 1 << 20;

// The object is held by pointer so that its address survives a reallocation of Slots; Active and
// Dead store raw pointers to it.
struct Slot {
    std::unique_ptr<Tween> Object;
    uint32_t Generation = 1;
};

struct ManagerState {
    std::vector<Slot> Slots;
    std::vector<uint32_t> FreeTweens;    // slots of value tweens ready to hand out
    std::vector<uint32_t> FreeSequences;
    std::vector<Tween*> Active;          // top-level and not yet compacted, in creation order
    std::vector<Tween*> Dead;            // killed, waiting for no callback to be running
    int TweenObjects = 0;
    int SequenceObjects = 0;
    int TweenCapacity = 0;
    int SequenceCapacity = 0;
    bool Initialised = false;
    bool TweensGrewLogged = false;
    bool SequencesGrewLogged = false;
    // Number of open Scopes; nothing is recycled while it is above zero.
    int Depth = 0;
    bool Updating = false;
    bool Flushing = false;
    // Counts nested tweens too, so it can exceed the number of top-level ones.
    int Live = 0;
    uint32_t NextSeed = 1;
    uint64_t Hook = 0;
};

ManagerState& M() {
    static ManagerState state;
    return state;
}

// Grows at least twofold, so adding objects one at a time does not reallocate each time: at
// capacity 200, asking for 201 reserves 400.
template <typename T> void ReserveAtLeast(std::vector<T>& v, size_t n) {
    if (v.capacity() < n) v.reserve(std::max(n, v.capacity() * 2));
}

// Every list that can hold each object at most once is kept large enough for all of them,
// so the frame path never grows a vector.
void ReserveLists() {
    ManagerState& m = M();
    const size_t total = m.Slots.size();
    ReserveAtLeast(m.Active, total);
    ReserveAtLeast(m.Dead, total);
    ReserveAtLeast(m.FreeTweens, static_cast<size_t>(m.TweenObjects));
    ReserveAtLeast(m.FreeSequences, static_cast<size_t>(m.SequenceObjects));
}

} // namespace

void TweenManager::MakeObject(bool sequence) {
    ManagerState& m = M();
    Slot slot;
    if (sequence) {
        auto s = std::make_unique<Sequence>();
        s->ReserveItems(ItemsPerSequence);
        slot.Object = std::move(s);
        ++m.SequenceObjects;
    } else {
        slot.Object = std::make_unique<ValueTween>();
        ++m.TweenObjects;
    }
    const uint32_t index = static_cast<uint32_t>(m.Slots.size());
    slot.Object->_slot = index;
    slot.Object->_killed = true; // pooled, not alive
    ReserveAtLeast(m.Slots, m.Slots.size() + 1);
    m.Slots.push_back(std::move(slot));
    // Has to follow the push into Slots and the object counts, from which it takes the sizes.
    ReserveLists();
    (sequence ? m.FreeSequences : m.FreeTweens).push_back(index);
}

void TweenManager::EnsureInitialised() {
    ManagerState& m = M();
    if (m.Initialised) return;
    m.Initialised = true;
    // A capacity asked for earlier counts when it is larger: after SetCapacity(500, 10) this makes
    // 500 tweens and 50 sequences.
    TweenManager::SetCapacity(std::max(m.TweenCapacity, DefaultTweenCapacity),
                              std::max(m.SequenceCapacity, DefaultSequenceCapacity));
    TweenManager::Install();
}

Tween* TweenManager::TakeFromPool(bool sequence) {
    EnsureInitialised();
    ManagerState& m = M();
    std::vector<uint32_t>& free = sequence ? m.FreeSequences : m.FreeTweens;
    if (free.empty()) {
        bool& logged = sequence ? m.SequencesGrewLogged : m.TweensGrewLogged;
        if (!logged) {
            logged = true;
            Log::Info(std::string("Tweens: more ") + (sequence ? "sequences" : "tweens") + " than the capacity of " +
                      std::to_string(sequence ? m.SequenceCapacity : m.TweenCapacity) + "; the pool grows");
        }
        // Adds a single object, so free holds exactly one entry afterwards. The reference stays
        // valid because it names the vector, not its storage.
        MakeObject(sequence);
    }
    const uint32_t index = free.back();
    free.pop_back();
    Tween* t = m.Slots[index].Object.get();
    t->_killed = false;
    m.Active.push_back(t);
    ++m.Live;
    return t;
}

ValueTween* TweenManager::NewValueTween() { return static_cast<ValueTween*>(TakeFromPool(false)); }

Sequence* TweenManager::NewSequence() { return static_cast<Sequence*>(TakeFromPool(true)); }

TweenKey TweenManager::KeyOf(const Tween& tween) {
    if (tween._killed) return {};
    return {tween._slot, M().Slots[tween._slot].Generation};
}

// The generation rejects keys from an earlier use of the slot; the killed flag rejects an object
// that is dead or waiting in the pool. If slot 7 retires at generation 3 it moves to 4, and a key
// holding 3 no longer matches.
Tween* TweenManager::Resolve(TweenKey key) {
    ManagerState& m = M();
    if (key.Generation == 0 || key.Slot >= m.Slots.size()) return nullptr;
    Slot& slot = m.Slots[key.Slot];
    if (slot.Generation != key.Generation || slot.Object->_killed) return nullptr;
    return slot.Object.get();
}

// Must run once per death: a second call would list the object twice in Dead and later hand its
// slot out twice.
void TweenManager::Retire(Tween& tween) {
    ManagerState& m = M();
    Slot& slot = m.Slots[tween._slot];
    if (++slot.Generation == 0) slot.Generation = 1; // 0 means "no tween"
    m.Dead.push_back(&tween); // recycled when the outermost Scope ends (after OnKill)
    --m.Live;
}

bool TweenManager::Dispatching() { return M().Depth > 0; }

// Counts 1, 2, 3 and so on, and goes from 4294967295 back to 1, so 0 is never returned.
uint32_t TweenManager::NextShakeSeed() {
    uint32_t& seed = M().NextSeed;
    const uint32_t s = seed;
    if (++seed == 0) seed = 1;
    return s;
}

void TweenManager::Enter() { ++M().Depth; }

void TweenManager::Leave() {
    ManagerState& m = M();
    if (--m.Depth == 0) Flush();
}

void TweenManager::Flush() {
    ManagerState& m = M();
    if (m.Flushing) return;
    m.Flushing = true;
    ++m.Depth; // clearing a callback runs destructors of what it captured: keep them safe too
    while (!m.Dead.empty()) {
        // Dead tweens leave Active before their slots are freed. A slot reused while still listed
        // would appear twice and advance twice per frame.
        std::erase_if(m.Active, [](const Tween* t) { return t->_killed || t->_parent != nullptr; });
        while (!m.Dead.empty()) {
            Tween* t = m.Dead.back();
            m.Dead.pop_back();
            t->ResetForPool();
            (t->_isSequence ? m.FreeSequences : m.FreeTweens).push_back(t->_slot);
        }
    }
    // Nested tweens leave the top-level list too, even when nothing died.
    std::erase_if(m.Active, [](const Tween* t) { return t->_killed || t->_parent != nullptr; });
    --m.Depth;
    m.Flushing = false;
}

// May still hold killed or nested tweens until the next Flush, so filter with IsTopLevel.
// Callbacks can append to it, so walk it by index.
std::vector<Tween*>& TweenManager::Active() { return M().Active; }

bool TweenManager::IsTopLevel(const Tween* tween) { return !tween->_killed && tween->_parent == nullptr; }

void TweenManager::KillOne(Tween* tween, bool complete) { tween->Kill(complete); }

void TweenManager::CompleteOne(Tween* tween) { tween->Complete(); }

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    ManagerState& m = M();
    if (m.Updating) return; // from inside a tween callback: this frame's update is running
    // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 along
    // with negative deltas.
    if (!(scaledDelta > 0.f) || !std::isfinite(scaledDelta)) scaledDelta = 0.f;
    if (!(unscaledDelta > 0.f) || !std::isfinite(unscaledDelta)) unscaledDelta = 0.f;
    // Keeps Flush from compacting Active during the loop, so indexes below n stay valid whatever
    // the callbacks kill.
    Scope scope;
    m.Updating = true;
    // Tweens created by callbacks during this frame start moving on the next one.
    const size_t n = m.Active.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = m.Active[i];
        // A callback earlier in this loop may have killed this tween or put it into a sequence.
        if (t->_killed || t->_parent != nullptr) continue;
        t->Advance(t->_ignoreTimeScale ? unscaledDelta : scaledDelta);
    }
    m.Updating = false;
}

// Capacities only go up: (500, 10) followed by (100, 60) leaves 500 and 60. Objects the pool added
// by growing count towards the total, so with 230 tweens a capacity of 300 makes 70 more.
void TweenManager::SetCapacity(int tweens, int sequences) {
    ManagerState& m = M();
    tweens = std::clamp(tweens, 0, MaximumCapacity);
    sequences = std::clamp(sequences, 0, MaximumCapacity);
    m.TweenCapacity = std::max(m.TweenCapacity, tweens);
    m.SequenceCapacity = std::max(m.SequenceCapacity, sequences);
    const size_t total = static_cast<size_t>(m.TweenCapacity) + static_cast<size_t>(m.SequenceCapacity);
    ReserveAtLeast(m.Slots, total);
    ReserveAtLeast(m.Active, total);
    ReserveAtLeast(m.Dead, total);
    ReserveAtLeast(m.FreeTweens, static_cast<size_t>(m.TweenCapacity));
    ReserveAtLeast(m.FreeSequences, static_cast<size_t>(m.SequenceCapacity));
    while (m.TweenObjects < m.TweenCapacity) MakeObject(false);
    while (m.SequenceObjects < m.SequenceCapacity) MakeObject(true);
}

int TweenManager::LiveCount() { return M().Live; }

void TweenManager::Install() {
    ManagerState& m = M();
    // A hook id of 0 means not installed; a second hook would advance every tween twice per frame.
    if (m.Hook != 0) return;
    m.Hook = FrameLoop::AddHook(LoopPhase::Frame, 0, [] { TweenManager::Update(Time::Delta(), Time::UnscaledDelta()); });
}

bool TweenManager::Installed() { return M().Hook != 0; }

void TweenManager::ResetForTests() {
    ManagerState& m = M();
    for (Slot& slot : m.Slots)
        if (!slot.Object->_killed) slot.Object->KillSilently();
    // Inside a Scope the flush is left to the outermost Leave. Slots, capacities and the frame
    // hook are kept, and the seed restarts so that shakes get the same seeds in each test.
    if (m.Depth == 0) Flush();
    m.NextSeed = 1;
}

} // namespace Platform
