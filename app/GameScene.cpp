#include "app/GameScene.h"

#include <memory>
#include <optional>

#include "app/showcases/ShowcaseScene.h"

#include "core/camera/CameraController.h"
#include "core/config/ConfigCurves.h"
#include "core/config/GameConfigs.h"
#include "core/config/SpecialEditorConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/constants/TagsAndLayers.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/LevelManager.h"
#include "core/session/RealtimeHelper.h"
#include "core/ui/nextmap/NextMapInstaller.h"
#include "core/ui/panels/GameScreens.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/IAPCurrencyManager.h"
#include "core/wallet/MarketingIAPCurrencyServices.h"
#include "economy/boosts/BoostManager.h"
#include "economy/income/PassiveIncomeCalculator.h"
#include "economy/income/PreviousEarningsManager.h"
#include "economy/shop/GameIAPManager.h"
#include "economy/shop/ShopManager.h"
#include "economy/shoppanel/ShopInstaller.h"
#include "economy/upgradepanel/UpgradesInstaller.h"
#include "economy/vaultpanel/VaultInstaller.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "offers/adbreak/AdInformerController.h"
#include "offers/pins/MoneyOffersPinManager.h"
#include "offers/panels/OffersInstaller.h"
#include "offers/popups/PopupOffersController.h"
#include "platform/log/Log.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "playfield/balls/NumboDestructionParticleSystemPool.h"
#include "playfield/balls/NumboManager.h"
#include "playfield/balls/NumboTemplates.h"
#include "playfield/bumpers/BumperController.h"
#include "playfield/board/links/GameBoardServices.h"
#include "playfield/sockets/SlotManager.h"
#include "playfield/storage/StoragePanel.h"
#include "playfield/tutorial/TutorialInstaller.h"
#include "playfield/boardpanel/BoardPanel.h"
#include "playfield/boardpanel/links/GameBoardPanelServices.h"
#include "playfield/bumpers/OperationItem.h"
#include "playfield/magnet/Magnet.h"
#include "playfield/showcase/rope/NumboControllerRopeEdition.h"
#include "playfield/showcase/common/ShowcaseSceneManager.h"
#include "playfield/showcase/common/SlowmoToggler.h"
#include "playfield/sockets/links/GameSlotServices.h"
#include "stages/bonus/BonusLevelStageBuilder.h"
#include "stages/mine/MineFieldBuilder.h"
#include "stages/mine/ui/MineInstaller.h"
#include "stages/wheel/ui/WheelInstaller.h"
#include "stages/wheel/WheelStageBuilder.h"
#include "stages/wheel/WheelSystemManager.h"

using namespace Platform;

