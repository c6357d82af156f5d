#pragma once
// DrawController: the bonus level's path drawer. While active it turns the pointer's drag into
// a polyline on a line renderer (points where the pointer's ray meets the field's plane z 0, at
// least DRAW_RESOLUTION apart), with a particle effect under the finger; lifting the finger
// turns the line into samples with cumulative lengths (LineData) and raises OnDrawCompleted.
// Any distance along the last finished path then gives a world position. A press that starts
// over the interface draws nothing and finishes no path.
#include <functional>
#include <vector>

#include "core/camera/GameCamera.h"
#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "stages/bonus/LineData.h"

namespace Platform {
class LineRenderer;
class ParticleSystem;
} // namespace Platform

namespace Kaltro::Tallix::BonusLevel {

class DrawController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DrawController)

    // The smallest distance between two consecutive points of the line.
    static constexpr float DRAW_RESOLUTION = 0.1f;

    Platform::Ref<Platform::LineRenderer> lineRenderer;
    Platform::Ref<Platform::ParticleSystem> drawParticleSystem;
    // Whether the pointer is over the interface (tests); empty: GameManager::IsPointerOverUIObject.
    std::function<bool()> pointerOverUiQuery;

    bool IsInitialized = false;
    bool IsActive = false;
    Platform::Event<> OnDrawCompleted;

    DrawController() = default;
    DrawController(const DrawController& other);
    void OnCloned(const Platform::CloneContext& context) override;

    // Takes the game camera of the gameplay controller's camera controller (the scene's main
    // camera when there is no gameplay controller).
    void Initialize();
    // Uses the given camera instead (tools and tests).
    void Initialize(const GameCamera& camera);
    void SetActiveState(bool isActive) { IsActive = isActive; }
    // Empties the line; the samples of the last finished path stay.
    void ClearLineRenderer();

    // The pointer's world point on the field's plane (z 0); (0, 0, 0) without a camera or when
    // the pointer's ray never meets the plane.
    Platform::Vector3 GetMouseWorldPosition() const;
    // The world point on the field's plane (z 0) under a screen point (pixels from lower-left).
    Platform::Vector3 ScreenToFieldPoint(const Platform::Vector2& screen) const;

    bool CanAppendPoint(const Platform::Vector3& point) const;
    // Appends the point to the line when CanAppendPoint; returns whether it did.
    bool TrySetPoint(const Platform::Vector3& point);
    // Samples of the line's points with cumulative lengths from the first point.
    void CreateLineDatas();
    // The sample's position; (0, 0, 0) for an index outside the samples.
    Platform::Vector3 GetWorldPositionByIndex(int index) const;
    // The position at a distance along the last path, clamped to its ends; (0, 0, 0) when no
    // path has been finished.
    Platform::Vector3 GetWorldPositionByDistance(float distance) const;
    // As above, with the position to give when there are no samples.
    Platform::Vector3 GetWorldPositionByDistance(float distance, const Platform::Vector3& whenEmpty) const;
    static float Remap(float iMin, float iMax, float oMin, float oMax, float value);

    void SetDrawParticleSystemActiveState(bool state);
    void UpdateDrawParticleSystemWorldPosition(const Platform::Vector3& worldPosition);

    // The line renderer's point count; -1 without a line renderer.
    int PointCount() const;
    const std::vector<LineData>& LineDatas() const { return _lineDatas; }
    float LineLength() const { return _lineLength; }

    void OnFrame() override;

private:
    GameCamera _gameCamera;
    std::vector<LineData> _lineDatas;
    float _lineLength = 0.f;
    bool _pressOverUi = false; // the current press started over the interface
};

} // namespace Kaltro::Tallix::BonusLevel
