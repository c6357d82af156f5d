/*
 * Holds the data that clip players read: a length, events kept sorted by one insertion routine
 * that both AddEvent forms use, and curves.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace Platform {

AnimationClip::AnimationClip(std::string name, float length) : Name(std::move(name)) { SetLength(length); }

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length) {
    return std::make_shared<AnimationClip>(std::move(name), length);
}

void AnimationClip::SetLength(float seconds) { _length = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f; }

void AnimationClip::Insert(EventKey key) {
    // NaN compares false with everything and would break the sorted order that upper_bound depends
    // on.
    if (!std::isfinite(key.Time)) key.Time = 0.f;
    // Lands after equal times: a new 1 in 0, 1, 2 goes third.
    auto at = std::upper_bound(_events.begin(), _events.end(), key.Time,
                               [](float t, const EventKey& e) { return t < e.Time; });
    _events.insert(at, std::move(key));
}

void AnimationClip::AddEvent(float time, std::string handler) {
    EventKey key;
    key.Time = time;
    key.Handler = std::move(handler);
    Insert(std::move(key));
}

void AnimationClip::AddEvent(float time, std::function<void()> call) {
    EventKey key;
    key.Time = time;
    key.Call = std::move(call);
    Insert(std::move(key));
}

void AnimationClip::SetCurve(ClipProperty property, AnimationCurve keys, std::string path) {
    for (auto& c : _curves)
        if (c.Property == property && c.Path == path) {
            // Replacing in place keeps the curve's index, by which ClipPlayer pairs its fade
            // values.
            c.Keys = std::move(keys);
            return;
        }
    _curves.push_back(Curve{std::move(path), property, std::move(keys)});
}

} // namespace Platform
