/*
 * Forwards the building calls of a sequence handle to the sequence behind its key, which is looked
 * up again on each call. When the key gives no sequence the call does nothing. The handle is
 * returned either way so that calls can be chained, and the sequence's own true or false result is
 * dropped.
 */
#include "platform/tween/SequenceHandle.h"

#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"

namespace Platform {
namespace {

// The IsSequence test makes the static_cast valid; a plain tween gives null instead.
Sequence* AsSequence(Tween* t) { return t != nullptr && t->IsSequence() ? static_cast<Sequence*>(t) : nullptr; }

} // namespace

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) {
    // A stale argument may resolve to null, which Sequence::CanTake turns down.
    if (Sequence* s = AsSequence(Resolve())) s->Append(TweenManager::Resolve(tween.Key()));
    return *this;
}

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) {
    if (Sequence* s = AsSequence(Resolve())) s->Join(TweenManager::Resolve(tween.Key()));
    return *this;
}

SequenceHandle SequenceHandle::Insert(float atTime, const TweenHandle& tween) {
    if (Sequence* s = AsSequence(Resolve())) s->Insert(atTime, TweenManager::Resolve(tween.Key()));
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) {
    if (Sequence* s = AsSequence(Resolve())) s->AppendInterval(seconds);
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) {
    if (Sequence* s = AsSequence(Resolve())) s->PrependInterval(seconds);
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (Sequence* s = AsSequence(Resolve())) s->AppendCallback(std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atTime, std::function<void()> callback) {
    if (Sequence* s = AsSequence(Resolve())) s->InsertCallback(atTime, std::move(callback));
    return *this;
}

} // namespace Platform
