#pragma once
// OperationNumboController: an operation object of a bonus map: "+n" adds n to the player's
// number, "xn" multiplies it by n. It shows its sign and number on a bumper form painted
// with the map's addition or multiplication materials.
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "stages/bonus/BonusLevelNumboControllerBase.h"

class OperationNumboController : public Kaltro::Tallix::BonusLevel::BonusLevelNumboControllerBase {
public:
    PLATFORM_CLONEABLE(OperationNumboController)

    enum class OperationType { Addition = 0, Multiplication = 1 };
    using MaterialArray = Kaltro::Tallix::BonusLevel::MaterialArray;

    OperationType currentOperation = OperationType::Addition;
    MaterialArray OperationMaterials;
    MaterialArray AdditionMaterials;
    MaterialArray MultiplyMaterials;

    // Makes an operation object under parent at a world position.
    static OperationNumboController* Create(Platform::SceneObject& parent, const Platform::Vector3& position,
                                            OperationType operation, int number);

    // "+" for Addition, "x" for Multiplication.
    std::string_view OperationInfo() const { return currentOperation == OperationType::Multiplication ? "x" : "+"; }
    const MaterialArray& ChooseOperationMaterial() const {
        return currentOperation == OperationType::Multiplication ? MultiplyMaterials : AdditionMaterials;
    }

protected:
    void OnInitialize(const MaterialArray& additionMaterials, const MaterialArray& multiplicationMaterials,
                      const MaterialArray& bumperBaseMaterials) override;

private:
    Platform::Color _gizmosColor = Platform::Color::Blue();
};
