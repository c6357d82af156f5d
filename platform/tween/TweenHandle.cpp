/*
 * Switches a not yet nested value tween to play from the given value, through the handle's key.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/log/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTween.h"

namespace Platform {

TweenHandle TweenHandle::From(bool relative) {
    TweenManager::Scope scope; // shows the start through game code
    Tween* t = Resolve();
    if (t == nullptr) return *this;
    if (t->IsSequence()) {
        Log::Warning("Tween: a sequence cannot play From()");
        return *this;
    }
    // The pool makes just two classes, and sequences were turned away above, so this cast is
    // correct.
    static_cast<ValueTween*>(t)->MakeFrom(relative);
    return *this;
}

} // namespace Platform
