#pragma once
// ObstacleController: a field piece in the balls' way with a number of hit points shown on it.
// A ball that strikes it costs it one point (whatever the ball's number), cracks it on its own
// copy of the material and makes it jump away from the contact point and back; the same ball
// counts again only after MAX_INACTIVE_COLLISION_DURATION, any other ball at once. At 0 it
// explodes (the effect outlives it) and its manager hides it and shows its marker, if it has
// one. Its manager gives it its full and current points; until then it ignores contacts.
//
// The last ball is held as a Ref, so a ball gone since is never mistaken for a new ball that
// took its place in memory.
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/text/TextLabel3D.h"
#include "platform/tween/SequenceHandle.h"

class NumboControllerBase;

class ObstacleController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ObstacleController)

    // What a contact did (the caller plays the feedback: a soft impact and the hit sound for
    // Hit, a heavy impact and the explosion sound for Exploded).
    enum class HitResult { Ignored, Hit, Exploded };

    static constexpr float MAX_INACTIVE_COLLISION_DURATION = 0.1f;
    // The material texture parameter the cracks go into.
    static constexpr const char* DetailMapID = "_DetailMap";
    // The jump: a fifth of the way from the contact point past the rest position, out and back.
    static constexpr float PunchFactor = 0.2f;
    static constexpr float PunchHalfDuration = 0.15f;

    // --- Set in the scene.
    Platform::Ref<Platform::TextLabel3D> valueText;
    // Shown where the obstacle stood once it has exploded (none: it simply disappears).
    Platform::Ref<Platform::SceneObject> referanceTransform;
    Platform::Ref<Platform::MeshRenderer> meshRenderer;
    std::shared_ptr<Platform::Material> obstacleMaterial;
    // Under the obstacle; detached (so it outlives it) and played when it explodes.
    Platform::Ref<Platform::ParticleSystem> explosionParticle;
    std::vector<std::shared_ptr<Platform::Texture>> crackTextures; // lightest first
    // Its full points come from the plinko table instead of the normal one.
    bool largeObstacle = false;

    // --- State.
    int obstacleValue = 0;
    bool CollisionActive = false;
    bool IsInitialized = false;
    int DefaultValue() const { return _defaultValue; }
    int PerCollisionChangeForTexture() const { return _perCollisionChangeForTexture; }
    const Platform::Vector3& DefaultPosition() const { return _defaultPosition; }
    NumboControllerBase* LastCollidedNumboController() const;
    bool IsPunching() const;
    // The crack stage shown (0: none; never below 0, also for a stored value above the full one).
    int CrackStage() const;

    Platform::Event<> SaveData;
    Platform::Event<Platform::Vector3> OnSpawnParticle;
    // Raised when its points run out (its manager hides it and shows the marker).
    Platform::Event<ObstacleController*> OnDestroyObstacle;

    ObstacleController() = default;
    ObstacleController(const ObstacleController& other);

    // Arms the guard; full points, crack step, a private material copy, the value and its label;
    // moves to the marker (hiding it) and remembers the rest position; cracks.
    void Initialize(int defaultValue, int value);
    // A ball's contact at point (called by the ball through its links).
    HitResult OnCollisionNumbo(const Platform::Vector3& contactPoint, NumboControllerBase& ball);
    // One point off; at 0 the explosion (true).
    bool HandleDamageTake();
    // Snaps to the rest position and jumps to destination and back.
    void AnimationCollisionNumbo(const Platform::Vector3& destination);
    void ChangeDetailMapTexture();
    void UpdateValueText();
    // Kills and forgets the punch.
    void UnloadLevel();

    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    int _defaultValue = 0;
    int _perCollisionChangeForTexture = 0;
    Platform::Vector3 _defaultPosition;
    float _inactiveCollisionDurationTimer = 0.f;
    Platform::Ref<NumboControllerBase> _lastCollidedNumboController;
    Platform::SequenceHandle _sequence;
    std::shared_ptr<Platform::Material> _privateMaterial;
};
