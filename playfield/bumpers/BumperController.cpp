/*
 * Builds, dresses and animates a bumper. A template carries one child mesh per form plus label,
 * glow and canvas; clones copy those references and remap them to their own children. Initialize
 * then picks the form, fills in the materials and shows the operation, and must come before the
 * hit animation or the special look, which rely on the visible mesh and materials it chose.
 * Afterwards two independent tweens may run: the hit pulse on the visible mesh and the endless
 * spin on the root.
 */
#include "playfield/bumpers/BumperController.h"

#include <algorithm>
#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "playfield/bumpers/FieldLabelStyle.h"
#include "playfield/bumpers/OperationItem.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/random/Random.h"
#include "platform/render/MeshFactory.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

using Platform::Vector3;

namespace {
constexpr int NgonSides = 6;
}

// Besides the base part, only what the template builder sets is copied. The socket, the chosen
// materials and the running tweens are left out, so a clone needs its own Initialize and never
// shares a tween with its source. A new field that clones need must be added to this list by hand.
BumperController::BumperController(const BumperController& other)
    : BumperBase(other), numberText(other.numberText), specialBumperMaterials(other.specialBumperMaterials),
      bumperMeshRenderers(other.bumperMeshRenderers), bumperGlowSprite(other.bumperGlowSprite), Canvas(other.Canvas),
      FillBarImage(other.FillBarImage), defaultBumperMaterialSet(other.defaultBumperMaterialSet) {}

// Right after copying, the references still point at the source's children. Without this step a
// clone would change the label and meshes of its template.
void BumperController::OnCloned(const Platform::CloneContext& context) {
    context.Remap(numberText);
    for (auto& mesh : bumperMeshRenderers) context.Remap(mesh);
    context.Remap(bumperGlowSprite);
    context.Remap(Canvas);
}

Platform::SceneObject* BumperController::CreateTemplate(const std::string& name) {
    using namespace Platform;
    const int layer = TagsAndLayers::BumperLayerIndex();
    SceneObject* root = Scene::CreateTemplate(name);
    if (layer >= 0) root->SetLayer(layer);
    DressTemplate(*root, *root->AddComponent<BumperController>());
    return root;
}

// Works on an object and component the caller has already made; CreateTemplate is the case where
// both are new.
void BumperController::DressTemplate(Platform::SceneObject& rootObject, BumperController& bumperComponent) {
    using namespace Platform;
    const int layer = TagsAndLayers::BumperLayerIndex();
    SceneObject* root = &rootObject;
    if (layer >= 0) root->SetLayer(layer);
    BumperController* bumper = &bumperComponent;
    auto material = Material::Create(ShaderKind::Lit, Color::White(), "BumperDefault");
    bumper->defaultBumperMaterialSet = BumperMaterialSet(BumperMaterialSet::MaterialList{material});

    // The order must match the values of BumperForms, because BumperVisualMeshRendererProcess uses
    // the enum value as the index into the renderers filled from this array.
    const std::shared_ptr<Mesh> meshes[FormCount] = {
        MeshFactory::Prism(NgonSides, Radius, 2.f * Radius, Axis::Z),
        MeshFactory::Sphere(Radius, 32, 20),
        MeshFactory::Box(Vector3::One() * (2.f * Radius)),
        MeshFactory::TrianglePrism(Vector3::One() * (2.f * Radius), Axis::Z),
    };
    const char* formNames[FormCount] = {"Ngon", "Sphere", "Square", "Triangle"};
    for (int i = 0; i < FormCount; ++i) {
        SceneObject* form = Scene::CreateTemplate(formNames[i], root);
        if (layer >= 0) form->SetLayer(layer);
        bumper->bumperMeshRenderers[static_cast<size_t>(i)] =
            Ref<MeshRenderer>(form->AddComponent<MeshRenderer>(meshes[i], material));
    }
    SceneObject* label = Scene::CreateTemplate("NumberText", root);
    auto* text = label->AddComponent<TextLabel3D>();
    text->ApplyStyle(FieldLabelStyle::BumperNumber());
    bumper->numberText = Ref<TextLabel3D>(text);
    SceneObject* glow = Scene::CreateTemplate("Glow", root);
    bumper->bumperGlowSprite = Ref<SpriteRenderer>(glow->AddComponent<SpriteRenderer>());
    glow->SetActive(false);
    SceneObject* canvas = Scene::CreateTemplate("WorldCanvas", root);
    canvas->SetActive(false);
    bumper->Canvas = Ref<SceneObject>(canvas);

    auto* body = root->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    // One sphere serves all four forms, so changing the visible form does not change how the
    // bumper is hit.
    auto* collider = root->AddComponent<SphereCollider>();
    collider->SetRadius(Radius);
}

