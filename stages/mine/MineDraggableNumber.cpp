/*
 * Makes the board piece's template and works out its number and label afresh at each request, so a
 * changed Level needs no update here.
 */
#include "stages/mine/MineDraggableNumber.h"

#include "platform/scene/Scene.h"
#include "stages/mine/MineLiveEventManager.h"

Platform::SceneObject* MineDraggableNumber::CreateTemplate(const std::string& name) {
    Platform::SceneObject* root = Platform::Scene::CreateTemplate(name);
    DressTemplate(*root, *root->AddComponent<MineDraggableNumber>());
    return root;
}

float MineDraggableNumber::GetNumber() {
    if (Operation != MathOperationType::Addition) return 0.f;
    return static_cast<float>(MineLiveEventManager::GetAdditionNumberFromLevel(Level));
}

std::string MineDraggableNumber::GetOperationString() { return MineLiveEventManager::GetOperationString(Operation, Level); }
