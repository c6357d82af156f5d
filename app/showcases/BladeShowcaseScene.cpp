#include "app/showcases/BladeShowcaseScene.h"

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/maps/Level.h"
#include "playfield/grinder/Grinder.h"
#include "playfield/grinder/MoneyStackController.h"
#include "playfield/grinder/MoneyStackManager.h"
#include "playfield/showcase/blade/BladeController.h"
#include "playfield/showcase/blade/PixelDemolishGrinder.h"
#include "playfield/showcase/blade/PixelDemolishParticleCreator.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {

// Where the blade stands and how it is made (the map in data/showcases/blade has its spouts
// above it and its grinder below).
const Vector3 BladePosition(0.f, 24.f, 0.f);
const Vector3 BladeSize(16.f, 1.f, 2.f);
constexpr float BladeDegreesPerSecond = 75.f;
constexpr float StackHeight = 0.25f;

// Waits for the map (built once the game leaves its loading screen) and makes its grinder a
// pixel grinder with a row of banknote stacks.
class BladeShowcaseRig : public Component {
public:
    PLATFORM_CLONEABLE(BladeShowcaseRig)

    const SceneObject* stackTemplate = nullptr;

    void OnFrame() override {
        // Done while the rigged map stands; otherwise look for the map (its root holds its
        // Level once it is built).
        if (_rigged.Get() != nullptr) return;
        Level* level = Scene::FindComponent<Level>();
        if (level == nullptr) return;
        int made = 0;
        for (const GrinderPoint& g : level->Grinders()) {
            SceneObject* object = level->GrinderObject(g.Index);
            Grinder* plain = object != nullptr ? object->GetComponent<Grinder>() : nullptr;
            if (plain == nullptr) continue;
            PixelDemolishGrinder* grinder = PixelDemolishGrinder::Replace(*plain);
            if (grinder->moneyStackManager.Get() == nullptr) {
                SceneObject* row = SceneObject::Create("MoneyStacks", object);
                row->GetTransform().SetLocalPosition(Vector3(0.f, g.Size.y * 0.5f, 0.f));
                auto* stacks = row->AddComponent<MoneyStackManager>();
                stacks->moneyStackControllerTemplate = stackTemplate;
                stacks->totalWidth = g.Size.x;
                stacks->stackDropStartDistance = 6.f;
                stacks->Initialize();
                grinder->moneyStackManager = Ref<MoneyStackManager>(stacks);
            }
            ++made;
        }
        _rigged = Ref<Level>(level);
        Log::Info("Blade showcase: " + std::to_string(made) + " pixel grinder(s)");
    }

private:
    Ref<Level> _rigged;
};

SceneObject* MakeStackTemplate() {
    SceneObject* stack = Scene::CreateTemplate("MoneyStack");
    SceneObject* item = Scene::CreateTemplate("Banknotes", stack);
    item->GetTransform().SetLocalPosition(Vector3(0.f, StackHeight * 0.5f, 0.f));
    auto note = Material::Create(ShaderKind::Lit, Color(0.35f, 0.78f, 0.38f, 1.f), "Banknotes");
    auto* renderer = item->AddComponent<MeshRenderer>(MeshFactory::Box(Vector3(1.f, StackHeight, 0.6f)), note);
    auto* controller = stack->AddComponent<MoneyStackController>();
    controller->itemRenderer = Ref<MeshRenderer>(renderer);
    controller->itemHeight = StackHeight;
    return stack;
}

void Build(ShowcaseSceneContext&) {
    // The burst template: its particles end on the grinder (and on the walls) and report it.
    const uint32_t mask = Layers::MaskOf({TagsAndLayers::GrinderLayer, TagsAndLayers::DefaultLayerName});
    SceneObject* burst = PixelDemolishParticleCreator::CreateDefaultTemplate(mask);
    auto* creator = SceneObject::Create("PixelDemolishParticleCreator")->AddComponent<PixelDemolishParticleCreator>();
    creator->demolishParticle = burst;

    // The blade: a steel bar on a kinematic body, so that it sweeps the balls it meets.
    SceneObject* blade = SceneObject::Create("Blade");
    blade->GetTransform().SetPosition(BladePosition);
    auto steel = Material::Create(ShaderKind::Lit, Color(0.78f, 0.8f, 0.86f, 1.f), "BladeSteel");
    blade->AddComponent<MeshRenderer>(MeshFactory::Box(BladeSize), steel);
    blade->AddComponent<BoxCollider>()->SetSize(BladeSize);
    auto* body = blade->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    SceneObject* hub = SceneObject::Create("Hub", blade);
    hub->GetTransform().SetLocalPosition(Vector3(0.f, 0.f, -1.1f));
    auto hubMaterial = Material::Create(ShaderKind::Lit, Color(0.25f, 0.27f, 0.32f, 1.f), "BladeHub");
    hub->AddComponent<MeshRenderer>(MeshFactory::Cylinder(0.9f, 0.3f), hubMaterial);
    auto* controller = blade->AddComponent<BladeController>();
    controller->particleCreator = Ref<PixelDemolishParticleCreator>(creator);
    controller->clockwise = true;
    controller->rotateSpeed = BladeDegreesPerSecond;
    controller->SetScale(1.f);

    SceneObject::Create("BladeShowcaseRig")->AddComponent<BladeShowcaseRig>()->stackTemplate = MakeStackTemplate();
}

} // namespace

ShowcaseScene BladeShowcaseScene::Describe() {
    ShowcaseScene scene;
    scene.Name = "blade";
    scene.Summary = "a spinning blade cuts balls into pixels a grinder turns into money stacks";
    scene.Configure = [](GameConfigs& configs) {
        configs.EnableMoneyStack = true;
        configs.MoneyStackCellCount = 9;
    };
    scene.Build = Build;
    return scene;
}
