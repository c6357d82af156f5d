/*
 * Holds the set-up, shrinking and restoring shared by the objects of a bonus map. Initialize
 * records the scale that SetActiveState later returns to, so it has to run while the object stands
 * at its full size.
 */
#include "stages/bonus/BonusLevelNumboControllerBase.h"

#include "core/constants/TagsAndLayers.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/CloneContext.h"
#include "stages/bonus/BonusLevelNumboTweenController.h"
#include "stages/bonus/NumboMeshGenerator.h"

using namespace Platform;

namespace Kaltro::Tallix::BonusLevel {

void BonusLevelNumboControllerBase::Initialize(const MaterialArray& additionMaterials,
                                               const MaterialArray& multiplicationMaterials,
                                               const MaterialArray& bumperBaseMaterials) {
    // Read before the kind's own set-up, which might change the scale.
    _initialScale = GetTransform().LocalScale();
    OnInitialize(additionMaterials, multiplicationMaterials, bumperBaseMaterials);
    IsActive = Object().ActiveSelf();
    IsInitialized = true;
}

// onComplete runs in both cases, but without a tween controller it runs before this method
// returns, so callers must be ready for that.
void BonusLevelNumboControllerBase::TriggerShrinkTween(std::function<void()> onComplete) {
    if (auto* tweens = bonusLevelNumboTweenController.Get()) {
        tweens->ShrinkAndDisappear(std::move(onComplete));
        return;
    }
    // No shrink on this object: it is gone at once.
    if (onComplete) onComplete();
}

void BonusLevelNumboControllerBase::SetActiveState(bool isActive) {
    // A shrink still running would otherwise finish later and hide a restored object.
    if (auto* tweens = bonusLevelNumboTweenController.Get()) tweens->KillShrink();
    Object().SetActive(isActive);
    // A shrink leaves the object small; the reset lets a later activation show it at full size.
    GetTransform().SetLocalScale(_initialScale);
    IsActive = isActive;
}

void BonusLevelNumboControllerBase::OnCloned(const CloneContext& context) {
    context.Remap(numboMeshGenerator);
    context.Remap(bonusLevelNumboTweenController);
}

void BonusLevelNumboControllerBase::DressObject(SceneObject& object, BonusLevelNumboControllerBase& controller) {
    const int layer = TagsAndLayers::NumboControllerLayerIndex();
    // A negative index means the layer isn't defined; the object then keeps the layer it has.
    if (layer >= 0) object.SetLayer(layer);
    auto* trigger = object.AddComponent<SphereCollider>();
    // A trigger reports the contact without blocking the player's way.
    trigger->SetRadius(ContactRadius);
    trigger->SetIsTrigger(true);
    controller.numboMeshGenerator = Ref<NumboMeshGenerator>(object.AddComponent<NumboMeshGenerator>());
    controller.bonusLevelNumboTweenController =
        Ref<::BonusLevelNumboTweenController>(object.AddComponent<::BonusLevelNumboTweenController>());
}

} // namespace Kaltro::Tallix::BonusLevel
