/*
 * Builds a template with four bumper forms and a text label, and turns a copy of it into the
 * visual for one operation. Initialize writes the label, maps the configured form to an index,
 * shows that form alone, moves the label under it and paints it. The form's enum value serves
 * directly as the index into the renderer array, so the order in which Template fills that array
 * is part of the contract.
 */
#include "stages/bonus/OperationNumboVisual.h"

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/render/MeshFactory.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {

// Scales all four forms: the prism is 1.8 deep, the box has sides of 1.62 and the triangle prism
// measures 1.8.
constexpr float FormRadius = 0.9f;
constexpr int NgonSides = 6;

} // namespace

// The Ref notices when the template object has been destroyed, and the next call then builds a new
// one.
SceneObject* OperationNumboVisual::Template() {
    static Ref<SceneObject> alive;
    if (SceneObject* t = alive.Get()) return t;
    SceneObject* root = Scene::CreateTemplate("OperationNumboVisual");
    auto* visual = root->AddComponent<OperationNumboVisual>();
    auto material = Material::Create(ShaderKind::Lit, Color::White(), "OperationNumboDefault");
    // The order must match formNames and the values of BumperForms, because Initialize picks the
    // renderer by that number.
    const std::shared_ptr<Mesh> meshes[FormCount] = {
        MeshFactory::Prism(NgonSides, FormRadius, 2.f * FormRadius, Axis::Z),
        MeshFactory::Sphere(FormRadius, 32, 20),
        MeshFactory::Box(Vector3::One() * (1.8f * FormRadius)),
        MeshFactory::TrianglePrism(Vector3::One() * (2.f * FormRadius), Axis::Z),
    };
    const char* formNames[FormCount] = {"Ngon", "Sphere", "Square", "Triangle"};
    for (int i = 0; i < FormCount; ++i) {
        SceneObject* form = Scene::CreateTemplate(formNames[i], root);
        visual->operationBumperVisualMeshRenderers[static_cast<size_t>(i)] =
            Ref<MeshRenderer>(form->AddComponent<MeshRenderer>(meshes[i], material));
    }
    SceneObject* labelObject = Scene::CreateTemplate("OperationText", root);
    auto* label = labelObject->AddComponent<TextLabel3D>();
    // Bold white signs in a dark outline over the coloured form, readable from the map camera.
    label->FontSize = 26.f;
    label->Bold = true;
    label->TextColor = Color::White();
    label->OutlineColor = Color{0.06f, 0.07f, 0.12f, 0.92f};
    label->OutlineWidth = 2.f;
    label->ReferenceDistance = 80.f;
    label->MinScreenSize = 19.f;
    label->MaxScreenSize = 64.f;
    label->MaxWidth = 60.f;
    // In front of the form, on the camera's side.
    label->WorldOffset = {0.f, 0.f, -1.f};
    visual->visualText = Ref<TextLabel3D>(label);
    alive = Ref<SceneObject>(root);
    return root;
}

// "x" with 1500 reads "x1500", while "+" or an empty operation sends the number through the
// abbreviating formatter.
std::string OperationNumboVisual::LabelText(std::string_view operation, int number) {
    std::string text(operation);
    if (!operation.empty() && operation.front() == 'x') {
        // A multiplier is read as it is, never abbreviated.
        text += std::to_string(number);
    } else {
        text += GameManager::Instance != nullptr ? GameManager::Instance->KiloFormatNumber(number, false)
                                                 : GenericUtilities::KiloFormatNumber(static_cast<int32_t>(number));
    }
    return text;
}

// May be called again on the same visual; label, form and material are then chosen anew.
void OperationNumboVisual::Initialize(std::string_view operation, int number,
                                      std::vector<std::shared_ptr<Material>> materials) {
    if (TextLabel3D* label = visualText.Get()) label->SetText(LabelText(operation, number));
    _defaultMaterials = std::move(materials);
    const GameConfigs* configs = GameConfigs::Instance;
    _currentFormType = configs != nullptr ? configs->CurrentBonusLevelBumperForm : BumperForms::Sphere;
    int index = BumperVisualIndex();
    if (index < 0) {
        Log::Error("OperationNumboVisual: the bonus level bumper form " +
                   std::to_string(static_cast<int>(_currentFormType)) + " is not one of the four forms; using Sphere");
        _currentFormType = BumperForms::Sphere;
        index = static_cast<int>(BumperForms::Sphere);
    }
    // All forms go off first, since a copy or an earlier call may have left another one active.
    for (auto& renderer : operationBumperVisualMeshRenderers)
        if (MeshRenderer* r = renderer.Get()) r->Object().SetActive(false);
    VisualMeshRenderer = operationBumperVisualMeshRenderers[static_cast<size_t>(index)];
    if (MeshRenderer* shown = VisualMeshRenderer.Get()) {
        shown->Object().SetActive(true);
        // The label follows the shown form. Left under a form that was switched off, it would be
        // hidden along with it.
        if (TextLabel3D* label = visualText.Get()) label->GetTransform().SetParent(&shown->GetTransform(), true);
        // Only the first material is used. With an empty list or a null first entry the form keeps
        // its present material.
        if (!_defaultMaterials.empty() && _defaultMaterials.front() != nullptr)
            shown->SetSharedMaterial(_defaultMaterials.front());
    }
    IsInitialized = true;
}

// The range check protects the array access in Initialize, which takes -1 as the signal to fall
// back to Sphere.
int OperationNumboVisual::BumperVisualIndex() const {
    const int index = static_cast<int>(_currentFormType);
    return index >= 0 && index < FormCount ? index : -1;
}

// After cloning, the Refs must lead to the clone's own label and renderers, or initialising the
// clone would change the original.
void OperationNumboVisual::OnCloned(const CloneContext& context) {
    context.Remap(visualText);
    for (auto& r : operationBumperVisualMeshRenderers) context.Remap(r);
    context.Remap(VisualMeshRenderer);
}
