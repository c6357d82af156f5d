/*
 * Builds the object graph by hand and links it through plain pointers, so the given services and
 * configuration must outlive the scene objects that keep their addresses.
 */
#include "tests/support/GameplayTestScene.h"

#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/LevelManager.h"
#include "platform/scene/SceneObject.h"

GameplayTestScene GameplayTestScene::Build(GameplayServices& services, GameConfigs& config) {
    GameplayTestScene scene;
    Platform::SceneObject* root = Platform::SceneObject::Create("Gameplay");
    scene.Levels = root->AddComponent<LevelManager>();
    scene.Controller = root->AddComponent<GameplayController>();
    scene.Controller->levelManager = scene.Levels;
    scene.Controller->services = &services;
    // The manager sits on a second root object and reaches the controller only through the link
    // set below.
    scene.Manager = Platform::SceneObject::Create("GameManager")->AddComponent<GameManager>();
    scene.Manager->gameplayController = scene.Controller;
    scene.Manager->gameConfigs = &config;
    scene.Manager->disableRemoteConfig = true;
    return scene;
}
