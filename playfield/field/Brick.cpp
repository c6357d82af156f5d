/*
 * Keeps a brick's health, label and cracks in step and takes the brick apart at 0. Initialize has
 * to come first, because Health starts at 0 and TakeDamage ignores a brick without health. After
 * that each hit runs through TakeDamage, which either refreshes the label and cracks or opens the
 * covered socket and destroys the object. The crack stage is worked out from Health on demand, so
 * there is no second counter to maintain.
 */
#include "playfield/field/Brick.h"

#include <algorithm>

#include "core/utilities/GenericUtilities.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "playfield/sockets/SlotControllerBase.h"

using namespace Platform;

// Written out by hand, so a new scene setting must be added here as well or copies silently get
// its default value. Event subscribers are not carried over.
Brick::Brick(const Brick& other)
    : Component(other), defaultHealth(other.defaultHealth), crackTextures(other.crackTextures),
      meshRenderer(other.meshRenderer), brickMaterial(other.brickMaterial), healthText(other.healthText),
      demolishEffectTemplate(other.demolishEffectTemplate),
      IsHidingSlotControllerBeneathIt(other.IsHidingSlotControllerBeneathIt),
      _hidingSlotController(other._hidingSlotController) {}

// The copy constructor took over the original's references; they are remapped so that the clone
// works on its own parts.
void Brick::OnCloned(const CloneContext& context) {
    context.Remap(meshRenderer);
    context.Remap(healthText);
    context.Remap(_hidingSlotController);
}

int Brick::CrackStage() const {
    // The step is 0 before Initialize, and also when the default health is smaller than the number
    // of textures plus one, such as 3 / (3 + 1). This keeps the division below from dividing by
    // zero.
    if (_perCollisionChangeForTexture <= 0) return 0;
    // Health never rises above the default here, so the stage is never negative in play; a
    // stored health above the default shows no crack.
    return std::max(0, (defaultHealth - Health) / _perCollisionChangeForTexture);
}

void Brick::Initialize(int health) {
    Health = health;
    // With a default health of 10 and 4 textures the step is 10 / 5 = 2: the first crack shows at
    // 8 health, the fourth at 2. Damage is measured from the default, so a brick started at 6
    // already shows stage 2.
    _perCollisionChangeForTexture = defaultHealth / (static_cast<int>(crackTextures.size()) + 1);
    // A private copy, made once, so the cracks never reach the other bricks.
    if (!_privateMaterial) {
        const MeshRenderer* renderer = meshRenderer.Get();
        const std::shared_ptr<Material>& source =
            brickMaterial ? brickMaterial : (renderer != nullptr ? renderer->SharedMaterial() : brickMaterial);
        if (source) _privateMaterial = std::make_shared<Material>(*source);
    }
    if (MeshRenderer* renderer = meshRenderer.Get())
        if (_privateMaterial) renderer->SetSharedMaterial(_privateMaterial);
    ChangeDetailMapTexture();
    UpdateHealthText();
    IsInitialized = true;
}

void Brick::ChangeDetailMapTexture() {
    const int stage = CrackStage();
    if (stage < 1 || crackTextures.empty() || !_privateMaterial) return;
    // Integer division can give more stages than textures: 11 health and 4 textures make a step of
    // 2, and at 1 health the stage is 10 / 2 = 5. The clamp then keeps the last texture.
    const size_t index = static_cast<size_t>(std::min(stage - 1, static_cast<int>(crackTextures.size()) - 1));
    _privateMaterial->SetTexture(DetailMapID, crackTextures[index]);
}

SlotControllerBase* Brick::HiddenSlot() const {
    return IsHidingSlotControllerBeneathIt ? _hidingSlotController.Get() : nullptr;
}

void Brick::UpdateHealthText() {
    if (TextLabel3D* label = healthText.Get()) label->SetText(GenericUtilities::KiloFormatNumber(static_cast<int32_t>(Health), 0));
}

Brick::HitResult Brick::TakeDamage(int /*damage*/, const Vector3& contactPoint) {
    // Also stops further contacts after the fatal one, so the demolition runs only once.
    if (Health <= 0) return HitResult::Ignored;
    --Health;
    if (Health > 0) {
        // Raised with Health already lowered but before the label and cracks are refreshed.
        if (OnTookDamage.HasSubscribers()) OnTookDamage.Raise(1, contactPoint);
        UpdateHealthText();
        ChangeDetailMapTexture();
        return HitResult::Hit;
    }
    // Subscribers run while the brick's object still stands and the socket is still marked as
    // covered.
    if (OnDemolish.HasSubscribers()) OnDemolish.Raise(this);
    if (SlotControllerBase* slot = HiddenSlot()) {
        // Uncovered: for sale with its own price, or owned at once when it costs nothing.
        slot->IsCoveredByBrick = false;
        slot->ChangeSlotState(slot->IsFree ? SlotState::Acquired : SlotState::Buyable, false);
    }
    // Has to precede the destruction below, since the effect is placed at the brick's own
    // position.
    PlayDemolishParticleSystem();
    Object().Destroy();
    return HitResult::Demolished;
}

void Brick::PlayDemolishParticleSystem() {
    if (demolishEffectTemplate == nullptr) return;
    SceneObject* effect = Scene::Instantiate(*demolishEffectTemplate, GetTransform().Position(), Quaternion::Identity());
    if (effect == nullptr) return;
    std::vector<ParticleSystem*> systems;
    effect->GetComponentsInChildren<ParticleSystem>(systems, true);
    // The effect goes when it stops.
    if (ParticleSystem* main = effect->GetComponent<ParticleSystem>()) main->Main.OnStop = ParticleSystem::StopAction::Destroy;
    for (ParticleSystem* s : systems) s->Play(false);
}

// Health, material and object stay as they are: later hits still count but reach no earlier
// subscriber.
void Brick::Unload() {
    OnDemolish.Clear();
    OnTookDamage.Clear();
}
