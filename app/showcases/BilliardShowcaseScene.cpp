#include "app/showcases/BilliardShowcaseScene.h"
#include "app/showcases/ShowcaseParts.h"

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/Level.h"
#include "playfield/bumpers/FieldLabelStyle.h"
#include "playfield/showcase/billiard/BilliardBall.h"
#include "playfield/showcase/billiard/BilliardCueController.h"
#include "playfield/showcase/billiard/BilliardHole.h"
#include "playfield/showcase/common/BilliardSceneManager.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/routine/Routines.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextLabel3D.h"

using namespace Platform;

namespace {

// The table is the map's frame: inner faces at x = -10 and 10, y = 6 and 40 (data/showcases/billiard).
// A straight shot up from the start strikes "+5" off centre, turns into "x3" and runs on into
// the hole: "$10" is holed as "$45".
const Vector3 BallStart{0.f, 10.f, 0.f};
const Vector3 HolePosition{0.f, 36.f, 0.f};
constexpr float BallRadius = 0.8f;
constexpr float StartValue = 10.f;
constexpr float CueLength = 9.f;
constexpr float CueOffset = 2.f; // the cue's tip end stays this far behind the ball

BilliardBall* BuildBall(SceneObject& root) {
    SceneObject* object = SceneObject::Create("BilliardBall", &root);
    object->SetActive(false);
    object->GetTransform().SetPosition(BallStart);
    // A white ball with a red band, so that its roll shows.
    SceneObject* model = SceneObject::Create("Model", object);
    const float d = BallRadius * 2.f;
    ShowcaseParts::MeshChild(*model, "Sphere", MeshFactory::Sphere(0.5f), Material::Create(ShaderKind::Lit, Color(0.97f, 0.96f, 0.9f)),
              Vector3::Zero(), {d, d, d});
    ShowcaseParts::MeshChild(*model, "Band", MeshFactory::Cylinder(0.5f, 1.f, 24, Axis::X),
              Material::Create(ShaderKind::Lit, Color(0.85f, 0.15f, 0.15f)), Vector3::Zero(),
              {d * 0.45f, d * 1.02f, d * 1.02f});
    SceneObject* labelObject = SceneObject::Create("Value", object);
    auto* label = labelObject->AddComponent<TextLabel3D>();
    label->ApplyStyle(FieldLabelStyle::BumperNumber());
    label->FontSize = 26.f;
    label->MaxWidth = 0.f;
    label->ScreenOffset = {0.f, 26.f}; // just above the ball

    auto* ball = object->AddComponent<BilliardBall>();
    ball->model = Ref<SceneObject>(model);
    ball->valueText = Ref<TextLabel3D>(label);
    ball->ballRadius = BallRadius;
    ball->deviationAngleOnBounce = 0.f;
    ball->speedLostPercentageOnBounce = 10.f;
    ball->frictionCoefficient = 3.f;
    // It bounces on the table's walls and on the sockets.
    ball->collisionMask = Layers::Mask(TagsAndLayers::DefaultLayerIndex()) | Layers::Mask(TagsAndLayers::SlotLayerIndex());
    ball->value = StartValue;
    ball->enableTextAnimation = true;
    ball->textScaleOnIncrease = 1.4f;
    ball->textAnimationDuration = 0.2f;
    return ball;
}

BilliardHole* BuildHole(SceneObject& root, BilliardBall* ball) {
    SceneObject* object = SceneObject::Create("BilliardHole", &root);
    object->GetTransform().SetPosition(HolePosition);
    const auto rim = Material::Create(ShaderKind::Lit, Color(0.75f, 0.62f, 0.25f));
    const auto pocket = Material::Create(ShaderKind::Lit, Color(0.04f, 0.05f, 0.05f));
    ShowcaseParts::MeshChild(*object, "Rim", MeshFactory::Cylinder(0.5f, 0.1f, 32, Axis::Z), rim, {0.f, 0.f, 0.5f}, {2.8f, 2.8f, 1.f});
    ShowcaseParts::MeshChild(*object, "Pocket", MeshFactory::Cylinder(0.5f, 0.1f, 32, Axis::Z), pocket, {0.f, 0.f, 0.45f},
              {2.2f, 2.2f, 1.f});
    // Three notches on the rim show the hole's spin as it swallows.
    for (int i = 0; i < 3; ++i) {
        SceneObject* notch = SceneObject::Create("Notch", object);
        notch->GetTransform().SetLocalRotation(Quaternion::AngleAxis(120.f * static_cast<float>(i), Vector3::Forward()));
        ShowcaseParts::MeshChild(*notch, "Mark", MeshFactory::Box(), pocket, {0.f, 1.25f, 0.4f}, {0.25f, 0.3f, 0.1f});
    }
    auto* hole = object->AddComponent<BilliardHole>();
    hole->billiardBall = Ref<BilliardBall>(ball);
    hole->radius = 1.f;
    hole->sequenceDuration = 0.6f;
    hole->loopCount = 3;
    hole->shrinkScale = 0.1f;
    return hole;
}

void BuildCue(SceneObject& root, BilliardBall* ball, BilliardHole* hole) {
    SceneObject* object = SceneObject::Create("BilliardCue", &root);
    object->SetActive(false);
    // Below the ball, its up axis (the way the cue strikes) toward the ball.
    object->GetTransform().SetPosition(BallStart - Vector3(0.f, CueOffset, 0.f));
    const auto wood = Material::Create(ShaderKind::Lit, Color(0.78f, 0.58f, 0.32f));
    const auto tip = Material::Create(ShaderKind::Lit, Color(0.2f, 0.45f, 0.85f));
    const auto butt = Material::Create(ShaderKind::Lit, Color(0.15f, 0.1f, 0.08f));
    // The stick runs from the cue's origin (its tip) back along its down axis.
    ShowcaseParts::MeshChild(*object, "Tip", MeshFactory::Cylinder(0.5f, 1.f, 16, Axis::Y), tip, {0.f, -0.2f, 0.f}, {0.45f, 0.4f, 0.45f});
    ShowcaseParts::MeshChild(*object, "Shaft", MeshFactory::Cylinder(0.5f, 1.f, 16, Axis::Y), wood, {0.f, -0.4f - CueLength * 0.35f, 0.f},
              {0.5f, CueLength * 0.7f, 0.5f});
    ShowcaseParts::MeshChild(*object, "Butt", MeshFactory::Cylinder(0.5f, 1.f, 16, Axis::Y), butt,
              {0.f, -0.4f - CueLength * 0.7f - CueLength * 0.15f, 0.f}, {0.65f, CueLength * 0.3f, 0.65f});

    auto* cue = object->AddComponent<BilliardCueController>();
    cue->billiardBall = Ref<BilliardBall>(ball);
    cue->billiardHoleTransform = Ref<SceneObject>(&hole->Object());
    cue->sequenceSpeedPerUnitDistance = 0.6f;
    cue->minSequenceDuration = 0.06f;
    cue->maxSequenceDuration = 0.3f;
    cue->shootForceMultiplier = 6.f;
    cue->yawMultiplierPerUnit = 3.f;
    cue->TurnToward(Vector3::Up());
    object->SetActive(true);
    ball->Object().SetActive(true);
}

// The two sockets of the map get their bumpers once the map's socket manager has readied them:
// "+5" on the first, "x3" on the second (level 0 of the tables Configure sets).
Routine PlaceBumpers() {
    auto sockets = []() -> std::vector<SlotControllerBase*> {
        std::vector<SlotControllerBase*> found;
        GameManager* manager = GameManager::Instance;
        GameplayController* controller = manager != nullptr ? manager->gameplayController.Get() : nullptr;
        Level* level = controller != nullptr ? controller->CurrentLevel() : nullptr;
        if (level == nullptr) return found;
        for (int i = 0; i < static_cast<int>(level->Sockets().size()); ++i) {
            SceneObject* place = level->SocketObject(i);
            auto* slot = place != nullptr ? place->GetComponent<SlotControllerBase>() : nullptr;
            if (slot == nullptr || !slot->IsInitialized) return {};
            found.push_back(slot);
        }
        return found;
    };
    co_await WaitFor([sockets] { return !sockets().empty(); });
    const MathOperationType operations[] = {MathOperationType::Addition, MathOperationType::Multiplication};
    std::vector<SlotControllerBase*> found = sockets();
    for (size_t i = 0; i < found.size() && i < 2; ++i) {
        SlotControllerBase* slot = found[i];
        slot->ChangeSlotState(SlotState::Acquired, true);
        if (slot->ActiveBumperController) slot->DestroyActiveBumperController(false);
        slot->SpawnBumperController(operations[i], 0);
    }
}

void Build(ShowcaseSceneContext&) {
    SceneObject* root = SceneObject::Create("Billiard Showcase");
    // The map's spout stands still and hidden; R restarts the scene.
    root->AddComponent<BilliardSceneManager>();
    BilliardBall* ball = BuildBall(*root);
    BilliardHole* hole = BuildHole(*root, ball);
    BuildCue(*root, ball, hole);
    Routines::Start(root, PlaceBumpers());
}

} // namespace

ShowcaseScene BilliardShowcaseScene::Describe() {
    ShowcaseScene scene;
    scene.Name = "billiard";
    scene.Summary = "pull the cue; the ball strikes bumpers and a hole pays its value";
    scene.Configure = [](GameConfigs& configs) {
        // The sockets' bumpers read "+5" and "x3" at level 0.
        configs.AddOperationNumbersList = {5.f, 10.f, 20.f};
        configs.MultiplyOperationNumbersList = {3.f, 4.f, 5.f};
        configs.ShowMultiplyOperationWithPercent = false;
    };
    scene.Build = Build;
    return scene;
}
