#pragma once
// FaucetDynamic: the timer-driven spout with a bendable pipe. Its cycle sends a bulge along
// the pipe; the ball drops when the bulge reaches the tip, and the tip plays its pop clip at
// the rate of fire. The pipe may draw over the map (its own material copy with the depth
// test always passing). AddTo builds one in code on a spout object.
#include <vector>

#include "platform/animation/ClipPlayer.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/spouts/FaucetAnimated.h"
#include "playfield/spouts/FaucetPipe.h"

class FaucetDynamic : public FaucetAnimated {
public:
    PLATFORM_CLONEABLE(FaucetDynamic)

    static constexpr const char* ZTestModeID = "_ZTestMode";
    static constexpr float ZTestAlways = 8.f;
    // The pipe built by AddTo.
    static constexpr float PipeRadius = 0.45f;
    static constexpr float TipHandleRadius = 1.2f;
    static constexpr const char* TipPopClipName = "TipPop";

    FaucetDynamic() = default;
    FaucetDynamic(const FaucetDynamic& other);

    // A pipe spout on the spout object: the pipe (a tube along the control points, in the
    // spout's local space, tip end first; at least two) with its bulges, the tip with its
    // nozzle, pop clip and outlet (the balls leave from there, along the pipe), and the drag
    // handle on the tip. The spout's own nozzle mesh is hidden. Initialize() it next.
    static FaucetDynamic* AddTo(Platform::SceneObject& spout, std::vector<Platform::Vector3> pipePoints);

    // Set in the scene; the pipe is a component of the spout that implements FaucetPipe.
    FaucetPipe* pipeExtrusionController = nullptr;
    Platform::Ref<Platform::MeshRenderer> faucetTipMeshRenderer;
    Platform::Ref<Platform::ClipPlayer> faucetTipAnimation;
    bool enableZTestRendering = true;

    void PipeExtrusionController_OnExtrusionTrigger();
    // Moves the tip to the pipe's tip point, looking back along the pipe.
    void PositionFaucetTip();

    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

protected:
    void OnInitialize(const std::vector<std::shared_ptr<Platform::Material>>& materials) override;
    void Drop() override;

private:
    FaucetPipe* _subscribedPipe = nullptr;
    // The subscribed pipe's life (when it is a component), so a pipe gone first is not touched.
    Platform::Ref<Platform::Component> _subscribedPipeLife;
};
