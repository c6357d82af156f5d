#pragma once
// BonusLevelNumboControllerBase: what the number, operation and final objects of a bonus map
// share: the object's number, its glyph row generator and shrink tween, the scale it had at
// initialisation, shrinking away when touched, and deactivating and restoring (always back
// at full scale). The objects stand on the "NumboController" layer as triggers, which the
// player's contact check looks for.
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class BonusLevelNumboTweenController;

namespace Kaltro::Tallix::BonusLevel {

class NumboMeshGenerator;

using MaterialArray = std::vector<std::shared_ptr<Platform::Material>>;

class BonusLevelNumboControllerBase : public Platform::Component {
public:
    // Radius of an object's contact sphere, world units.
    static constexpr float ContactRadius = 0.9f;

    int number = 0;
    Platform::Ref<NumboMeshGenerator> numboMeshGenerator;
    Platform::Ref<::BonusLevelNumboTweenController> bonusLevelNumboTweenController;
    bool IsInitialized = false;
    bool IsActive = false;

    // Called once by the rules component: remembers the scale, then the kind's own set-up.
    void Initialize(const MaterialArray& additionMaterials, const MaterialArray& multiplicationMaterials,
                    const MaterialArray& bumperBaseMaterials);
    // Shrinks the object away; onComplete (when given) once it is gone.
    void TriggerShrinkTween(std::function<void()> onComplete = {});
    // Activates or deactivates the object; a running shrink is stopped first and the scale
    // goes back to the one at initialisation.
    void SetActiveState(bool isActive);
    const Platform::Vector3& InitialScale() const { return _initialScale; }

    void OnCloned(const Platform::CloneContext& context) override;

protected:
    virtual void OnInitialize(const MaterialArray& additionMaterials, const MaterialArray& multiplicationMaterials,
                              const MaterialArray& bumperBaseMaterials) = 0;
    // Builds the parts every kind has on a fresh object: the layer, the trigger, the
    // generator and the shrink tween controller.
    static void DressObject(Platform::SceneObject& object, BonusLevelNumboControllerBase& controller);

    Platform::Vector3 _initialScale = Platform::Vector3::One();
};

} // namespace Kaltro::Tallix::BonusLevel
