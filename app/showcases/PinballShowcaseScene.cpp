#include "app/showcases/PinballShowcaseScene.h"

#include "core/config/GameConfigs.h"
#include "core/maps/MapSceneBuilder.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneObject.h"
#include "playfield/showcase/pinball/PinballController.h"
#include "playfield/showcase/pinball/PinballManager.h"

using namespace Platform;

namespace {

// The flippers: pivots at the lower ends of the map's funnel, blades reaching toward the middle,
// resting tilted down and swinging up through SwingDegrees.
constexpr float PivotX = 7.6f;
constexpr float PivotY = 10.6f;
constexpr float BladeLength = 5.6f;
constexpr float BladeThickness = 0.8f;
constexpr float BladeDepth = 2.6f;
constexpr float RestDegrees = 25.f;
constexpr float SwingDegrees = 50.f;

struct Flipper {
    SceneObject* Pivot = nullptr;
    PinballController* Zone = nullptr;
};

Flipper BuildFlipper(SceneObject& root, const char* name, float side, const std::shared_ptr<Material>& material) {
    Flipper f;
    // side -1: the left flipper (blade to the right of its pivot); +1: the right one.
    f.Pivot = SceneObject::Create(std::string(name) + "Pivot", &root);
    f.Pivot->GetTransform().SetPosition({side * PivotX, PivotY, 0.f});
    f.Pivot->GetTransform().SetRotation(Quaternion::Euler(0.f, 0.f, side * RestDegrees));
    auto* body = f.Pivot->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    SceneObject* blade = MapSceneBuilder::Box(*f.Pivot, name, {-side * BladeLength * 0.5f, 0.f},
                                              {BladeLength, BladeThickness}, BladeDepth, 0.f, material, true, false);
    // The round hub over the pivot.
    MapSceneBuilder::Disc(*f.Pivot, "Hub", {0.f, 0.f}, BladeThickness * 0.75f, BladeDepth + 0.2f, material, false,
                          false);
    f.Zone = blade->AddComponent<PinballController>();
    f.Zone->baseForcePower = 14.f;
    f.Zone->forceMode = ForceMode::VelocityChange;
    return f;
}

void Build(ShowcaseSceneContext&) {
    SceneObject* root = SceneObject::Create("Pinball");
    const auto material = Material::Create(ShaderKind::Lit, Color(0.98f, 0.35f, 0.45f));
    const Flipper left = BuildFlipper(*root, "LeftFlipper", -1.f, material);
    const Flipper right = BuildFlipper(*root, "RightFlipper", 1.f, material);

    auto* manager = root->AddComponent<PinballManager>();
    manager->leftControllerPivot = Ref<SceneObject>(left.Pivot);
    manager->rightControllerPivot = Ref<SceneObject>(right.Pivot);
    manager->leftPinballController = Ref<PinballController>(left.Zone);
    manager->rightPinballController = Ref<PinballController>(right.Zone);
    manager->leftControllerKey = Key::Left;
    manager->rightControllerKey = Key::Right;
    manager->angle = SwingDegrees;
    // Each frame covers frame time x angle / duration of the way left: about a third of it at
    // 60 frames a second out, a fifth back.
    manager->duration = 2.4f;
    manager->restDuration = 4.f;
    // Gentle while resting (balls roll off), strongest in the middle of the swing.
    manager->forceCurve = AnimationCurve({Keyframe(0.f, 0.8f), Keyframe(0.5f, 1.6f), Keyframe(1.f, 0.35f)});
    manager->CaptureRest();
}

} // namespace

ShowcaseScene PinballShowcaseScene::Describe() {
    ShowcaseScene scene;
    scene.Name = "pinball";
    scene.Summary = "two flippers on the Left and Right keys push falling balls";
    // The flippers push the glyph-drawn balls.
    scene.Configure = [](GameConfigs& configs) { configs.NumboVisualFormIndex = 0; };
    scene.Build = Build;
    return scene;
}
