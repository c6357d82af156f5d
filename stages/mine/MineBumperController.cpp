/*
 * Makes the template for the mine's bumpers and takes their number and label from
 * MineLiveEventManager, by operation and level, at each request.
 */
#include "stages/mine/MineBumperController.h"

#include "platform/render/Material.h"
#include "platform/scene/Scene.h"
#include "stages/mine/MineLiveEventManager.h"

namespace {
const BumperMaterialSet& MineBumperLook() {
    using Platform::Color;
    using Platform::Material;
    using Platform::ShaderKind;
    // The materials are created at the first call; later calls return the same set.
    static const BumperMaterialSet set(
        {Material::Create(ShaderKind::Lit, Color(1.f, 0.8f, 0.2f, 1.f), "MineBumperAddition"),
         Material::Create(ShaderKind::Lit, Color(0.85f, 0.55f, 0.1f, 1.f), "MineBumperAdditionOuter")},
        {}, {Material::Create(ShaderKind::Lit, Color(0.5f, 0.45f, 0.4f, 1.f), "MineBumperZero")}, {},
        {Material::Create(ShaderKind::Lit, Color(1.f, 0.97f, 0.8f, 1.f), "MineBumperHit")});
    return set;
}
} // namespace

Platform::SceneObject* MineBumperController::CreateTemplate(const std::string& name) {
    Platform::SceneObject* root = Platform::Scene::CreateTemplate(name);
    auto* bumper = root->AddComponent<MineBumperController>();
    DressTemplate(*root, *bumper);
    // Sockets initialised with an empty material set take every list from here.
    BumperMaterialSet look = MineBumperLook();
    // Works on a copy, so the static set stays unchanged. The lists left empty there are filled
    // from the template's present defaults, which is why this has to run before the assignment
    // below replaces them.
    look.FillEmptyMaterials(bumper->defaultBumperMaterialSet);
    bumper->defaultBumperMaterialSet = look;
    return root;
}

float MineBumperController::GetNumber() {
    if (Operation != MathOperationType::Addition) return 0.f;
    return static_cast<float>(MineLiveEventManager::GetAdditionNumberFromLevel(Level));
}

std::string MineBumperController::GetOperationString() { return MineLiveEventManager::GetOperationString(Operation, Level); }
