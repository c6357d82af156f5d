#include "app/GameScene.h"

#include <memory>

#include "app/StartupSequence.h"
#include "core/camera/CameraController.h"
#include "core/config/GameConfigs.h"
#include "core/config/SpecialEditorConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/LevelManager.h"
#include "core/session/RealtimeHelper.h"
#include "core/utilities/GenericUtilities.h"
#include "economy/income/PreviousEarningsManager.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/math/Color.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "playfield/balls/NumboDestructionParticleSystemPool.h"
#include "playfield/balls/NumboManager.h"
#include "playfield/balls/NumboTemplates.h"
#include "playfield/bumpers/BumperController.h"
#include "playfield/bumpers/OperationItem.h"
#include "playfield/sockets/links/GameSlotServices.h"
#include "stages/wheel/WheelSystemManager.h"

using namespace Platform;

namespace {

// The configuration assets, read once per process; the game works on copies of them.
struct Assets {
    std::string DataDirectory = "data";
    std::string RemoteValuesPath;
    bool Loaded = false;
    GameConfigs Game;
    SpecialEditorConfigs Editor;
    KaltroGames::Marketing::MarketingConfigs Marketing;
    std::unique_ptr<KaltroGames::Marketing::MarketingManager> MarketingFacade;
};

Assets& A() {
    static Assets assets;
    return assets;
}

void LoadAssets() {
    Assets& a = A();
    if (a.Loaded) return;
    a.Loaded = true;
    GameConfigs::LoadFromFile(a.Game, a.DataDirectory + "/GameConfigs.json");
    SpecialEditorConfigs::LoadFromFile(a.Editor, a.DataDirectory + "/SpecialEditorConfigs.json");
    KaltroGames::Marketing::MarketingConfigs::LoadFromFile(a.Marketing, a.DataDirectory + "/MarketingConfigs.json");
    if (!a.RemoteValuesPath.empty()) a.Marketing.RemoteConfigFilePath = a.RemoteValuesPath;
}

void SetUpLayers() {
    TagsAndLayers::DefineGameLayers();
    // Balls that must not touch other balls meet everything but balls.
    const int balls = TagsAndLayers::NumboControllerLayerIndex();
    const int loose = TagsAndLayers::NonCollidingNumboLayerIndex();
    if (balls >= 0 && loose >= 0) {
        Physics::SetLayerCollision(loose, balls, false);
        Physics::SetLayerCollision(loose, loose, false);
    }
}

// Bumper and operation labels in the game manager's kilo text (with the map's money symbol).
std::string KiloText(int number) {
    if (GameManager::Instance != nullptr) return GameManager::Instance->KiloFormatNumber(number);
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(number));
}

} // namespace

void GameScene::Register(const std::string& dataDirectory, const std::string& remoteValuesPath) {
    A().DataDirectory = dataDirectory;
    A().RemoteValuesPath = remoteValuesPath;
    Scene::SetBuilder("Main", [] { Build(); });
}

void GameScene::Build() {
    LoadAssets();
    SetUpLayers();
    Assets& a = A();
    Renderer::SetSky(Color::FromHex(0x3B6FD4), Color::FromHex(0xA9D8FF));

    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->FieldOfView = 40.f;
    camera->FarClip = 500.f;
    cameraObject->GetTransform().SetPosition({0.f, 21.f, -80.f});
    auto* cameraRig = cameraObject->AddComponent<CameraController>();

    // The marketing facade lives as long as the scene, like the other long-lived objects.
    a.MarketingFacade.reset();
    a.MarketingFacade = std::make_unique<KaltroGames::Marketing::MarketingManager>(a.Marketing);

    SceneObject* clockObject = SceneObject::Create("RealtimeHelper");
    auto* clock = clockObject->AddComponent<RealtimeHelper>();

    SceneObject* gameplayObject = SceneObject::Create("Gameplay");
    auto* levels = gameplayObject->AddComponent<LevelManager>();
    levels->mapsFolder = a.DataDirectory + "/maps";
    auto* services = gameplayObject->AddComponent<SceneGameplayServices>();
    services->cameraController = cameraRig;
    services->previousEarningsManager = gameplayObject->AddComponent<PreviousEarningsManager>();
    services->wheelSystemManager = gameplayObject->AddComponent<Kaltro::Tallix::WheelSystem::WheelSystemManager>();
    // The playfield: balls in their visual forms, their splash pool and the sockets' bumper.
    auto* balls = gameplayObject->AddComponent<NumboManager>();
    balls->numboControllerTemplates = {NumboTemplates::CreateNumboController(), NumboTemplates::CreateNumboBouncyController(),
                                       NumboTemplates::CreateNumboSimpleController()};
    auto* splashes = gameplayObject->AddComponent<NumboDestructionParticleSystemPool>();
    splashes->DestructionParticleSystemTemplate = NumboTemplates::CreateDestructionParticleSystem();
    services->numboManager = balls;
    services->numboSplashPool = splashes;
    services->bumperTemplate = BumperController::CreateTemplate();
    GameSlotServices::Bind();
    OperationItem::SetNumberFormatter(KiloText);
    GameplayController::SetNumberFormatter(KiloText);
    auto* controller = gameplayObject->AddComponent<GameplayController>();
    controller->levelManager = levels;
    controller->services = services;

    SceneObject* managerObject = SceneObject::Create("GameManager");
    auto* manager = managerObject->AddComponent<GameManager>();
    manager->gameConfigs = &a.Game;
    manager->specialEditorConfigs = &a.Editor;
    manager->gameplayController = Ref<GameplayController>(controller);
    manager->realTimeHelper = Ref<RealtimeHelper>(clock);
    managerObject->AddComponent<StartupSequence>();
}

void GameScene::Shutdown() { A().MarketingFacade.reset(); }
