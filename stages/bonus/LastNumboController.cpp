/*
 * Builds the final number object of a bonus map with a disc behind its glyph row, and tracks which
 * of two materials the row wears. Create fills in the number, materials and base renderer that
 * OnInitialize later reads to paint the base from the given material list and the row red.
 * UpdateColor then repaints the row alone, leaving the base as it was.
 */
#include "stages/bonus/LastNumboController.h"

#include "platform/render/MeshFactory.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"
#include "stages/bonus/NumboMeshGenerator.h"

using namespace Platform;

namespace Kaltro::Tallix::BonusLevel {

namespace {
const std::shared_ptr<Material>& DefaultRed() {
    static const auto m = Material::Create(ShaderKind::Lit, Color{0.9f, 0.18f, 0.16f, 1.f}, "BonusFinalRed");
    return m;
}
const std::shared_ptr<Material>& DefaultGreen() {
    static const auto m = Material::Create(ShaderKind::Lit, Color{0.2f, 0.8f, 0.3f, 1.f}, "BonusFinalGreen");
    return m;
}
} // namespace

LastNumboController* LastNumboController::Create(SceneObject& parent, const Vector3& position, int number) {
    SceneObject* object = SceneObject::Create("FinalNumbo_" + std::to_string(number), &parent);
    object->GetTransform().SetPosition(position);
    auto* controller = object->AddComponent<LastNumboController>();
    controller->number = number;
    controller->redMaterial = DefaultRed();
    controller->greenMaterial = DefaultGreen();
    // The base it stands on: a flat disc behind the glyph row (the camera looks along +z).
    SceneObject* base = SceneObject::Create("BumperBase", object);
    base->GetTransform().SetLocalPosition({0.f, 0.f, 0.35f});
    auto* renderer = base->AddComponent<MeshRenderer>(MeshFactory::Cylinder(1.4f, 0.3f, 32, Axis::Z),
                                                      Material::Create(ShaderKind::Lit, Color::Gray(), "BonusFinalBase"));
    // Kept on the component so that OnInitialize can repaint this disc; without the reference the
    // base would stay gray.
    controller->bumperBaseRenderer = Ref<MeshRenderer>(renderer);
    DressObject(*object, *controller);
    return controller;
}

void LastNumboController::OnInitialize(const MaterialArray&, const MaterialArray&, const MaterialArray& bumperBaseMaterials) {
    BumperBaseMaterials = bumperBaseMaterials;
    // Only the first material of the list is used. An empty list, a null first entry or a lost
    // renderer leaves the base in its present material instead of clearing it.
    if (MeshRenderer* base = bumperBaseRenderer.Get(); base != nullptr && !BumperBaseMaterials.empty() &&
                                                       BumperBaseMaterials.front() != nullptr)
        base->SetSharedMaterial(BumperBaseMaterials.front());
    if (auto* generator = numboMeshGenerator.Get()) generator->Initialize(redMaterial, number);
    currentColor = NumberColor::Red;
    _gizmosColor = Color::Red();
}

void LastNumboController::UpdateColor(const std::shared_ptr<Material>& material) {
    if (auto* generator = numboMeshGenerator.Get()) generator->SetRowMaterial(material);
    // Pointer identity decides, with red tested first; a material that matches neither field gives
    // None and a white _gizmosColor.
    currentColor = material == redMaterial ? NumberColor::Red
                 : material == greenMaterial ? NumberColor::Green
                                             : NumberColor::None;
    _gizmosColor = currentColor == NumberColor::Red ? Color::Red()
                 : currentColor == NumberColor::Green ? Color::Green()
                                                      : Color::White();
}

void LastNumboController::OnCloned(const CloneContext& context) {
    BonusLevelNumboControllerBase::OnCloned(context);
    // Points the copy's reference at its own disc; otherwise the copy's OnInitialize would repaint
    // the original's base.
    context.Remap(bumperBaseRenderer);
}

} // namespace Kaltro::Tallix::BonusLevel
