#pragma once
// WormholeExitPortal: where a wormhole gives its balls back. Swallowed balls wait in its queue
// in arrival order (kinematic and shrunk where they were swallowed); one at a time its vent cap
// opens (0.35 s), the ball comes out at the spawn point with its old scale and an impulse of
// WormholeThrowPower in a random direction inside a cone of `angle` degrees centred opposite
// to the exit's up axis (in the playfield plane), and the cap closes again (0.2 s, then 0.4 s):
// at most one ball per 0.95 s.
//
// A queued ball that left play meanwhile is skipped; one that leaves while the cap opens is
// not thrown, and the cap closes as usual. The exit never stays open: a cap animation cut
// short (its object destroyed, every tween killed) ends the opening, throwing the ball it was
// opening for.
#include <functional>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

class NumboControllerBase;

class WormholeExitPortal : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WormholeExitPortal)

    static constexpr float OpenDuration = 0.35f;
    static constexpr float CloseDelay = 0.2f;
    static constexpr float CloseDuration = 0.4f;
    static constexpr float ScaleBackDuration = 0.05f;
    static constexpr size_t InitialQueueCapacity = 20;

    struct NumboData {
        Platform::Ref<NumboControllerBase> Numbo;
        Platform::Vector3 Scale;
    };

    // --- Set in the scene.
    Platform::Ref<Platform::SceneObject> ventCapTransform;
    Platform::Ref<Platform::SceneObject> spawnPoint;
    Platform::Ref<Platform::ParticleSystem> particleSystem;
    float angle = 30.f; // full width of the throw cone, degrees

    // --- State.
    bool IsInitialized = false;
    bool IsPlayingTween = false;
    float AngleStart() const { return _angleStart; }
    float ThrowPower() const { return _throwPower; }
    size_t QueueCount() const { return _count; }

    WormholeExitPortal() = default;
    WormholeExitPortal(const WormholeExitPortal& other);

    void Initialize();
    void AssignToQueue(NumboControllerBase* ball, const Platform::Vector3& scale);
    void OpenAndThrowNumbo(NumboControllerBase* ball, const Platform::Vector3& scale);
    // The cap turns open over duration; then completion, then Close(CloseDelay, CloseDuration).
    void Open(float duration, std::function<void()> completion);
    void Close(float delay, float duration);
    void ThrowNumboController(NumboControllerBase* ball, const Platform::Vector3& scale);
    // The throw direction for a turn of degrees from AngleStart (0 .. angle).
    Platform::Vector3 ThrowDirection(float degreesIntoCone) const;

    // A held ball let go at position, dynamic again and at rest, growing back to its old scale,
    // with an impulse (zero: none).
    static void ReleaseNumbo(NumboControllerBase& ball, const Platform::Vector3& scale, const Platform::Vector3& position,
                             const Platform::Vector3& impulse);
    // Still in play (not gone, not on its way out).
    static bool IsInPlay(const NumboControllerBase* ball);

    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    bool PopQueue(NumboData& out);

    float _angleStart = 0.f;
    float _throwPower = 15.f;
    Platform::Quaternion _originalVentCapLocalQuaternion;
    Platform::SequenceHandle _openTweener, _closeTweener;
    // A first-in, first-out ring over the vector (grows when full; never shrinks).
    std::vector<NumboData> _numboDatas;
    size_t _head = 0;
    size_t _count = 0;
};