void BumperController::Initialize(MathOperationType operation, int level, SlotControllerBase* socket,
                                  const BumperMaterialSet& materialSet) {
    _defaultGlowScale = DefaultGlowScale;
    BumperVisualMeshRendererProcess();
    const GameConfigs* configs = GameConfigs::Instance;
    // The floor keeps a zero or negative setting from making the bumper vanish or turn inside out:
    // 0 becomes 0.1. NaN passes through std::max, because its comparison with 0.1 is false, and
    // infinity is larger than the floor; the next check turns both into 1.
    _bumperScale = std::max(configs != nullptr ? configs->BumperScale : 1.f, 0.1f);
    if (!std::isfinite(_bumperScale)) _bumperScale = 1.f;
    GetTransform().SetLocalScale(Vector3::One() * _bumperScale);

    _materialSet = materialSet;
    // Gaps are filled in the bumper's own copy, so the caller's set stays unchanged. This must
    // precede OperationValuesChanged, which picks its materials from the filled set.
    _materialSet.FillEmptyMaterials(defaultBumperMaterialSet);
    if (auto* glow = bumperGlowSprite.Get()) {
        if (!_materialSet.collisionMaterials.empty() && _materialSet.collisionMaterials.front())
            glow->SetColor(_materialSet.collisionMaterials.front()->GetColor());
        glow->Object().SetActive(false);
    }
    ConnectedSlot = socket;
    Operation = operation;
    Level = level;
    OperationValuesChanged();
    if (auto* canvas = Canvas.Get()) canvas->SetActive(false);
    IsInitialized = true;
}

void BumperController::BumperVisualMeshRendererProcess() {
    const GameConfigs* configs = GameConfigs::Instance;
    _form = configs != nullptr ? configs->BumperFormType : BumperForms::Sphere;
    int index = static_cast<int>(_form);
    // Checked before indexing, as a config value outside the enum would otherwise read past the
    // array.
    if (index < 0 || index >= FormCount) {
        Platform::Log::Error("BumperController: unknown bumper form " + std::to_string(index) + "; Sphere used");
        _form = BumperForms::Sphere;
        index = static_cast<int>(BumperForms::Sphere);
    }
    // Hiding all forms first leaves just one visible when a bumper is initialised again with
    // another form.
    for (auto& mesh : bumperMeshRenderers)
        if (auto* m = mesh.Get()) m->Object().SetActive(false);
    _visibleMesh = bumperMeshRenderers[static_cast<size_t>(index)];
    if (auto* visible = _visibleMesh.Get()) {
        visible->Object().SetActive(true);
        // Under the visible form the label follows its scale, so it pulses along with the mesh on
        // a hit.
        if (auto* label = numberText.Get()) label->GetTransform().SetParent(&visible->GetTransform(), false);
    }
}

// Must run after each change of Operation or Level, since the number, save string, label and
// materials are all derived here. The sign or size picks the colour: an addition of 0 or less
// takes the subtraction materials, a factor of 1 still counts as multiplication, and 0.5 takes the
// division ones. With any other operation the number and default materials keep their previous
// values.
void BumperController::OperationValuesChanged() {
    if (Operation == MathOperationType::Addition) {
        Number = GetNumber();
        _defaultMaterials = Number > 0.f ? _materialSet.additionMaterials : _materialSet.substractionMaterials;
    } else if (Operation == MathOperationType::Multiplication) {
        Number = GetNumber();
        _defaultMaterials = Number >= 1.f ? _materialSet.multiplicationMaterials : _materialSet.divisionMaterials;
    }
    SaveString = OperationItem::GetSaveString(Operation, Level);
    OperationString = GetOperationString();
    if (auto* label = numberText.Get()) label->SetText(OperationString);
    ShowMaterials(_defaultMaterials);
}

void BumperController::ShowMaterials(const BumperMaterialSet::MaterialList& materials) {
    auto* visible = _visibleMesh.Get();
    // With nothing to show, the mesh keeps its present material. Only the first material of a list
    // is used.
    if (visible == nullptr || materials.empty() || !materials.front()) return;
    visible->SetSharedMaterial(materials.front());
}

