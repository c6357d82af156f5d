#pragma once
// TNTController: a TNT crate on the playfield. It pops up when placed; the first ball that
// touches it lights the fuse (sparks, a swelling pulse that flashes the crate's materials)
// and after TNTCountdownDuration it explodes: balls within explodeRadius are destroyed, the
// others within knockbackRadius are thrown away by an explosion impulse. With a countdown of
// 0 only the touching ball goes, at once. Either way the crate raises OnDestruct and goes.
// A crate explodes once: a later contact or the countdown in the same frame does nothing, and
// a ball already destroyed (by another crate, say) is not destroyed again.
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/SequenceHandle.h"

namespace Platform {
class Collider;
}
class NumboControllerBase;

class TNTController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TNTController)

    static constexpr float PulseDuration = 0.25f;
    static constexpr float FlashOnTime = 0.1f;
    static constexpr float FlashOffTime = 0.12f;
    static constexpr float RevealDuration = 0.35f;
    // The built template's crate edge and placement clearance.
    static constexpr float CrateSize = 2.f;
    static constexpr float DefaultPlacementRadius = 2.f;

    // --- Set in the template.
    std::vector<Platform::Ref<Platform::MeshRenderer>> meshRenderers;
    std::shared_ptr<Platform::Material> tensionMaterial;
    Platform::SceneObject* explosionParticlesTemplate = nullptr;
    Platform::SceneObject* numboDestructionParticlesTemplate = nullptr;
    Platform::Ref<Platform::ParticleSystem> fuseSparks;
    // What the reveal and the pulse scale (the collider keeps its size).
    Platform::Ref<Platform::SceneObject> visual;
    float tntPlacementRadius = DefaultPlacementRadius;
    float knockbackRadius = 5.f;
    float explodeRadius = 3.f;
    float knockbackPower = 70.f;
    float targetScale = 1.2f;

    // --- State.
    bool IsInitialized = false;
    bool IsActive = false;
    bool IsCountdownRunning() const { return _countdownRunning; }
    float TimeLeft() const { return _timeLeft; }
    bool HasExploded() const { return _exploded; }
    bool IsFlashing() const { return _flashing; }
    float TNTPlacementRadius() const { return tntPlacementRadius; }

    Platform::Event<TNTController*> OnDestruct;

    TNTController() = default;
    TNTController(const TNTController& other);

    void Initialize();
    void SetActiveState(bool active);
    void StartCountdown();
    // With a ball: that ball alone; without: the blast around the crate. Once per crate.
    void Destruct(NumboControllerBase* ball);
    void SwitchMaterials(bool flash);

    // A crate in code: a wooden box with red bands on the "TNT" layer, sparks, a blast.
    static Platform::SceneObject* CreateTemplate();

    void OnFrame() override;
    void OnCollisionStart(const Platform::Collision& collision) override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void DestroyBall(NumboControllerBase& ball);
    void Blast();
    void SpawnEffect(const Platform::SceneObject* effectTemplate, const Platform::Vector3& position);

    bool _countdownRunning = false;
    float _timeLeft = 0.f;
    bool _exploded = false;
    bool _flashing = false;
    Platform::SequenceHandle _reveal;
    Platform::SequenceHandle _pulse;
    std::vector<std::shared_ptr<Platform::Material>> _ownMaterials;
    std::vector<std::shared_ptr<Platform::Material>> _flashMaterials;
    // Reused by the blast (grown only when a blast finds more balls than ever before).
    std::vector<Platform::Collider*> _hits;
    std::vector<NumboControllerBase*> _balls;
};
