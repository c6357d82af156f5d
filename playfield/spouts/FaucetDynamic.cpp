/*
 * Puts a pipe between the drop timer and the drop. Drop starts an extrusion, and the pipe's
 * trigger event later issues the drop request and plays the tip's pop; without a pipe the request
 * is made directly. AddTo builds pipe, tip, outlet and drag handle on an existing spout and wires
 * them, while the trigger subscription is made in OnInitialize. The pipe is a raw pointer, so a
 * separate Ref to its component tells whether it still exists when unsubscribing.
 */
#include "playfield/spouts/FaucetDynamic.h"

#include "platform/animation/AnimationClip.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/SplineTube.h"
#include "platform/scene/CloneContext.h"
#include "playfield/spouts/FaucetDynamicDragController.h"
#include "playfield/spouts/PipeExtrusionController.h"

using namespace Platform;

// The subscription fields are left empty, because the copy has not subscribed to anything. The
// pipe pointer still names the original's pipe until OnCloned maps it.
FaucetDynamic::FaucetDynamic(const FaucetDynamic& other)
    : FaucetAnimated(other),
      pipeExtrusionController(other.pipeExtrusionController),
      faucetTipMeshRenderer(other.faucetTipMeshRenderer),
      faucetTipAnimation(other.faucetTipAnimation),
      enableZTestRendering(other.enableZTestRendering) {}

namespace {
// The tip's pop at each drop: the nozzle swells and settles.
std::shared_ptr<AnimationClip> TipPopClip() {
    auto clip = AnimationClip::Create(FaucetDynamic::TipPopClipName, 0.5f);
    // Scale rises from 1 to 1.35 at 0.12 s and is back at 1 at 0.5 s. The curves address the child
    // by the name "Nozzle", so the object created in AddTo must keep that name.
    const AnimationCurve pop({Keyframe(0.f, 1.f), Keyframe(0.12f, 1.35f), Keyframe(0.5f, 1.f)});
    clip->SetCurve(ClipProperty::ScaleX, pop, "Nozzle");
    clip->SetCurve(ClipProperty::ScaleY, pop, "Nozzle");
    clip->SetCurve(ClipProperty::ScaleZ, pop, "Nozzle");
    return clip;
}
} // namespace

FaucetDynamic* FaucetDynamic::AddTo(SceneObject& spout, std::vector<Vector3> pipePoints) {
    // The spout's own nozzle (whatever it draws so far) gives way to the pipe.
    std::vector<MeshRenderer*> own;
    // Collected before the pipe and the new nozzle are created; afterwards their renderers would
    // be found and switched off too.
    spout.GetComponentsInChildren<MeshRenderer>(own, true);
    for (MeshRenderer* renderer : own) renderer->SetEnabled(false);

    SceneObject* pipeObject = SceneObject::Create("Pipe", &spout);
    auto material = Material::Create(ShaderKind::Lit, Color(0.8f, 0.8f, 0.85f, 1.f), "Pipe");
    auto* pipeRenderer = pipeObject->AddComponent<MeshRenderer>(nullptr, material);
    auto* tube = pipeObject->AddComponent<SplineTube>();
    tube->Shape.Radius = PipeRadius;
    tube->Shape.Sides = 14;
    tube->Shape.RingsPerUnit = 6.f;
    tube->meshRenderer = Ref<MeshRenderer>(pipeRenderer);
    tube->SetControlPoints(std::move(pipePoints));
    auto* pipe = pipeObject->AddComponent<PipeExtrusionController>();
    pipe->splineComputer = Ref<SplineTube>(tube);
    pipe->meshRenderer = Ref<MeshRenderer>(pipeRenderer);
    // A bulge doubles the pipe's width as it passes, quick enough that a pipe the length of a
    // map's top edge still drops within a cycle or two.
    pipe->extrusionScale = 1.f + PipeRadius;
    pipe->extrusionLength = 1.2f;
    pipe->extrusionDefaultSpeed = 4.f;

    SceneObject* tipObject = SceneObject::Create("PipeTip", &spout);
    auto* tip = tipObject->AddComponent<ClipPlayer>();
    tip->PlayAutomatically = false;
    tip->AddClip(TipPopClip());
    tip->DefaultClip = TipPopClipName;
    SceneObject* nozzleObject = SceneObject::Create("Nozzle", tipObject);
    nozzleObject->GetTransform().SetLocalPosition({0.f, 0.f, 0.15f});
    auto steel = Material::Create(ShaderKind::Lit, Color(0.65f, 0.65f, 0.7f, 1.f), "PipeTip");
    auto* nozzle = nozzleObject->AddComponent<MeshRenderer>(MeshFactory::Cylinder(PipeRadius * 1.35f, 0.7f, 16), steel);
    // The outlet becomes the spawn point below. As a child of the tip it moves and turns with it,
    // so both drop position and drop direction follow the tip.
    SceneObject* outlet = SceneObject::Create("TipOutlet", tipObject);
    outlet->GetTransform().SetLocalPosition({0.f, 0.f, 0.9f});
    auto* handle = tipObject->AddComponent<SphereCollider>();
    handle->SetRadius(TipHandleRadius);
    // As a trigger the handle can be hit by queries without pushing balls away.
    handle->SetIsTrigger(true);

    auto* faucet = spout.AddComponent<FaucetDynamic>();
    faucet->pipeExtrusionController = pipe;
    faucet->faucetTipMeshRenderer = Ref<MeshRenderer>(nozzle);
    faucet->faucetTipAnimation = Ref<ClipPlayer>(tip);
    faucet->spawnPoint = Ref<SceneObject>(outlet);

    auto* drag = tipObject->AddComponent<FaucetDynamicDragController>();
    drag->faucet = Ref<FaucetDynamic>(faucet);
    drag->extrusionController = Ref<PipeExtrusionController>(pipe);
    // The tip starts on the pipe's tip point, and springs back there.
    faucet->PositionFaucetTip();
    drag->Initialize();
    return faucet;
}

