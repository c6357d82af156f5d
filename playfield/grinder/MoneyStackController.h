#pragma once
// MoneyStackController: one banknote stack of a grinder's stack row; it pops up and falls
// bouncing into its place.
#include "platform/math/Vector3.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/TweenHandle.h"

class MoneyStackController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MoneyStackController)

    static constexpr float RevealSeconds = 0.2f;

    Platform::Ref<Platform::MeshRenderer> itemRenderer;
    float itemHeight = 0.2f; // height of one stack before scaling
    bool IsInitialized = false;

    // Size of the renderer's world bounds (one along each axis without a renderer).
    Platform::Vector3 ItemSize() const;

    // Placed at start with scale 0; grows to finalScale (out back) while falling to end at
    // speed units per second (out bounce).
    void StartMovement(const Platform::Vector3& start, const Platform::Vector3& end,
                       const Platform::Vector3& finalScale, float speed);
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override { context.Remap(itemRenderer); }

private:
    Platform::TweenHandle _revealTween;
    Platform::TweenHandle _movementTween;
};
