/*
 * Draws a random point in the zone's rectangle and asks physics whether a sphere there is free.
 * Initialize must run before a request: until then the shared default mask is 0 and only the
 * caller's layers count. UpdateSafeZone replaces the zone fields together with the cached
 * rectangle that the draws read.
 */
#include "playfield/field/SafePositionFinder.h"

#include <cmath>

#include "core/constants/TagsAndLayers.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/Layers.h"

using Platform::Rect;
using Platform::Vector2;

uint32_t SafePositionFinder::DefaultLayerMaskToConsider = 0;

// IsInitialized also starts false in the copy, so it needs its own Initialize.
SafePositionFinder::SafePositionFinder(const SafePositionFinder& other)
    : Platform::Component(other), SafeZoneCenter(other.SafeZoneCenter), SafeZoneSize(other.SafeZoneSize) {}

void SafePositionFinder::Initialize() {
    using Platform::Layers;
    DefaultLayerMaskToConsider = Layers::Mask(TagsAndLayers::BumperLayerIndex()) |
                                 Layers::Mask(TagsAndLayers::SlotLayerIndex()) |
                                 Layers::Mask(TagsAndLayers::ObstacleLayerIndex()) |
                                 Layers::Mask(TagsAndLayers::WormholeLayerIndex()) |
                                 Layers::Mask(TagsAndLayers::BrickLayerIndex());
    _overlapHits.fill(nullptr);
    IsInitialized = true;
}

float SafePositionFinder::SanitisedRadius(float radius) {
    return std::isfinite(radius) && radius > 0.f ? radius : 0.f;
}

// Centre (1, 2) with size (-4, 6) gives width 4 and height 6 from corner (-1, -1).
Rect SafePositionFinder::RectOf(const Vector2& center, const Vector2& size) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y)) return Rect();
    const float w = std::isfinite(size.x) ? std::fabs(size.x) : 0.f;
    const float h = std::isfinite(size.y) ? std::fabs(size.y) : 0.f;
    return Rect(center.x - w * 0.5f, center.y - h * 0.5f, w, h);
}

void SafePositionFinder::UpdateSafeZone(const Vector2& center, const Vector2& size) {
    SafeZoneCenter = center;
    SafeZoneSize = size;
    _safeArea = RectOf(center, size);
}

Rect SafePositionFinder::SafeArea() {
    // Computed once and kept, so later direct writes to SafeZoneCenter or SafeZoneSize go unseen;
    // change the zone through UpdateSafeZone.
    if (!_safeArea) _safeArea = RectOf(SafeZoneCenter, SafeZoneSize);
    return *_safeArea;
}

bool SafePositionFinder::TryGetRandomXYPositionInsideSafeArea(float radius, uint32_t layerMask, Vector2& point) {
    const Rect area = SafeArea();
    point.x = Platform::Random::Range(area.XMin(), area.XMax());
    point.y = Platform::Random::Range(area.YMin(), area.YMax());
    return CheckIfRandomPositionIsValid(point, radius, layerMask);
}

bool SafePositionFinder::CheckIfRandomPositionIsValid(const Vector2& point, float radius, uint32_t layerMask) {
    // Four slots are enough because only zero or non-zero matters. The caller's mask can add
    // layers but not remove the default ones, and trigger colliders count as hits.
    const int count = Platform::Physics::OverlapSphereNonAlloc(
        Platform::Vector3(point.x, point.y, 0.f), SanitisedRadius(radius), _overlapHits.data(), OverlapHitCollidersSize,
        layerMask | DefaultLayerMaskToConsider, Platform::QueryTriggers::Collide);
    return count == 0;
}