// The pipe is held through an interface, so it is cast to Component before it can be mapped. A
// pipe that is not a component keeps its pointer and is shared with the original.
void FaucetDynamic::OnCloned(const CloneContext& context) {
    FaucetAnimated::OnCloned(context);
    context.Remap(faucetTipMeshRenderer);
    context.Remap(faucetTipAnimation);
    // A pipe component of the copied tree follows the copy.
    if (auto* pipe = dynamic_cast<Component*>(pipeExtrusionController))
        pipeExtrusionController = dynamic_cast<FaucetPipe*>(context.Map(pipe));
}

// The first material goes to the pipe and the second to the tip; missing or null entries leave the
// current material in place.
void FaucetDynamic::OnInitialize(const std::vector<std::shared_ptr<Material>>& materials) {
    FaucetPipe* pipe = pipeExtrusionController;
    if (pipe != nullptr) {
        if (MeshRenderer* renderer = pipe->PipeRenderer(); renderer != nullptr && !materials.empty() && materials[0]) {
            renderer->SetSharedMaterial(materials[0]);
            // Fetched after the shared material is assigned, so the depth-test setting lands on
            // the instance of the new material.
            const std::shared_ptr<Material>& own = renderer->GetMaterialInstance();
            if (enableZTestRendering) own->SetFloat(ZTestModeID, ZTestAlways);
        }
        // Drops the earlier subscription first. Otherwise a second initialisation could leave two
        // handlers, and one extrusion would request two drops.
        if (_subscribedPipe != nullptr && _subscribedPipeLife) _subscribedPipe->OnExtrusionTrigger().Unsubscribe(this);
        pipe->OnExtrusionTrigger().Subscribe(this, [this] { PipeExtrusionController_OnExtrusionTrigger(); });
        _subscribedPipe = pipe;
        _subscribedPipeLife = Ref<Component>(dynamic_cast<Component*>(pipe));
    }
    if (MeshRenderer* tip = faucetTipMeshRenderer.Get())
        if (materials.size() > 1 && materials[1]) tip->SetSharedMaterial(materials[1]);
    // The base reads the rate of fire here.
    FaucetAnimated::OnInitialize(materials);
    PositionFaucetTip();
}

void FaucetDynamic::Drop() {
    if (pipeExtrusionController != nullptr)
        pipeExtrusionController->DoExtrusion(0.f, 0.f);
    else
        RequestDropNumber();
}

// The crowding test inside the request runs now, when the pipe triggers, and not when the timer
// started the extrusion. The result is ignored, so the tip pops even if the drop is refused.
void FaucetDynamic::PipeExtrusionController_OnExtrusionTrigger() {
    RequestDropNumber();
    if (ClipPlayer* tip = faucetTipAnimation.Get()) {
        // At a spawn rate of 2 the speed is 1.6, so the 0.5 s pop takes about 0.31 s.
        tip->SetSpeed(_spawnRate * 0.8f);
        // Stopping first lets the pop start over when the previous one is still running.
        tip->Stop();
        if (!tip->DefaultClip.empty()) tip->Play(tip->DefaultClip);
    }
}

// Does nothing without a pipe, a tip or a tip point, so the tip then stays where it is.
void FaucetDynamic::PositionFaucetTip() {
    FaucetPipe* pipe = pipeExtrusionController;
    ClipPlayer* tip = faucetTipAnimation.Get();
    if (pipe == nullptr || tip == nullptr) return;
    Vector3 position, direction;
    if (!pipe->TryGetTipPoint(position, direction)) return;
    Transform& t = tip->GetTransform();
    t.SetPosition(position);
    // The tip faces against the reported direction: (1, 0, 0) turns its forward axis to (-1, 0,
    // 0). A zero direction defines no rotation, so the old one is kept.
    if (direction.SqrMagnitude() > 0.f) t.SetRotation(Quaternion::LookRotation(direction * -1.f, Vector3::Up()));
}

void FaucetDynamic::OnDestroy() {
    // The handler captures this spout, so it must be gone before the spout is. The Ref is tested
    // before the raw pointer is used, as the pipe may have been destroyed first.
    if (_subscribedPipe != nullptr && _subscribedPipeLife) _subscribedPipe->OnExtrusionTrigger().Unsubscribe(this);
    _subscribedPipe = nullptr;
    _subscribedPipeLife.Reset();
    FaucetAnimated::OnDestroy();
}
