#include "playfield/spouts/FaucetDynamic.h"

#include "platform/math/Quaternion.h"
#include "platform/scene/CloneContext.h"

using namespace Platform;

FaucetDynamic::FaucetDynamic(const FaucetDynamic& other)
    : FaucetAnimated(other),
      pipeExtrusionController(other.pipeExtrusionController),
      faucetTipMeshRenderer(other.faucetTipMeshRenderer),
      faucetTipAnimation(other.faucetTipAnimation),
      enableZTestRendering(other.enableZTestRendering) {}

void FaucetDynamic::OnCloned(const CloneContext& context) {
    FaucetAnimated::OnCloned(context);
    context.Remap(faucetTipMeshRenderer);
    context.Remap(faucetTipAnimation);
    // A pipe component of the copied tree follows the copy.
    if (auto* pipe = dynamic_cast<Component*>(pipeExtrusionController))
        pipeExtrusionController = dynamic_cast<FaucetPipe*>(context.Map(pipe));
}

void FaucetDynamic::OnInitialize(const std::vector<std::shared_ptr<Material>>& materials) {
    FaucetPipe* pipe = pipeExtrusionController;
    if (pipe != nullptr) {
        if (MeshRenderer* renderer = pipe->PipeRenderer(); renderer != nullptr && !materials.empty() && materials[0]) {
            renderer->SetSharedMaterial(materials[0]);
            const std::shared_ptr<Material>& own = renderer->GetMaterialInstance();
            if (enableZTestRendering) own->SetFloat(ZTestModeID, ZTestAlways);
        }
        if (_subscribedPipe != nullptr && _subscribedPipeLife) _subscribedPipe->OnExtrusionTrigger().Unsubscribe(this);
        pipe->OnExtrusionTrigger().Subscribe(this, [this] { PipeExtrusionController_OnExtrusionTrigger(); });
        _subscribedPipe = pipe;
        _subscribedPipeLife = Ref<Component>(dynamic_cast<Component*>(pipe));
    }
    if (MeshRenderer* tip = faucetTipMeshRenderer.Get())
        if (materials.size() > 1 && materials[1]) tip->SetSharedMaterial(materials[1]);
    FaucetAnimated::OnInitialize(materials);
    PositionFaucetTip();
}

void FaucetDynamic::Drop() {
    if (pipeExtrusionController != nullptr)
        pipeExtrusionController->DoExtrusion(0.f, 0.f);
    else
        RequestDropNumber();
}

void FaucetDynamic::PipeExtrusionController_OnExtrusionTrigger() {
    RequestDropNumber();
    if (ClipPlayer* tip = faucetTipAnimation.Get()) {
        tip->SetSpeed(_spawnRate * 0.8f);
        tip->Stop();
        if (!tip->DefaultClip.empty()) tip->Play(tip->DefaultClip);
    }
}

void FaucetDynamic::PositionFaucetTip() {
    FaucetPipe* pipe = pipeExtrusionController;
    ClipPlayer* tip = faucetTipAnimation.Get();
    if (pipe == nullptr || tip == nullptr) return;
    Vector3 position, direction;
    if (!pipe->TryGetTipPoint(position, direction)) return;
    Transform& t = tip->GetTransform();
    t.SetPosition(position);
    if (direction.SqrMagnitude() > 0.f) t.SetRotation(Quaternion::LookRotation(direction * -1.f, Vector3::Up()));
}

void FaucetDynamic::OnDestroy() {
    if (_subscribedPipe != nullptr && _subscribedPipeLife) _subscribedPipe->OnExtrusionTrigger().Unsubscribe(this);
    _subscribedPipe = nullptr;
    _subscribedPipeLife.Reset();
    FaucetAnimated::OnDestroy();
}
