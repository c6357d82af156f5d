#pragma once
// MineBumperController: a bumper standing in one of the mine's sockets. Its number is the
// mine's addition number of its level (any other operation adds nothing) and its label the
// mine's label ("x1.5", or "+8" when the mine shows its numbers as additions).
#include <string>

#include "playfield/bumpers/BumperController.h"

class MineBumperController : public BumperController {
public:
    PLATFORM_CLONEABLE(MineBumperController)

    // A ready template of the playfield bumper's parts around this kind (not in the live scene),
    // in the mine's own look: the gold addition colours and a light flash on a hit.
    static Platform::SceneObject* CreateTemplate(const std::string& name = "MineBumperController");

    // Addition: MineLiveEventManager::GetAdditionNumberFromLevel(Level); otherwise 0.
    float GetNumber() override;
    // MineLiveEventManager::GetOperationString(Operation, Level).
    std::string GetOperationString() override;
};
