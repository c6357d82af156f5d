#include "app/GameScene.h"

#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

using namespace Platform;

void GameScene::Register() { Scene::SetBuilder("Main", [] { Build(); }); }

void GameScene::Build() {
    Renderer::SetSky(Color::FromHex(0x3B6FD4), Color::FromHex(0xA9D8FF));

    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->FieldOfView = 40.f;
    camera->NearClip = 0.3f;
    camera->FarClip = 500.f;
    cameraObject->GetTransform().SetPosition({0.f, 21.f, -80.f});
}
