/*
 * Prices a ground ball, builds a grinder's cover and its two turning parts, and passes cover,
 * particle and money-stack requests to the linked components. Dress links only the cover; the
 * money stack and boost particles are optional, and methods that use a link do nothing when it is
 * empty.
 */
#include "playfield/grinder/Grinder.h"

#include <algorithm>
#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "playfield/grinder/GrinderPart.h"
#include "platform/render/MeshFactory.h"

std::optional<float> Grinder::GrinderMoney(float number, float plinkoMultiplier) {
    // Multiplied as double because two large floats can overflow a float; the cap is applied
    // before narrowing back. 200 at a multiplier of 0.5 gives 100.
    const double money = static_cast<double>(number) * static_cast<double>(plinkoMultiplier);
    // NaN fails this test too; 0 and negative numbers are worth nothing here.
    if (!(money > 0.0)) return std::nullopt;
    return static_cast<float>(std::min(money, MaxBallMoney));
}

// Points away from the grinder's side, opposite to GoldOreController's move: Bottom gives (0, 1)
// here and (0, -1.5, 0) there. Values outside the four sides count as Bottom.
Platform::Vector2 Grinder::ScreenDirection(Aligment aligment) {
    switch (aligment) {
    case Aligment::Top: return Platform::Vector2(0.f, -1.f);
    case Aligment::Right: return Platform::Vector2(-1.f, 0.f);
    case Aligment::Left: return Platform::Vector2(1.f, 0.f);
    default: return Platform::Vector2(0.f, 1.f);
    }
}

Grinder* Grinder::AddTo(Platform::SceneObject& object, Aligment aligment, const Platform::Vector3& size) {
    return Dress(object, *object.AddComponent<Grinder>(), aligment, size);
}

// For an object that already has its Grinder. Each call adds new children, so call it once per
// object.
Grinder* Grinder::Dress(Platform::SceneObject& object, Grinder& grinderComponent, Aligment aligment,
                        const Platform::Vector3& size) {
    using namespace Platform;
    if (const int layer = TagsAndLayers::GrinderLayerIndex(); layer >= 0) object.SetLayer(layer);
    Grinder* grinder = &grinderComponent;
    grinder->AligmentType = aligment;
    SceneObject* cover = SceneObject::Create("Cover", &object);
    auto wall = Material::Create(ShaderKind::Lit, Color(0.3f, 0.3f, 0.35f, 1.f), "GrinderCover");
    grinder->wallMeshRenderer = Ref<MeshRenderer>(cover->AddComponent<MeshRenderer>(MeshFactory::Box(size), wall));
    auto steel = Material::Create(ShaderKind::Lit, Color(0.7f, 0.7f, 0.75f, 1.f), "GrinderPart");
    // Half the smaller of height and depth, but at least 0.1 so that a thin grinder still gets
    // visible parts.
    const float radius = std::max(0.1f, std::min(size.y, size.z) * 0.5f);
    for (int i = 0; i < 2; ++i) {
        SceneObject* part = SceneObject::Create(i == 0 ? "PartA" : "PartB", &object);
        // For a width of 4 the centres lie at -1 and 1, and each part is 1.8 long, leaving 0.2
        // between them.
        part->GetTransform().SetLocalPosition(Vector3((i == 0 ? -0.25f : 0.25f) * size.x, 0.f, 0.f));
        part->AddComponent<MeshRenderer>(MeshFactory::Prism(8, radius, size.x * 0.45f, Axis::X), steel);
        part->AddComponent<GrinderPart>()->reverseRotation = i == 1;
    }
    return grinder;
}

void Grinder::Initialize() {
    if (auto* stacks = moneyStackManager.Get()) stacks->Initialize();
    const GameConfigs* configs = GameConfigs::Instance;
    if (configs != nullptr && configs->IsGrinderAtVeryBottom) {
        Platform::Transform& t = GetTransform();
        Platform::Vector3 p = t.LocalPosition();
        // Local height, so the grinder drops to its parent's origin level.
        p.y = 0.f;
        t.SetLocalPosition(p);
    }
    IsInitialized = true;
}

void Grinder::SetGrinderCoverMaterial(std::shared_ptr<Platform::Material> material) {
    if (auto* cover = wallMeshRenderer.Get()) cover->SetSharedMaterial(std::move(material));
}

void Grinder::SetGrinderCoverVisibility(bool shouldHide) {
    // Switches off the cover's own object; the turning parts are its siblings and stay visible.
    if (auto* cover = wallMeshRenderer.Get()) cover->Object().SetActive(!shouldHide);
}

void Grinder::PlayBoostParticle() {
    if (auto* particles = boostParticle.Get()) particles->Play();
}

void Grinder::StopBoostParticle() {
    if (auto* particles = boostParticle.Get()) particles->Stop();
}

// Starts only the stack's drop; no money is worked out here.
void Grinder::NumboGrindComplete(const Platform::Vector3& ballWorldPosition) {
    const GameConfigs* configs = GameConfigs::Instance;
    auto* stacks = moneyStackManager.Get();
    if (stacks != nullptr && configs != nullptr && configs->EnableMoneyStack) stacks->StartMoneyStackDrop(ballWorldPosition);
}

// Points a clone at its own parts instead of the source's.
void Grinder::OnCloned(const Platform::CloneContext& context) {
    context.Remap(wallMeshRenderer);
    context.Remap(moneyStackManager);
    context.Remap(boostParticle);
}
