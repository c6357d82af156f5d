#pragma once
// SequenceHandle: the game's handle to a sequence: a timeline of tweens, intervals and
// callbacks that plays as one tween (see Sequence for how it plays). Build it before its
// first frame; added tweens then belong to it. Times are seconds from the sequence's start.
#include <functional>

#include "platform/tween/TweenControls.h"
#include "platform/tween/TweenHandle.h"

namespace Platform {

class SequenceHandle : public TweenControls<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(TweenKey key) : TweenControls<SequenceHandle>(key) {}
    operator TweenHandle() const { return TweenHandle(_key); }

    // A tween, or another sequence (through its TweenHandle), at the end.
    SequenceHandle Append(const TweenHandle& tween);
    // With the item added last: both start at the same time.
    SequenceHandle Join(const TweenHandle& tween);
    SequenceHandle Insert(float atTime, const TweenHandle& tween);
    SequenceHandle AppendInterval(float seconds);
    // Empty time before everything already added (all items move later).
    SequenceHandle PrependInterval(float seconds);
    SequenceHandle AppendCallback(std::function<void()> callback);
    SequenceHandle InsertCallback(float atTime, std::function<void()> callback);
};

} // namespace Platform
