#pragma once
// Brick: a field piece with a health number. Every contact start of a numbered ball costs it
// exactly one point (whatever the ball's number); cracks show on its own copy of the material
// as it loses health, and at 0 it bursts: the socket it covers (if any) becomes buyable (owned
// at once when that socket is a free one: there is nothing to pay), the demolish effect plays
// where it stood and its object goes. Its manager gives it its start health and hides the
// socket beneath it while it stands; until then it ignores hits.
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/text/TextLabel3D.h"

class SlotControllerBase;

class Brick : public Platform::Component {
public:
    PLATFORM_CLONEABLE(Brick)

    // What a hit did (the caller plays the feedback: a soft impact for Hit, a heavy one and
    // the burst sound for Demolished).
    enum class HitResult { Ignored, Hit, Demolished };

    // The material texture parameter the cracks go into.
    static constexpr const char* DetailMapID = "_DetailMap";

    // --- Set in the scene.
    int defaultHealth = 10;
    std::vector<std::shared_ptr<Platform::Texture>> crackTextures; // lightest first
    Platform::Ref<Platform::MeshRenderer> meshRenderer;
    std::shared_ptr<Platform::Material> brickMaterial;
    Platform::Ref<Platform::TextLabel3D> healthText;
    // Its own burst, made and destroyed each time (the map's bricks have none: their manager
    // plays a pooled one).
    Platform::SceneObject* demolishEffectTemplate = nullptr;
    bool IsHidingSlotControllerBeneathIt = false;
    Platform::Ref<SlotControllerBase> _hidingSlotController;

    // --- State.
    int Health = 0;
    bool IsInitialized = false;
    bool IsAlive() const { return Health > 0; }
    int PerCollisionChangeForTexture() const { return _perCollisionChangeForTexture; }
    // The crack stage shown (0: none).
    int CrackStage() const;

    Platform::Event<Brick*> OnDemolish;
    Platform::Event<int, Platform::Vector3> OnTookDamage;

    Brick() = default;
    // A copy takes the scene settings only: it is uninitialised and makes its own material copy.
    Brick(const Brick& other);

    // Health, the crack step, a private material copy, cracks and the label.
    void Initialize(int health);
    // One point off (damage only says who hit: every hit costs one).
    HitResult TakeDamage(int damage, const Platform::Vector3& contactPoint);
    void ChangeDetailMapTexture();
    // The socket beneath, when there is one (none, or a brick that does not hide one: null).
    SlotControllerBase* HiddenSlot() const;
    void UpdateHealthText();
    void PlayDemolishParticleSystem();
    // Drops every subscriber of both events.
    void Unload();

    void OnCloned(const Platform::CloneContext& context) override;

private:
    int _perCollisionChangeForTexture = 0;
    std::shared_ptr<Platform::Material> _privateMaterial;
};
