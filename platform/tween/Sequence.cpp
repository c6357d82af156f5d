#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"

namespace Platform {
namespace {

double CleanTime(double seconds) {
    if (!(seconds > 0.0)) return 0.0;
    return seconds < 1e9 ? seconds : 1e9;
}

} // namespace

Sequence::Sequence() : Tween(true) {}

bool Sequence::CanChange(const char* what) const {
    if (_killed) return false;
    if (_parent != nullptr || _captured || _startFired) {
        Log::Warning(std::string("Sequence: cannot ") + what + " once the sequence has started or is nested");
        return false;
    }
    return true;
}

bool Sequence::CanTake(Tween* tween) const {
    if (tween == nullptr || tween->_killed) return false; // a stale handle: nothing to add
    if (tween == this) {
        Log::Warning("Sequence: a sequence cannot contain itself");
        return false;
    }
    if (tween->_parent != nullptr) {
        Log::Warning("Sequence: the tween is already in a sequence");
        return false;
    }
    if (tween->_startFired || tween->_captured || tween->_elapsed > 0.0) {
        Log::Warning("Sequence: a tween that has already started cannot be added");
        return false;
    }
    return true;
}

bool Sequence::Add(double atTime, Tween* child, Callback call) {
    atTime = CleanTime(atTime);
    if (child != nullptr) {
        if (child->_loops < 0) {
            Log::Warning("Sequence: an endless tween inside a sequence plays one loop");
            child->_loops = child->_configuredLoops = 1;
        }
        if (child->_speedBased) {
            Log::Warning("Sequence: speed-based timing is ignored inside a sequence");
            child->_speedBased = false;
        }
        child->_parent = this;
        child->_playing = true;
        child->_completed = false;
        const double end = atTime + child->FullDuration();
        if (end > _duration) _duration = end;
    } else if (atTime > _duration) {
        _duration = atTime;
    }
    // Keep items in time order, later additions after earlier ones at the same time.
    auto at = std::upper_bound(_items.begin(), _items.end(), atTime,
                               [](double t, const Item& item) { return t < item.Start; });
    Item item;
    item.Start = atTime;
    item.Child = child;
    item.Call = std::move(call);
    _items.insert(at, std::move(item));
    _lastStart = atTime;
    return true;
}

bool Sequence::Append(Tween* tween) {
    if (!CanChange("append") || !CanTake(tween)) return false;
    return Add(_duration, tween, nullptr);
}

bool Sequence::Join(Tween* tween) {
    if (!CanChange("join") || !CanTake(tween)) return false;
    return Add(_lastStart, tween, nullptr);
}

bool Sequence::Insert(double atTime, Tween* tween) {
    if (!CanChange("insert") || !CanTake(tween)) return false;
    return Add(atTime, tween, nullptr);
}

bool Sequence::AppendInterval(double seconds) {
    if (!CanChange("append an interval")) return false;
    _duration += CleanTime(seconds);
    return true;
}

bool Sequence::PrependInterval(double seconds) {
    if (!CanChange("prepend an interval")) return false;
    const double shift = CleanTime(seconds);
    for (Item& item : _items) item.Start += shift;
    _lastStart += shift;
    _duration += shift;
    return true;
}

bool Sequence::AppendCallback(Callback callback) {
    if (!CanChange("append a callback")) return false;
    return Add(_duration, nullptr, std::move(callback));
}

bool Sequence::InsertCallback(double atTime, Callback callback) {
    if (!CanChange("insert a callback")) return false;
    return Add(atTime, nullptr, std::move(callback));
}

// ---- playing --------------------------------------------------------------------------

void Sequence::Render(int64_t loop, double position, bool fire) {
    const double length = _duration;
    const bool backwardPass = _loopType == LoopType::Yoyo && (loop & 1) != 0;
    double local = 0.0;
    if (length > 0.0 && _ease == Ease::Linear) {
        local = backwardPass ? length - position : position; // exact: no trip through a float
    } else if (length > 0.0) {
        double u = position / length;
        if (u < 0.0) u = 0.0;
        if (u > 1.0) u = 1.0;
        if (backwardPass) u = 1.0 - u;
        local = length * static_cast<double>(EaseValue(static_cast<float>(u)));
    }
    RenderLocal(local, backwardPass, fire);
}

double Sequence::NextBoundary(double after, double limit, bool forward) const {
    // The nearest item start or end strictly between after and limit (limit when none).
    double next = limit;
    for (const Item& item : _items) {
        const double end = item.Child != nullptr ? item.Start + item.Child->FullDuration() : item.Start;
        for (const double b : {item.Start, end}) {
            if (forward ? (b > after && b < next) : (b < after && b > next)) next = b;
        }
    }
    return next;
}

void Sequence::RenderLocal(double local, bool backwardPass, bool fire) {
    if (!std::isfinite(local)) local = 0.0;
    const uint32_t epoch = _epoch;
    const double from = _localTime;
    if (local == from) {
        RenderItems(local, true, backwardPass, fire);
        return;
    }
    // Step through every item start and end on the way, so that what happens first in the
    // sequence happens first however long the frame is.
    const bool forward = local > from;
    double at = from;
    for (;;) {
        const double next = NextBoundary(at, local, forward);
        _localTime = next;
        RenderItems(next, forward, backwardPass, fire);
        if (_epoch != epoch || _killed) return;
        if (next == local || next == at) return;
        at = next;
    }
}

void Sequence::RenderItems(double local, bool forward, bool backwardPass, bool fire) {
    const uint32_t epoch = _epoch;
    // Callbacks go by the pass: a forward pass fires those at or before the time shown, a
    // backward (yoyo) pass those at or after it. An ease that overshoots cannot fire a
    // callback twice in a loop, nor one the pass has not reached.
    const double shown = local < 0.0 ? 0.0 : (local > _duration ? _duration : local);
    const size_t n = _items.size();
    for (size_t k = 0; k < n; ++k) {
        Item& item = _items[forward ? k : n - 1 - k];
        if (item.Child != nullptr) {
            Tween* child = item.Child;
            const double childTime = local - item.Start;
            if (forward) {
                if (childTime < 0.0 && child->_elapsed <= 0.0) continue; // not reached yet
            } else if (!child->_captured && child->_elapsed <= 0.0) {
                continue; // never started: nothing to take back
            }
            child->MoveTo(childTime > 0.0 ? childTime : 0.0, fire);
        } else {
            const bool reached = backwardPass ? shown <= item.Start : shown >= item.Start;
            if (reached) {
                if (!item.Fired) {
                    item.Fired = true;
                    if (fire && item.Call) item.Call();
                }
            } else if (!fire) {
                item.Fired = false; // a silent move back before it: it fires when reached again
            }
        }
        if (_epoch != epoch || _killed) return;
    }
}

void Sequence::RewindItems() {
    // Last to first, so that where several items write one value the first one's start wins.
    for (size_t k = _items.size(); k-- > 0;) {
        Item& item = _items[k];
        item.Fired = false;
        if (item.Child != nullptr) item.Child->Rewind();
    }
    _localTime = 0.0;
}

void Sequence::BeginLoop(int64_t loop) {
    if (_loopType == LoopType::Yoyo) {
        // The next pass runs the other way from where this one ended.
        for (Item& item : _items) item.Fired = false;
        return;
    }
    RewindItems(); // Restart and Incremental both play the items again from their starts
}

void Sequence::Rewind() {
    ResetTimeline();
    RewindItems();
    _rendered = _captured;
}

void Sequence::OnKilled() {
    for (size_t k = 0; k < _items.size(); ++k)
        if (_items[k].Child != nullptr) _items[k].Child->Kill(false);
}

void Sequence::ResetContent() {
    _items.clear(); // keeps its capacity for the next sequence from the pool
    _lastStart = 0.0;
    _localTime = 0.0;
}

} // namespace Platform
