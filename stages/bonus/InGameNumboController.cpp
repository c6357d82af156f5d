/*
 * Builds a bonus map's number object and keeps its glyph row and its recorded colour in step.
 * Create gives the object its number and two materials before dressing it; initialising paints the
 * row red, and UpdateMaterial repaints it later. Both paths set currentColor and _gizmosColor
 * together, and the late frame draws the debug number in the latter.
 */
#include "stages/bonus/InGameNumboController.h"

#include "core/debug/GizmoUtilities.h"
#include "platform/debug/DebugDraw.h"
#include "platform/scene/SceneObject.h"
#include "stages/bonus/NumboMeshGenerator.h"

using namespace Platform;

namespace Kaltro::Tallix::BonusLevel {

namespace {
const std::shared_ptr<Material>& DefaultRed() {
    // One material is made on first use and shared by every object Create builds, so repainting
    // hands over another pointer rather than editing a colour.
    static const auto m = Material::Create(ShaderKind::Lit, Color{0.9f, 0.18f, 0.16f, 1.f}, "BonusNumboRed");
    return m;
}
const std::shared_ptr<Material>& DefaultGreen() {
    static const auto m = Material::Create(ShaderKind::Lit, Color{0.2f, 0.8f, 0.3f, 1.f}, "BonusNumboGreen");
    return m;
}
} // namespace

InGameNumboController* InGameNumboController::Create(SceneObject& parent, const Vector3& position, int number) {
    SceneObject* object = SceneObject::Create("Numbo_" + std::to_string(number), &parent);
    object->GetTransform().SetPosition(position);
    auto* controller = object->AddComponent<InGameNumboController>();
    controller->number = number;
    controller->redMaterial = DefaultRed();
    controller->greenMaterial = DefaultGreen();
    DressObject(*object, *controller);
    return controller;
}

void InGameNumboController::OnInitialize(const MaterialArray&, const MaterialArray&, const MaterialArray&) {
    if (auto* generator = numboMeshGenerator.Get()) generator->Initialize(redMaterial, number);
    currentColor = NumberColor::Red;
    _gizmosColor = Color::Red();
}

void InGameNumboController::UpdateMaterial(const std::shared_ptr<Material>& material) {
    if (auto* generator = numboMeshGenerator.Get()) generator->SetRowMaterial(material);
    // Materials are compared by pointer, not by colour: a separate copy of the red material gives
    // None and white strokes. Red is tested first, so it wins when both fields hold the same
    // pointer.
    currentColor = material == redMaterial ? NumberColor::Red
                 : material == greenMaterial ? NumberColor::Green
                                             : NumberColor::None;
    _gizmosColor = currentColor == NumberColor::Red ? Color::Red()
                 : currentColor == NumberColor::Green ? Color::Green()
                                                      : Color::White();
}

void InGameNumboController::OnLateFrame() {
    if (!DebugDraw::IsEnabled()) return;
    constexpr float CharacterWidth = 0.3f;
    constexpr float CharacterHeight = 0.5f;
    GizmoUtilities::DrawGizmoNumber(number, GetTransform().Position() + Vector3{0.f, 1.f, 0.f}, CharacterWidth,
                                    CharacterHeight, _gizmosColor);
}

} // namespace Kaltro::Tallix::BonusLevel
