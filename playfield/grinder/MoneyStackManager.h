#pragma once
// MoneyStackManager: the row of banknote stacks by a grinder: cells along its local x axis,
// centred on it; each ground ball drops a stack into the cell beneath it until the cell is full.
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class MoneyStackController;

class MoneyStackManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MoneyStackManager)

    // Set in the scene (the configuration replaces the marked ones at Initialize).
    const Platform::SceneObject* moneyStackControllerTemplate = nullptr; // with a MoneyStackController
    float totalWidth = 10.f;
    int cellCount = 5;                 // MoneyStackCellCount
    float stackDropStartDistance = 10.f;
    float itemDropSpeed = 5.f;         // MoneyStackItemDropSpeed
    float itemMinTiltAngle = -15.f;    // MoneyStackItemMinTiltAngle ...
    float itemMaxTiltAngle = -15.f;
    float itemMinPanAngle = -15.f;
    float itemMaxPanAngle = 15.f;
    float itemScaleRatio = 1.f;        // MoneyStackItemScaleRatio
    bool IsInitialized = false;

    float CellWidth = 0.f;
    int StackMaxCount = 0;

    void Initialize();
    // Drops a stack into the cell below point (world); nothing when that cell is full.
    // Returns the new stack, or nullptr.
    MoneyStackController* StartMoneyStackDrop(const Platform::Vector3& point);

    // The cell a local x falls in, clamped to 0 .. cellCount - 1.
    int CellIndexForLocalX(float localX) const;
    // Stacks standing in a cell.
    int StackCountInCell(int cell) const;

    Platform::Vector3 GetLocalPoint(float factor) const;
    Platform::Vector3 GetWorldPoint(float factor) const;
    Platform::Vector3 CalculateCellWorldPoint(int cell, float factor) const;

private:
    std::vector<Platform::Ref<MoneyStackController>> _stackList; // [cell * StackMaxCount + height]
    bool IsStackOccupied(int cell, int height) const;
};