namespace {

constexpr float CameraFieldOfView = 64.9f;
constexpr float CameraTiltDegrees = 7.2f;

// The configuration assets, read once per process; the game works on copies of them.
struct Assets {
    std::string DataDirectory = "data";
    std::string RemoteValuesPath;
    bool Loaded = false;
    GameConfigs Game;
    SpecialEditorConfigs Editor;
    KaltroGames::Marketing::MarketingConfigs Marketing;
    std::unique_ptr<KaltroGames::Marketing::MarketingManager> MarketingFacade;
    // The showcase the scene builds instead of the game's maps, and the configuration it tuned
    // (a fresh copy of the asset per build).
    std::optional<ShowcaseScene> Showcase;
    GameConfigs ShowcaseGame;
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
    // The curves the configuration names are files of the same data folder.
    ConfigCurves::SetFolder(a.DataDirectory);
    SpecialEditorConfigs::LoadFromFile(a.Editor, a.DataDirectory + "/SpecialEditorConfigs.json");
    // The game's product kinds (gold, money, bumper, wheel) before the products are read.
    GameIAPManager::RegisterProductTypes();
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

// The playfield is seen in the upper part of the portrait screen, the merge board takes the
// lower part (GameScreens::BoardAreaHeightShare): a wider view, tilted down, puts the map's
// frame between the top edge and the board. The rig moves the camera's position per map and
// stage, never its angles.
void FrameCameraAboveBoard(Camera& camera) {
    camera.FieldOfView = CameraFieldOfView;
    camera.GetTransform().SetLocalRotation(Quaternion::Euler(CameraTiltDegrees, 0.f, 0.f));
}

} // namespace

// A demonstration plays as a player who knows the game: no first-play tutorial over it. Only
// keys the store does not hold yet are set.
static void SeedShowcaseStore() {
    for (std::string_view key : {PlayerPrefKeys::IsTutorialCompleted, PlayerPrefKeys::IsWheelTutorialCompleted})
        if (!SettingsStore::HasKey(key)) SettingsStore::SetInt(key, 1);
}

void GameScene::Register(const std::string& dataDirectory, const std::string& remoteValuesPath,
                         const ShowcaseScene* showcase) {
    A().DataDirectory = dataDirectory;
    A().RemoteValuesPath = remoteValuesPath;
    if (showcase != nullptr)
        A().Showcase = *showcase;
    else
        A().Showcase.reset();
    Scene::SetBuilder("Main", [] { Build(); });
}

std::string GameScene::MapsFolder(const std::string& dataDirectory, const ShowcaseScene* showcase) {
    if (showcase != nullptr) return dataDirectory + "/showcases/" + showcase->Name;
    return dataDirectory + "/maps";
}

void GameScene::Build() {
    LoadAssets();
    SetUpLayers();
    Assets& a = A();
    const ShowcaseScene* showcase = a.Showcase ? &*a.Showcase : nullptr;
    if (showcase != nullptr) {
        SeedShowcaseStore();
        a.ShowcaseGame = a.Game;
        if (showcase->Configure) showcase->Configure(a.ShowcaseGame);
    }
    Renderer::SetSky(Color::FromHex(0x3B6FD4), Color::FromHex(0xA9D8FF));

    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->FarClip = 500.f;
    cameraObject->GetTransform().SetPosition({0.f, 21.f, -80.f});
    FrameCameraAboveBoard(*camera);
    auto* cameraRig = cameraObject->AddComponent<CameraController>();
    // The magnet: its key (M) shows it at the pointer's point on the playfield and hides it.
    Magnet::Create(Ref<CameraController>(cameraRig));

    // The marketing facade lives as long as the scene, like the other long-lived objects.
    a.MarketingFacade.reset();
    a.MarketingFacade = std::make_unique<KaltroGames::Marketing::MarketingManager>(a.Marketing);

    SceneObject* clockObject = SceneObject::Create("RealtimeHelper");
    auto* clock = clockObject->AddComponent<RealtimeHelper>();

    SceneObject* gameplayObject = SceneObject::Create("Gameplay");
    auto* levels = gameplayObject->AddComponent<LevelManager>();
    levels->mapsFolder = MapsFolder(a.DataDirectory, showcase);
    auto* services = gameplayObject->AddComponent<SceneGameplayServices>();
    services->cameraController = cameraRig;
    // The gold wallet's marketing side: "gold_ore" transactions to analytics and gold packs
    // bought through the facade's purchase manager.
    services->iapCurrencyMarketing = &MarketingIAPCurrencyServices::Shared();
    services->previousEarningsManager = gameplayObject->AddComponent<PreviousEarningsManager>();
    // The grinder's money per second, folded into the stored average offline income.
    services->passiveIncomeCalculator = gameplayObject->AddComponent<PassiveIncomeCalculator>();
    // The five timed boosts; a gift box's reward starts one of them.
    services->boostManager = gameplayObject->AddComponent<BoostManager>();
    // The popup offers for the life of the scene: their life-time clock, quiet periods and show
    // queue (the gameplay controller initialises it after the boosts).
    services->popupOffersController = gameplayObject->AddComponent<PopupOffersController>();
    // The interstitial-break reward: announced at an interstitial's prelude (the HUD's ad-break
    // notice) and paid when it was shown; the UI manager listens to it too.
    services->adInformerController = gameplayObject->AddComponent<AdInformerController>();
    // The money offer pins that ripen on bought empty sockets (on when EnabledMoneyOffersPinControllers).
    services->moneyOffersPinManager = gameplayObject->AddComponent<MoneyOffersPinManager>();
    // The wheel stage on its own object (the enable rule may switch it off), built in code.
    services->wheelSystemManager = Kaltro::Tallix::WheelSystem::WheelStageBuilder::Build();
    // The product catalogue and the shop's lists, started after the wheel stage (whose spare
    // board takes bought wheels); the catalogue's lists come from the marketing configuration.
    services->gameIAPManager = gameplayObject->AddComponent<GameIAPManager>();
    services->gameIAPManager->wheelSystemManager = services->wheelSystemManager;
    // The catalogue's lists now (the asset's products are the running configuration's too): the
    // popup offers make one bundle offer per bundle before the catalogue initialises.
    services->gameIAPManager->FillProductListsFromConfigs(a.Marketing);
    services->popupOffersController->gameIAPManager = services->gameIAPManager;
    services->shopManager = gameplayObject->AddComponent<ShopManager>();
    // The mine: its field away from the maps (data/mine/MineField.json) with the mine event.
    services->mineLiveEventManager = MineFieldBuilder::Build(a.DataDirectory).Manager;
    // Every bonus map builds its stage (the drawn path, the player's number, the objects and
    // their rules) while it is built.
    Kaltro::Tallix::BonusLevel::BonusLevelStageBuilder::Install();
    // The playfield: balls in their visual forms, their splash pool and the sockets' bumper.
    // Glyph balls take the rope add-on while EnableNumboRopeCollision is on (off in the shipped
    // configuration; the rope showcase switches it on).
    NumboControllerRopeEdition::Register();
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
    manager->gameConfigs = showcase != nullptr ? &a.ShowcaseGame : &a.Game;
    manager->specialEditorConfigs = &a.Editor;
    manager->gameplayController = Ref<GameplayController>(controller);
    manager->realTimeHelper = Ref<RealtimeHelper>(clock);

    // The screens, with the UI manager that carries the game from the loading screen into play.
    GameScreens::Services screens;
    const Ref<SceneGameplayServices> servicesRef(services);
    screens.GoldManager = [servicesRef] { return servicesRef ? servicesRef->GoldWallet() : nullptr; };
    screens.Upgrades = [servicesRef] { return servicesRef ? servicesRef->Upgrades() : nullptr; };
    screens.PreviousEarnings = services->previousEarningsManager;
    screens.AdInformer = services->adInformerController;
    const GameScreens::Built built = GameScreens::Build(*manager, screens);
    // The next-map task button and popup (before the tutorial, which fades the task button).
    if (built.Gameplay != nullptr)
        NextMapInstaller::Install(*built.Gameplay,
                                  [servicesRef] { return servicesRef ? servicesRef->Achievements() : nullptr; });

    // The merge board takes part in the gameplay services' level queries and map unload; its
    // buttons and cells reach the game's managers through their services.
    GameBoardServices::Bind();
    GameBoardPanelServices::Bind({[servicesRef] { return servicesRef ? servicesRef->Vault() : nullptr; },
                                  [servicesRef] { return servicesRef ? servicesRef->Upgrades() : nullptr; },
                                  services->wheelSystemManager});
    BoardPanel* board = built.Gameplay != nullptr ? built.Gameplay->boardPanel.Get() : nullptr;
    if (board != nullptr) {
        services->boardSlotManager = board->boardSlotManager.Get();
        // The storage popup built with the screens joins the level queries and the map's unload.
        services->storagePanel = dynamic_cast<StoragePanel*>(built.Gameplay->storagePanel.Get());
        const Ref<BoardPanel> boardRef(board);
        services->unloadBoardPanel = [boardRef] {
            if (BoardPanel* panel = boardRef.Get()) panel->UnloadLevel();
        };
        // The upgrades strip beside the grid and the offline-income card (before the tutorial,
        // which fades them).
        UpgradesInstaller::Install(*built.Gameplay);
        VaultInstaller::Install(*built.Gameplay, [servicesRef] { return servicesRef ? servicesRef->Vault() : nullptr; });
        // The shop: its panel, the HUD's shop, quick gold and no-ads buttons, the gold panel.
        ShopInstaller::Install(
            *built.Gameplay, [servicesRef] { return servicesRef ? servicesRef->shopManager : nullptr; },
            [servicesRef]() -> PlayerWallet* {
                IAPCurrencyManager* gold = servicesRef ? servicesRef->GoldWallet() : nullptr;
                return gold != nullptr ? &gold->PlayerIAPCurrencyWallet() : nullptr;
            });
        // The mine event's HUD button, popup and in-stage screen with its board.
        MineInstaller::Install(*built.Gameplay, services->mineLiveEventManager);
        // The wheel stage's HUD and step tutorial.
        WheelInstaller::Install(*built.Gameplay, services->wheelSystemManager);
        // The popup offers' panels and the side panel of boosts.
        OffersInstaller::Install(*built.Gameplay, services->popupOffersController);
        // The first-play tutorial over the gameplay screen; the mystery box waits for its end.
        TutorialInstaller::Install(*built.Gameplay, [servicesRef]() -> SlotManagerBase* {
            return servicesRef ? servicesRef->CurrentSlotManager() : nullptr;
        });
        services->firstPlayTutorialPresent = true;
    } else {
        Log::Error("The gameplay screen has no merge board; pieces cannot be bought or placed");
    }

    if (showcase != nullptr) {
        // Every showcase has the slow-motion toggle; then its own objects.
        SlowmoToggler::CreateToggle(built.Gameplay);
        ShowcaseSceneContext context;
        context.DataDirectory = a.DataDirectory;
        context.GameplayObject = gameplayObject;
        context.Manager = manager;
        context.Controller = controller;
        context.Services = services;
        context.MainCamera = camera;
        context.Gameplay = built.Gameplay;
        if (showcase->Build) showcase->Build(context);
        // R restarts every showcase: one whose builder brought no scene manager gets one that
        // leaves the spouts dropping.
        if (Scene::FindComponent<ShowcaseSceneManager>(true) == nullptr) {
            auto* restart = SceneObject::Create("ShowcaseSceneManager")->AddComponent<ShowcaseSceneManager>();
            restart->stopSpouts = false;
        }
        Log::Info("Showcase \"" + showcase->Name + "\" built");
    }
}

void GameScene::Shutdown() { A().MarketingFacade.reset(); }
