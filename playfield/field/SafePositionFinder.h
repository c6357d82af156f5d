#pragma once
// SafePositionFinder: hands field objects (gift boxes, TNT crates, the money offer pin) a free
// point of the current map's safe rectangle. One request draws one uniformly random point of
// the rectangle (edges included) and says whether a sphere of the caller's radius there, in
// the playfield plane z = 0, touches nothing on the always-avoided layers ("Bumper", "Slot",
// "Obstacle", "Wormhole", "Brick") or on the caller's own layers. One attempt per request:
// a caller that gets no point asks again on a later frame.
//
// A negative or non-finite radius is taken as 0; a rectangle given with a negative size is
// the same rectangle normalised (its corners swapped), so every request draws inside it.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace Platform {
class Collider;
}

class SafePositionFinder : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SafePositionFinder)

    // The layers every request avoids; set by Initialize.
    static uint32_t DefaultLayerMaskToConsider;
    static constexpr int OverlapHitCollidersSize = 4;

    // The rectangle's centre and size (initially zero size at the origin).
    Platform::Vector2 SafeZoneCenter;
    Platform::Vector2 SafeZoneSize;
    bool IsInitialized = false;

    SafePositionFinder() = default;
    // A copy keeps the zone but no stored rectangle.
    SafePositionFinder(const SafePositionFinder& other);

    void Initialize();
    // Stores the centre, the size and the rectangle (normalised).
    void UpdateSafeZone(const Platform::Vector2& center, const Platform::Vector2& size);
    // The stored rectangle; before any UpdateSafeZone the one of SafeZoneCenter and SafeZoneSize.
    Platform::Rect SafeArea();

    // Draws one point (handed back whatever the outcome) and checks it.
    bool TryGetRandomXYPositionInsideSafeArea(float radius, uint32_t layerMask, Platform::Vector2& point);
    // No collider of the layers (plus the default ones) within radius of (x, y, 0).
    bool CheckIfRandomPositionIsValid(const Platform::Vector2& point, float radius, uint32_t layerMask);

    // The radius a request uses: 0 for a negative or non-finite one.
    static float SanitisedRadius(float radius);
    // The rectangle of a centre and size with a negative size turned round (non-finite: empty at the centre).
    static Platform::Rect RectOf(const Platform::Vector2& center, const Platform::Vector2& size);

private:
    std::optional<Platform::Rect> _safeArea;
    std::array<Platform::Collider*, OverlapHitCollidersSize> _overlapHits{};
};
