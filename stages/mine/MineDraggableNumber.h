#pragma once
// MineDraggableNumber: a number piece on the mine's board, numbered and labelled like the
// mine's bumpers (MineBumperController), so that a piece and the bumper it becomes agree.
#include <string>

#include "playfield/board/DraggableNumber.h"

class MineDraggableNumber : public DraggableNumber {
public:
    PLATFORM_CLONEABLE(MineDraggableNumber)

    // A ready template of the board piece's parts around this kind (not in the live scene).
    static Platform::SceneObject* CreateTemplate(const std::string& name = "MineDraggableNumber");

    // Addition: MineLiveEventManager::GetAdditionNumberFromLevel(Level); otherwise 0.
    float GetNumber() override;
    // MineLiveEventManager::GetOperationString(Operation, Level).
    std::string GetOperationString() override;
};
