#pragma once
// TweenManager: the pools and the per-frame update behind Tweens. Tween objects come from
// pools that are filled up front (SetCapacity) and grow when they run out; a killed tween
// goes back to its pool only once no tween callback is running, so killing, completing
// or creating tweens from inside a callback never pulls an object out from under the
// code that is using it. Every entry point that can run game callbacks holds a Scope.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/tween/TweenTypes.h"

namespace Platform {

class Tween;
class ValueTween;
class Sequence;

class TweenManager {
public:
    // While one lives callbacks may be running; the last one to end recycles the dead.
    class Scope {
    public:
        Scope() { Enter(); }
        ~Scope() { Leave(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    static ValueTween* NewValueTween();
    static Sequence* NewSequence();
    static TweenKey KeyOf(const Tween& tween);
    static Tween* Resolve(TweenKey key); // nullptr for a killed or never-made tween

    static void Update(float scaledDelta, float unscaledDelta);
    static void SetCapacity(int tweens, int sequences);
    static int LiveCount();
    static void Install();
    static bool Installed();

    // Kills every top-level tween or sequence that matches (nested ones die with theirs);
    // tweens made by callbacks during the call are left alone. Returns how many.
    template <typename Match> static int KillWhere(Match&& match, bool complete);
    template <typename Match> static int CompleteWhere(Match&& match);
    template <typename Match> static bool Any(Match&& match);

    // Called by Tween.
    static void Retire(Tween& tween);
    static bool Dispatching();
    static uint32_t NextShakeSeed();

    // Kills everything without callbacks and recycles it (between tests).
    static void ResetForTests();

private:
    static void MakeObject(bool sequence);
    static Tween* TakeFromPool(bool sequence);
    static void EnsureInitialised();
    static void Enter();
    static void Leave();
    static void Flush();
    static std::vector<Tween*>& Active();
    static bool IsTopLevel(const Tween* tween);
    static void KillOne(Tween* tween, bool complete);
    static void CompleteOne(Tween* tween);
};

template <typename Match> int TweenManager::KillWhere(Match&& match, bool complete) {
    Scope scope;
    int count = 0;
    std::vector<Tween*>& active = Active();
    const size_t n = active.size();
    // Index loop: callbacks (OnComplete, OnKill) may create tweens, which appends to the list.
    for (size_t i = 0; i < n; ++i) {
        Tween* t = active[i];
        if (!IsTopLevel(t) || !match(static_cast<const Tween&>(*t))) continue;
        KillOne(t, complete);
        ++count;
    }
    return count;
}

template <typename Match> int TweenManager::CompleteWhere(Match&& match) {
    Scope scope;
    int count = 0;
    std::vector<Tween*>& active = Active();
    const size_t n = active.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = active[i];
        if (!IsTopLevel(t) || !match(static_cast<const Tween&>(*t))) continue;
        CompleteOne(t);
        ++count;
    }
    return count;
}

template <typename Match> bool TweenManager::Any(Match&& match) {
    for (Tween* t : Active())
        if (IsTopLevel(t) && match(static_cast<const Tween&>(*t))) return true;
    return false;
}

} // namespace Platform
