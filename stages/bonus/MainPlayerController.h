#pragma once
// MainPlayerController: the bonus level's player number object. It moves to the first point of
// the drawn path and travels along it at moveSpeed, checking the map's objects (the
// "NumboController" layer) around it on every step and reporting each one it meets; it adds
// to and multiplies its number (saturating at the 32-bit limits) with a punch and a count-up
// of its glyph row, and can be sent back to its start point, travelling back along the path
// first when it has come far enough. Every movement tween carries MAIN_PLAYER_TWEENERS_ID and
// dies with the object.
//
// Tuning: at 30 frames a second one step is moveSpeed / 30 units; it stays below overlapRadius
// so that no object (whose trigger is at least that wide) is passed between two checks.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/TweenHandle.h"

class MainPlayerTweenController;

namespace Platform {
class Collider;
class Material;
} // namespace Platform

namespace Kaltro::Tallix::BonusLevel {

class DrawController;
class NumboMeshGenerator;

class MainPlayerController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MainPlayerController)

    static constexpr int MAIN_PLAYER_TWEENERS_ID = 1;
    static constexpr int OverlapCapacity = 5;

    float minTravelledDistanceToReversePath = 1.5f;
    Platform::Ref<MainPlayerTweenController> mainPlayerTweenController;
    float moveSpeed = 9.f;     // units a second: 0.3 units a step at 30 frames a second
    float overlapRadius = 0.6f;
    int number = 1;            // the scene value is the start number
    std::shared_ptr<Platform::Material> mainPlayerColorMaterial;
    Platform::Ref<NumboMeshGenerator> numboMeshGenerator;

    bool IsInitialized = false;
    bool IsActive = false;

    Platform::Event<int> OnNumberUpdated;
    Platform::Event<> OnMovementStarted;
    Platform::Event<bool> OnMovementEnded;       // true after a send-back, false at a path's end
    Platform::Event<Platform::Collider&> OnBumpedSomething;

    MainPlayerController() = default;
    MainPlayerController(const MainPlayerController& other);
    void OnCloned(const Platform::CloneContext& context) override;

    void Initialize(DrawController* drawController);
    void SetActiveState(bool activeState) { IsActive = activeState; }

    int MainPlayerNumber() const { return number; }
    int InitialNumber() const { return _initialNumber; }
    const Platform::Vector3& StartingPosition() const { return _startingPosition; }
    float TravelledDistance() const { return _travelledDistance; }
    const Platform::Vector3& YOffset() const { return _yOffset; }

    void SetNumber(int numberToSet);
    // number + n and n x number, limited to the 32-bit range.
    void IncreaseNumber(int numberToAdd);
    void MultiplyNumber(int numberToMultiply);
    static int SaturatingAdd(int a, int b);
    static int SaturatingMultiply(int a, int b);

    // Moves to the path's first point and then along the path.
    void StartJourney();
    // Stops every movement and returns to the start (back along the path first when the player
    // has travelled more than minTravelledDistanceToReversePath; onComplete runs at the end of
    // that way back, and not at all without it).
    void MoveBackToStart(std::function<void()> onComplete);
    // Kills the collected tweens and every live tween with MAIN_PLAYER_TWEENERS_ID.
    void KillTweenersAssignedToIDs();
    void KillTweenersAssignedToIDsIfNeeded();

    void MoveToFirstLineIndexWorldPosition();
    void FollowLinePath();
    // The contact check at the object's position plus the y offset.
    void OverlappedCollidersCheck();
    void BackToStartingPoint(std::function<void()> onComplete);

    void OnDestroy() override;

private:
    Platform::Vector3 PathPosition(float distance) const;
    void Track(const Platform::TweenHandle& tween);

    Platform::Vector3 _yOffset{0.f, 0.6f, 0.f};
    float _travelledDistance = 0.f;
    Platform::Ref<DrawController> _drawController;
    std::array<Platform::Collider*, OverlapCapacity> _overlappedColliders{};
    uint32_t _overlapLayer = 0;
    std::vector<Platform::TweenHandle> _tweens;
    Platform::Vector3 _startingPosition;
    int _initialNumber = 0;
    uint32_t _movementGeneration = 0; // grows with every kill: stale tween callbacks stop
};

} // namespace Kaltro::Tallix::BonusLevel
