#pragma once
// Grinder: the edge of a map where numbered balls are ground into money. It tells a ball its
// side (and so the direction the money floats on screen), grows its row of banknote stacks
// for each ground ball, shows the money boost's effect and can hide its wall cover. The money
// a ball is worth here is computed by GrinderMoney.
#include <memory>
#include <optional>

#include "playfield/grinder/MoneyStackManager.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Grinder : public Platform::Component {
public:
    PLATFORM_CLONEABLE(Grinder)

    enum class Aligment { Bottom = 0, Top = 1, Right = 2, Left = 3 };

    // The most a single ball may be worth.
    static constexpr double MaxBallMoney = 2147483648.0;

    // Set in the scene.
    Platform::Ref<Platform::MeshRenderer> wallMeshRenderer;
    Platform::Ref<MoneyStackManager> moneyStackManager;
    Platform::Ref<Platform::ParticleSystem> boostParticle;
    Aligment AligmentType = Aligment::Bottom;
    bool IsInitialized = false;

    // A ball's money: number x plinko multiplier (computed in double), at most 2147483648.
    // Nothing when that is not above 0 or not a number: a ball whose number is negative or 0
    // credits nothing (no wallet call at all).
    static std::optional<float> GrinderMoney(float number, float plinkoMultiplier);
    // The screen direction the money floats from a grinder: bottom up, top down, right to the
    // left, left to the right.
    static Platform::Vector2 ScreenDirection(Aligment aligment);
    Platform::Vector2 ScreenDirection() const { return ScreenDirection(AligmentType); }

    // Makes object a grinder on the given edge: the "Grinder" layer, the component, a cover
    // mesh and two turning parts. Its collider comes from the map builder.
    static Grinder* AddTo(Platform::SceneObject& object, Aligment aligment, const Platform::Vector3& size);
    // The same for a grinder (of any kind) already added to object.
    static Grinder* Dress(Platform::SceneObject& object, Grinder& grinder, Aligment aligment,
                          const Platform::Vector3& size);

    void Initialize();
    void SetGrinderCoverMaterial(std::shared_ptr<Platform::Material> material);
    void SetGrinderCoverVisibility(bool shouldHide);
    void PlayBoostParticle();
    void StopBoostParticle();
    // A ball has been ground at ballWorldPosition: a banknote stack drops when stacks are on.
    void NumboGrindComplete(const Platform::Vector3& ballWorldPosition);

    void OnCloned(const Platform::CloneContext& context) override;
};
