#pragma once
// BallSupply: keeps the playfield benchmarks' balls in play: counts the live balls of a ball
// manager and tops them up to a count at random points of the map's rectangle (between
// frames, outside the timing).
#include <random>

#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "playfield/balls/NumboManager.h"

namespace BallSupply {

inline int Live(const NumboManager& balls) {
    int live = 0;
    for (const auto& ref : balls.ActiveNumboControllers)
        if (ref.Get() != nullptr) ++live;
    return live;
}

// The balls made (fewer when the manager refuses one).
inline int TopUp(NumboManager& balls, int count, std::mt19937& random) {
    int made = 0;
    const Platform::Rect& r = balls.SafeRectConstraint();
    std::uniform_real_distribution<float> x(r.XMin() + 0.05f * r.width, r.XMax() - 0.05f * r.width);
    std::uniform_real_distribution<float> y(r.YMin() + 0.3f * r.height, r.YMax() - 0.05f * r.height);
    for (int live = Live(balls); live < count; ++live, ++made)
        if (balls.CreateNumboController(1.f, 0.f, Platform::Vector3(0.f, -1.f, 0.f),
                                        Platform::Vector3(x(random), y(random), 0.f)) == nullptr)
            break;
    return made;
}

} // namespace BallSupply
