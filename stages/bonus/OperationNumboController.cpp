/*
 * Creates an operation object with its number and sign and, on initialisation, hands the matching
 * material set to its mesh generator, which builds the visual.
 */
#include "stages/bonus/OperationNumboController.h"

#include <string>

#include "platform/scene/SceneObject.h"
#include "stages/bonus/NumboMeshGenerator.h"

using namespace Platform;

OperationNumboController* OperationNumboController::Create(SceneObject& parent, const Vector3& position,
                                                           OperationType operation, int number) {
    SceneObject* object = SceneObject::Create(
        std::string(operation == OperationType::Multiplication ? "Operation_x" : "Operation_+") + std::to_string(number),
        &parent);
    object->GetTransform().SetPosition(position);
    auto* controller = object->AddComponent<OperationNumboController>();
    controller->number = number;
    controller->currentOperation = operation;
    // Number and operation are set beforehand, so they can already be read from the controller
    // during this call.
    DressObject(*object, *controller);
    return controller;
}

void OperationNumboController::OnInitialize(const MaterialArray& additionMaterials,
                                            const MaterialArray& multiplicationMaterials, const MaterialArray&) {
    AdditionMaterials = additionMaterials;
    MultiplyMaterials = multiplicationMaterials;
    // Both material sets must be stored first, because ChooseOperationMaterial returns a reference
    // to one of those fields.
    OperationMaterials = ChooseOperationMaterial();
    _gizmosColor = currentOperation == OperationType::Multiplication ? Color{1.f, 0.f, 1.f, 1.f} : Color::Blue();
    // This overload builds the sign and number on a bumper form instead of a glyph row.
    if (auto* generator = numboMeshGenerator.Get())
        generator->Initialize(OperationMaterials, number, std::string(OperationInfo()));
}
