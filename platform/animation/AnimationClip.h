#pragma once
// AnimationClip: a named stretch of animation: a length, a speed, a loop flag, keyframed
// curves for the local position, rotation (Euler degrees) and scale of the player's
// object or of a child found by path, and events placed at times that call a named
// handler or a function. Clips are shared (std::shared_ptr) by the players that hold them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/AnimationCurve.h"

namespace Platform {

enum class ClipProperty {
    PositionX = 0, PositionY, PositionZ,
    RotationX, RotationY, RotationZ, // local Euler angles in degrees
    ScaleX, ScaleY, ScaleZ,
};

class AnimationClip {
public:
    struct EventKey {
        float Time = 0.f;
        std::string Handler;          // a handler name looked up on the player (may be empty)
        std::function<void()> Call;   // called directly when set
    };
    struct Curve {
        std::string Path;             // "" for the player's own object, else a child path "a/b"
        ClipProperty Property = ClipProperty::PositionX;
        AnimationCurve Keys;
    };

    AnimationClip(std::string name, float length);
    static std::shared_ptr<AnimationClip> Create(std::string name, float length);

    std::string Name;
    float Speed = 1.f;          // multiplies the player's speed
    bool Loop = false;
    // When not empty: a float parameter of the player that multiplies this clip's speed
    // (a missing parameter reads as 1).
    std::string SpeedParameter;

    float Length() const { return _length; }
    // Lengths that are negative or not finite become 0.
    void SetLength(float seconds);

    // Events are kept in time order (equal times in the order added). Times are clamped to
    // 0 .. Length when they are used.
    void AddEvent(float time, std::string handler);
    void AddEvent(float time, std::function<void()> call);
    const std::vector<EventKey>& Events() const { return _events; }
    void ClearEvents() { _events.clear(); }

    // One curve per (path, property); setting it again replaces it.
    void SetCurve(ClipProperty property, AnimationCurve keys, std::string path = "");
    const std::vector<Curve>& Curves() const { return _curves; }

private:
    void Insert(EventKey key);

    float _length = 0.f;
    std::vector<EventKey> _events;
    std::vector<Curve> _curves;
};

} // namespace Platform
