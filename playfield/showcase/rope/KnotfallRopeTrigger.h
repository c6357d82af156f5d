#pragma once
// KnotfallRopeTrigger: sits on a drawn rope's "BoxTrigger" child and hands the balls that enter
// the trigger to the rope (trigger hooks reach only the trigger's own object).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class KnotfallRopeController;

class KnotfallRopeTrigger : public Platform::Component {
public:
    PLATFORM_CLONEABLE(KnotfallRopeTrigger)

    Platform::Ref<KnotfallRopeController> rope;

    void OnTriggerEnter(Platform::Collider& other) override;
    void OnCloned(const Platform::CloneContext& context) override;
};