void BumperController::CollisionAnimation() {
    auto* visible = _visibleMesh.Get();
    if (visible == nullptr) return;
    auto* glow = bumperGlowSprite.Get();
    if (glow != nullptr) {
        glow->Object().SetActive(true);
        glow->GetTransform().SetLocalScale(Vector3::One() * (_defaultGlowScale * HitScale));
    }
    // The scale is set outright, not multiplied, so rapid hits restart the pulse without adding
    // up. It applies to the child mesh, on top of the root's _bumperScale, which is why the tween
    // returns to 1 and not to that scale.
    visible->GetTransform().SetLocalScale(Vector3::One() * HitScale);
    ShowMaterials(_materialSet.collisionMaterials);

    _collisionSequence.Kill();
    _collisionSequence = Platform::Tweens::NewSequence();
    _collisionSequence.SetLink(&Object());
    _collisionSequence.Append(
        Platform::Tweens::Scale(visible->GetTransform(), 1.f, HitRecoverSeconds).SetEase(Platform::Ease::Linear));
    // Joined rather than appended, so glow and mesh shrink together and the completion runs when
    // both are done.
    if (glow != nullptr)
        _collisionSequence.Join(Platform::Tweens::Scale(glow->GetTransform(), _defaultGlowScale, HitRecoverSeconds)
                                    .SetEase(Platform::Ease::Linear));
    // Only `this` is captured, so the callback fits the function's own storage and a hit
    // allocates nothing: the sequence dies with the object (its link) and is killed, without
    // completing, when this bumper is destroyed.
    _collisionSequence.OnComplete([this] {
        ShowMaterials(_defaultMaterials);
        if (auto* g = bumperGlowSprite.Get()) g->Object().SetActive(false);
    });
}

void BumperController::SetAsSpecialBumper() {
    if (auto* canvas = Canvas.Get()) canvas->SetActive(true);
    // Replacing the default materials, not just the shown one, makes the special look return after
    // each hit. Call this after Initialize, which hides the canvas and chooses the default
    // materials again.
    _defaultMaterials = specialBumperMaterials;
    ShowMaterials(_defaultMaterials);
    CanWorldCanvasVisible = true;
}

bool BumperController::IsRotating() const { return _rotateTween.IsActive(); }

void BumperController::InitOrUpdateRotateTweener(BumperRotationType type, float speed) {
    Vector3 target;
    switch (type) {
    case BumperRotationType::Clockwise: target = Vector3(0.f, 0.f, -360.f); break;
    case BumperRotationType::CounterClockwise: target = Vector3(0.f, 0.f, 360.f); break;
    case BumperRotationType::Random:
        // Drawn once per call with equal chances; the direction then holds for the whole spin.
        target = Platform::Random::Value() < 0.5f ? Vector3(0.f, 0.f, -360.f) : Vector3(0.f, 0.f, 360.f);
        break;
    default:
        // Any other type stops the spin and turns the bumper upright. A bumper that is not
        // spinning keeps its rotation.
        if (_rotateTween.IsActive()) {
            _rotateTween.Kill();
            GetTransform().SetLocalRotation(Platform::Quaternion::Identity());
        }
        return;
    }
    // A running spin is replaced by one with the new end and speed (from where it stands).
    _rotateTween.Kill();
    // Written as a negated comparison so that NaN is refused too. The old spin has been killed by
    // now, so a bad speed leaves the bumper standing at its current angle.
    if (!(speed > 0.f) || !std::isfinite(speed)) {
        Platform::Log::Error("BumperController: rotation speed must be above 0; no spin");
        return;
    }
    // Being speed based, the third argument is degrees per second and not a duration: from angle
    // 0, a speed of 90 makes a full turn in 360 / 90 = 4 seconds.
    _rotateTween = Platform::Tweens::LocalRotate(GetTransform(), target, speed, Platform::RotateMode::FastBeyond360)
                       .SetEase(Platform::Ease::Linear)
                       .SetLoops(-1, Platform::LoopType::Restart)
                       .SetSpeedBased(true)
                       .SetLink(&Object());
}

float BumperController::GetNumber() { return OperationItem::GetNumber(Operation, Level); }

std::string BumperController::GetOperationString() { return OperationItem::GetOperationString(Operation, Level); }

void BumperController::OnFrame() {
    // Until Initialize has run the countdown stands still as well, because the base OnFrame is
    // skipped.
    if (!IsInitialized) return;
    BumperBase::OnFrame();
    // Read after the base has advanced the timer, so the bar shows this frame's value and reaches
    // 0 when time runs out.
    if (_destructDuration > 0.f && FillBarImage) FillBarImage(DestructionLeftPercentage());
}

void BumperController::OnDestroy() {
    BumperBase::OnDestroy();
    _collisionSequence.Kill();
    // The spin loops without end, so it would not stop by itself.
    _rotateTween.Kill();
}
