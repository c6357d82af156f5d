/*
 * Carries the gameplay controller's requests to the managers bound in the scene and carries their
 * events back to the controller. InitializeEconomy runs first and builds the upgrades, gold wallet
 * and vault owned here; InitializeMapManagers then starts the scene's managers and fills in their
 * hooks. For a normal map, PrepareNormalLevel puts live pieces on the map's points and binds the
 * managers to them, and OnFrame keeps the spouts in step with the map. UnloadBoardAndStorage lets
 * go of those pieces while the map still exists, and UnloadMapManagers clears what the managers
 * keep per map. The current map is held as a raw pointer beside a life reference, and both are
 * tested before the map is used, so between maps the queries fall back to neutral values.
 */
#include "core/gameplay/SceneGameplayServices.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/camera/CameraController.h"
#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/Level.h"
#include "core/maps/MapSceneBuilder.h"
#include "core/wallet/IAPCurrencyManager.h"
#include "core/wallet/MarketingIAPCurrencyServices.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/boosts/BoostManager.h"
#include "economy/income/PassiveIncomeCalculator.h"
#include "economy/income/PreviousEarningsManager.h"
#include "economy/nextmap/NumboAchievementManager.h"
#include "economy/shop/GameIAPManager.h"
#include "economy/shop/ShopManager.h"
#include "economy/upgrades/NumberLevelUpgrade.h"
#include "economy/upgrades/OfflineIncomeUpgrade.h"
#include "economy/upgrades/RateOfFireUpgrade.h"
#include "economy/upgrades/UpgradesController.h"
#include "economy/vault/AddWheelValueVaultItem.h"
#include "economy/vault/GoldOreDropChanceVaultItem.h"
#include "economy/vault/VaultManager.h"
#include "offers/adbreak/AdInformerController.h"
#include "offers/pins/MoneyOffersPinManager.h"
#include "offers/popups/PermanentStartCountPopupOffer.h"
#include "offers/popups/PopupOffersController.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/maps/LevelManager.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/Analytics/AnalyticsManager.h"
#include "marketing/MarketingManager.h"
#include "platform/ui/Sprites.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "playfield/balls/NumboDestructionParticleSystemPool.h"
#include "playfield/balls/NumboManager.h"
#include "playfield/balls/NumboNumberMaterials.h"
#include "playfield/board/BoardSlotManager.h"
#include "playfield/bumpers/BumperController.h"
#include "playfield/bumpers/BumperMaterialSet.h"
#include "playfield/field/BrickManager.h"
#include "playfield/field/GiftBoxGenerator.h"
#include "playfield/field/ObstacleManager.h"
#include "playfield/field/SafePositionFinder.h"
#include "playfield/field/TNTGenerator.h"
#include "playfield/field/Wormhole.h"
#include "playfield/goldore/GoldOreManager.h"
#include "playfield/mysterybox/MysteryBoxGenerator.h"
#include "playfield/mysterybox/MysteryBoxUI.h"
#include "playfield/plinko/PlinkoController.h"
#include "playfield/grinder/Grinder.h"
#include "playfield/sockets/SlotController.h"
#include "playfield/sockets/SlotManager.h"
#include "playfield/spouts/Faucet.h"
#include "playfield/spouts/FaucetDynamic.h"
#include "playfield/spouts/FaucetDynamicDragController.h"
#include "playfield/storage/StorageSlotDataManager.h"
#include "playfield/storage/StoragePanel.h"
#include "stages/mine/LiveEventManagerBase.h"
#include "stages/wheel/WheelStageBuilder.h"
#include "stages/wheel/WheelSystemManager.h"

using Kaltro::Tallix::WheelSystem::WheelSystemManager;
using Platform::Log;
using Platform::Vector2;
using Platform::Vector3;

namespace {
// Fetched anew at each call instead of being cached at start-up, so a decision follows the
// configuration that is current when it is made.
const GameConfigs& Configs() { return GameConfigs::Current(); }

// Projects the object's world position on the x/height plane by dropping z. A reference that
// resolves to no object gives (0, 21), the same neutral point the camera queries give without a
// manager.
Vector2 PointOf(const Platform::Ref<Platform::SceneObject>& point) {
    if (Platform::SceneObject* o = point.Get()) {
        const Vector3 p = o->GetTransform().Position();
        return {p.x, p.y};
    }
    return {0.f, 21.f};
}

// Keeps the pair's order: entry 0 stays first in the list.
BumperMaterialSet::MaterialList ListOf(const std::array<std::shared_ptr<Platform::Material>, 2>& pair) {
    return {pair[0], pair[1]};
}

// The spout's looping drop clip: one drop per pass, its speed read from "AnimatorSpeed".
std::shared_ptr<Platform::AnimationClip> FaucetDropClip() {
    // Each call makes a new clip, so every animator-driven spout plays one of its own. Length,
    // event time and event name come from Faucet's constants; change them there, or the clip and
    // the component that reacts to it drift apart.
    auto clip = Platform::AnimationClip::Create("FaucetDrop", Faucet::ClipDurationInSecs);
    clip->Loop = true;
    clip->SpeedParameter = Faucet::ANIMATOR_SPEED_HASH;
    clip->AddEvent(Faucet::ClipEventFireInSecs, std::string(Faucet::DropEventName));
    return clip;
}

// Looks at direct children only and returns the first match, or null. The pointer is borrowed from
// the parent, which keeps ownership.
Platform::SceneObject* ChildNamed(const Platform::SceneObject& parent, std::string_view name) {
    for (const auto& child : parent.Children())
        if (child && child->Name() == name) return child.get();
    return nullptr;
}

// Turns the map's grinder side into the component's own enum by name, so neither enum depends on
// the numeric values of the other.
Grinder::Aligment AligmentOf(GrinderSide side) {
    switch (side) {
    case GrinderSide::Top: return Grinder::Aligment::Top;
    case GrinderSide::Right: return Grinder::Aligment::Right;
    case GrinderSide::Left: return Grinder::Aligment::Left;
    // Leaves the switch for the shared return below, so a value outside the enum ends as Bottom
    // too instead of running off the end of the function.
    case GrinderSide::Bottom: break;
    }
    return Grinder::Aligment::Bottom;
}
} // namespace

SceneGameplayServices::SceneGameplayServices() = default;
// A copy shares the scene references but owns nothing yet.
SceneGameplayServices::SceneGameplayServices(const SceneGameplayServices& other)
    : Platform::Component(other), GameplayServices(), cameraController(other.cameraController),
      boostManager(other.boostManager), passiveIncomeCalculator(other.passiveIncomeCalculator),
      previousEarningsManager(other.previousEarningsManager), wheelSystemManager(other.wheelSystemManager),
      mineLiveEventManager(other.mineLiveEventManager), popupOffersController(other.popupOffersController),
      moneyOffersPinManager(other.moneyOffersPinManager), adInformerController(other.adInformerController),
      gameIAPManager(other.gameIAPManager), shopManager(other.shopManager),
      iapCurrencyMarketing(other.iapCurrencyMarketing), numboManager(other.numboManager),
      numboSplashPool(other.numboSplashPool), bumperTemplate(other.bumperTemplate),
      boardSlotManager(other.boardSlotManager), unloadBoardPanel(other.unloadBoardPanel) {}
// Defined here, where the headers of the owned managers are included, because destroying them
// needs their complete types.
SceneGameplayServices::~SceneGameplayServices() = default;

// Keeps a missing manager from filling the log, since a spawn can be asked for at every drop: one
// warning, then silence for the life of this instance.
void SceneGameplayServices::WarnUnbound(const char* what) {
    // A reference, so setting it below writes the member. The ball manager has a flag of its own
    // and any other name shares the second flag; a further kind of manager would need its own flag
    // to be reported separately.
    bool& warned = std::string_view(what) == "ball manager" ? _warnedBall : _warnedSpawn;
    if (warned) return;
    warned = true;
    Log::Warning(std::string("No ") + what + " is bound to the gameplay controller yet; spout drops spawn nothing.");
}

// The reference is stored as a plain Component, and the cast holds because AttachPlayfieldPieces
// is the one place that fills it, with a SlotManager. The result is null between maps and on a map
// that has no sockets or was built without a bumper template, so callers test it.
SlotManager* SceneGameplayServices::CurrentSlotManager() const {
    return static_cast<SlotManager*>(_slotManager.Get());
}

// The order matters: the vault's item types are registered before the upgrades controller is
// built, the achievements take the finished upgrades controller, and the vault takes the address
// of a wallet that the gold manager owns. The controller's address is captured by the upgrade
// handler, so the controller must outlive that subscription.
void SceneGameplayServices::InitializeEconomy(GameplayController& controller) {
    // The vault perks are upgrade kinds too: the upgrades strip lists them.
    RegisterVaultItemTypes();
    _upgrades = std::make_unique<UpgradesController>();
    GameplayController* c = &controller;
    _upgrades->OnItemUpgraded.Subscribe(this, [this, c](UpgradeItemBase* item, int) {
        // Two optionals tell the controller which value changed. A number-level upgrade whose
        // value is now 5 arrives as (5, empty), a rate-of-fire upgrade as (empty, value), and any
        // other kind, such as a vault perk, does not reach the controller at all.
        std::optional<int> numberLevel;
        std::optional<float> rateOfFire;
        if (dynamic_cast<NumberLevelUpgrade*>(item) != nullptr) numberLevel = item->GameValueInt();
        if (dynamic_cast<RateOfFireUpgrade*>(item) != nullptr) rateOfFire = item->GameValueFloat();
        if (numberLevel || rateOfFire) c->UpgradesController_OnItemUpgraded(numberLevel, rateOfFire);
        // The wheel stage's production line keeps in step with the spouts.
        if (wheelSystemManager != nullptr && _wheelLife)
            if (WheelSystemNumboSpawner* spawner = wheelSystemManager->numboSpawner.Get())
                spawner->UpgradesController_OnItemUpgraded();
    });
    // Takes a raw pointer to the upgrades controller, so it has to be made after it.
    _achievements = std::make_unique<NumboAchievementManager>(&controller, _upgrades.get());
    // Without a camera rig the wallet still gets a default camera, so gold works in a scene that
    // has no rig.
    const GameCamera camera = cameraController != nullptr ? cameraController->GetGameCamera() : GameCamera();
    // Gold changes go to analytics as "gold_ore" transactions through the marketing library
    // unless the scene hands its own link over.
    IAPCurrencyMarketing* goldMarketing =
        iapCurrencyMarketing != nullptr ? iapCurrencyMarketing : &MarketingIAPCurrencyServices::Shared();
    _gold = std::make_unique<IAPCurrencyManager>(camera, goldMarketing);
    // The wallet passed here lives inside _gold, which therefore has to exist first. The game
    // manager receives the same address below, and OnDestroy takes it back.
    _vault = std::make_unique<VaultManager>(&_gold->PlayerIAPCurrencyWallet());
    // The game manager pays gold-priced upgrades from the gold wallet.
    if (GameManager* manager = GameManager::Instance) manager->GoldWallet = &_gold->PlayerIAPCurrencyWallet();
}

// Runs once after InitializeEconomy, in the order the interface promises. Some steps feed later
// ones: the splash pool goes to the ball manager, the safe-position finder to the gift boxes, TNT
// and money pins, and the purchase manager to the shop. A manager the scene does not bind is
// skipped, except those made on this object when missing.
void SceneGameplayServices::InitializeMapManagers(GameplayController& controller) {
    GameplayController* c = &controller;
    if (cameraController != nullptr) cameraController->Initialize();
    if (numboSplashPool != nullptr) numboSplashPool->Initialize();
    // The ball manager drops its money listeners at every map unload; each normal map's
    // preparation listens again (PrepareNormalLevel).
    _controller = c;
    // The pool was initialised just above, so the ball manager never receives a bound pool that
    // has not been started.
    if (numboManager != nullptr) numboManager->Initialize(numboSplashPool);
    InitializeGoldOreAndMysteryBox(*c);
    InitializeFieldGenerators(*c);
    if (boostManager != nullptr) boostManager->Initialize(c);
    if (popupOffersController != nullptr) popupOffersController->Initialize(c);
    // Measuring starts here, before any map is prepared; SetFieldGeneratorsActive switches it off
    // and on later.
    if (passiveIncomeCalculator != nullptr) {
        passiveIncomeCalculator->Initialize(c);
        passiveIncomeCalculator->SetActiveState(true);
    }
    if (previousEarningsManager != nullptr) {
        previousEarningsManager->Initialize();
        // There is no unsubscribe before this, unlike the gift-box listener, so the method counts
        // on running once per instance. OnDestroy removes the listener.
        previousEarningsManager->OnMoneyAdd.Subscribe(this, [c](int money) { c->PreviousEarningsManager_OnMoneyAdd(money); });
    }
    if (wheelSystemManager != nullptr) {
        // The manager is a raw pointer and its object can go before this one. This reference tells
        // whether it is still there; the upgrade handler and OnDestroy ask it before they touch
        // the manager. Until it is set, upgrades do not reach the wheel's production line.
        _wheelLife = Platform::Ref<Platform::Component>(wheelSystemManager);
        wheelSystemManager->OnWheelSystemEnabled.Subscribe(this, [this, c] {
            // The refund is computed and the number level reset before the controller is told, so
            // when its handler runs the upgrade is already back at its start. Without an upgrades
            // controller the refund is 0.
            const int refund = _upgrades ? _upgrades->CalculateRefundAndResetUpgrade<NumberLevelUpgrade>() : 0;
            c->WheelSystemManager_OnWheelSystemEnabled(refund);
        });
        // The wheel stage's links to the offers, the vault, the boosts and the map's frame.
        wheelSystemManager->permanentStartCountEarned = [this] { return PermanentStartCount(); };
        // Looks the vault item up at each call, so a perk bought later counts at once. With no
        // vault or no such item the factor is 0.
        wheelSystemManager->addWheelChanceFactor = [this] {
            if (_vault)
                if (auto* item = _vault->GetVaultItem<AddWheelValueVaultItem>()) return item->GameValueFloat();
            return 0.f;
        };
        wheelSystemManager->stagePositionForLevel = [](const Level& level) {
            return Kaltro::Tallix::WheelSystem::WheelStageBuilder::StagePositionForLevel(level);
        };
        // The production line draws on the same sources as the map's spouts: the permanent start
        // count, the rate of fire and the start-count boost flag. They are functions rather than
        // copied values, so a later change is seen at the next call.
        if (WheelSystemNumboSpawner* spawner = wheelSystemManager->numboSpawner.Get()) {
            spawner->isStartCountBoostActive = [c] { return c->IsStartCountBoostActive; };
            spawner->permanentStartCountEarned = [this] { return PermanentStartCount(); };
            spawner->spawnRateSource = [this] { return RateOfFireValue(); };
            spawner->materialForNumber = [](int number) {
                // Looked up inside the function because the game manager may be absent when a
                // material is asked for; the number itself is passed along in either case.
                const GameManager* game = GameManager::Instance;
                return NumboNumberMaterials::Resolve(game != nullptr ? game->GetMaterialForNumber(number) : std::string(),
                                                     number);
            };
        }
        // Comes after the hooks are filled, so they are already in place if initialisation asks
        // for one of them.
        wheelSystemManager->Initialize();
    }
    if (mineLiveEventManager != nullptr) {
        mineLiveEventManager->Initialize(c);
        mineLiveEventManager->SetActiveState(true);
    }
    // With the switch off the pins stay uninitialised although the scene binds them. That is why
    // unloading and activation ask IsInitialized() and not just for null.
    if (moneyOffersPinManager != nullptr && Configs().EnabledMoneyOffersPinControllers) {
        moneyOffersPinManager->Initialize(c, safePositionFinder);
        moneyOffersPinManager->SetActiveState(true);
    }
    if (adInformerController != nullptr) adInformerController->Initialize();
    if (gameIAPManager != nullptr) gameIAPManager->Initialize(c);
    // Follows the purchase manager's own initialisation because the shop is handed that manager,
    // or null when the scene has none.
    if (shopManager != nullptr) shopManager->Initialize(gameIAPManager);
}

// The controller answers with an optional, which is empty when it holds no such upgrade. A missing
// controller and a missing upgrade therefore end the same way: an error in the log and the neutral
// rate of 1. The wheel's production line reads its rate here too.
float SceneGameplayServices::RateOfFireValue() {
    if (_upgrades)
        if (auto v = _upgrades->GetUpgradeItemGameValueFloat<RateOfFireUpgrade>()) return *v;
    Log::Error("No RateOfFireUpgrade: the rate of fire stays 1.");
    return 1.f;
}

// Same fallback as the rate of fire. The value 1 keeps balls at the lowest start number instead of
// 0.
int SceneGameplayServices::NumberLevelValue() {
    if (_upgrades)
        if (auto v = _upgrades->GetUpgradeItemGameValueInt<NumberLevelUpgrade>()) return *v;
    Log::Error("No NumberLevelUpgrade: balls start at 1.");
    return 1;
}

// Stays silent when the vault or the item is missing, unlike the two getters above: 0 extra
// percent simply leaves the base chance as it is.
float SceneGameplayServices::GoldOreDropChanceExtra() {
    if (_vault)
        if (auto* item = _vault->GetVaultItem<GoldOreDropChanceVaultItem>()) return item->GameValueFloat();
    return 0.f;
}

bool SceneGameplayServices::IsWheelSystemEnabled() {
    return wheelSystemManager != nullptr && wheelSystemManager->IsWheelSystemEnabled();
}

// A missing wheel manager and a manager without a spawner both count as 0.
int SceneGameplayServices::WheelTotalCreateValue() {
    if (wheelSystemManager == nullptr) return 0;
    const WheelSystemNumboSpawner* spawner = wheelSystemManager->numboSpawner.Get();
    return spawner != nullptr ? spawner->TotalNumboCreateValue() : 0;
}

// Prefers the live offer's total, which is the figure kept up to date during play, and falls back
// to the stored one. The wheel manager and its spawner get their permanent start count here as
// well, so spouts and wheel agree.
int SceneGameplayServices::PermanentStartCount() {
    if (popupOffersController != nullptr)
        if (auto* offer = popupOffersController->GetPopupOffer<PermanentStartCountPopupOffer>())
            return offer->TotalPermanentStartCountEarned;
    // Before the offers exist: the stored total itself.
    return PermanentStartCountPopupOffer::PermanentStartCountOfferData();
}

void SceneGameplayServices::InitializeGoldOreAndMysteryBox(GameplayController& controller) {
    // Gold ore: nuggets made in code; like the ball manager it drops its gold listeners at
    // every map unload, and each normal map's preparation listens again.
    if (goldOreManager == nullptr) {
        // Added to this component's own object, and so goes with it. The template is set only in
        // this branch: a manager bound in the scene keeps the template it came with.
        goldOreManager = Object().AddComponent<GoldOreManager>();
        goldOreManager->goldOreTemplate = GoldOreController::CreateTemplate();
    }
    // Set on a scene-bound manager as well as on one made here, and before Initialize.
    goldOreManager->playCollectHaptic = [] { GameManager::DoHaptic(Platform::HapticPreset::LightImpact, true); };
    goldOreManager->Initialize();
    // The mystery box on the main merge board.
    if (mysteryBoxGenerator == nullptr) {
        // As with the gold ore, textures and UI template are given only to a generator made here;
        // the hooks further down are set on either kind.
        mysteryBoxGenerator = Object().AddComponent<MysteryBoxGenerator>();
        mysteryBoxGenerator->mysteryBoxUITemplate = MysteryBoxUI::CreateTemplate();
        mysteryBoxGenerator->MysteryBoxTexture = Platform::Sprites::RoundedRect(28.f);
        mysteryBoxGenerator->DefaultTexture = Platform::Sprites::RoundedRect(28.f);
    }
    MysteryBoxGenerator* box = mysteryBoxGenerator;
    box->boardSlotManager = boardSlotManager;
    GameplayController* c = &controller;
    // Gives the box the highest level over sockets, board and storage together, taken when the box
    // asks, so it follows pieces merged in the meantime.
    box->highestItemLevelForOperation = [this](MathOperationType operation) {
        return HighestItemLevelForOperation(operation);
    };
    // Asked for the current state each time. An open popup offer or a bonus map holds the
    // countdown back. Otherwise a scene without the tutorial may count at once, and one with it
    // needs the stored flag to be 1; a flag that was never stored reads as 0 and holds the box
    // back.
    box->canCountDown = [this, c] {
        if (popupOffersController != nullptr && popupOffersController->IsPopupOfferActive) return false;
        if (c->levelManager != nullptr && c->levelManager->IsBonusLevel()) return false;
        // Nothing comes before the first-play tutorial is over (it turns the box off while it
        // runs; this holds the box back in the frame before it starts, too).
        return !firstPlayTutorialPresent ||
               Platform::SettingsStore::GetInt(PlayerPrefKeys::IsTutorialCompleted, 0) == 1;
    };
    box->showRewarded = [](std::string_view origin, std::function<void(bool)> completion) {
        namespace Ads = KaltroGames::Marketing::Ads;
        Ads::AdsManager* ads = KaltroGames::Marketing::MarketingManager::Ads();
        // The completion is still called, with false, when there is no ads manager; otherwise the
        // box would wait for an answer that never comes.
        if (ads == nullptr) {
            if (completion) completion(false);
            return;
        }
        ads->ShowRewarded(Ads::RewardedAdCategory::Gatcha, Ads::RewardedAdSource::NormalLevel, origin,
                          std::move(completion));
    };
    box->buttonTapped = [](std::string_view origin) {
        // A missing analytics manager just means the tap goes unreported; the button works the
        // same.
        if (auto* analytics = KaltroGames::Marketing::MarketingManager::Analytics()) analytics->ButtonTapped(origin);
    };
    // Last, once the board and the four hooks are set.
    box->Initialize();
}

// The safe-position finder, then the gift boxes (their reward through the controller), then
// TNT; each made on this object when the scene has none.
void SceneGameplayServices::InitializeFieldGenerators(GameplayController& controller) {
    // Made and initialised first because the gift boxes and TNT below, and the money pins later,
    // are all handed this finder.
    if (safePositionFinder == nullptr) safePositionFinder = Object().AddComponent<SafePositionFinder>();
    safePositionFinder->Initialize();
    if (giftBoxGenerator == nullptr) giftBoxGenerator = Object().AddComponent<GiftBoxGenerator>();
    giftBoxGenerator->Initialize(safePositionFinder);
    giftBoxGenerator->SetActiveState(true);
    GameplayController* c = &controller;
    // Removing the listener before adding it leaves exactly one if this runs again; two would give
    // the reward twice for one box.
    giftBoxGenerator->OnGiveReward.Unsubscribe(this);
    giftBoxGenerator->OnGiveReward.Subscribe(this, [c] { c->GiftBoxGenerator_OnGiveReward(); });
    if (tntGenerator == nullptr) tntGenerator = Object().AddComponent<TNTGenerator>();
    // TNT is not activated here, unlike the gift boxes: PrepareNormalLevel switches it on once it
    // has a map's sockets.
    tntGenerator->Initialize(safePositionFinder);
}

// Null stands for no sockets. The ball, gold-ore, TNT and wheel managers are not touched here, so
// a bonus map does not rebind them.
void SceneGameplayServices::PrepareBonusLevel(bool giftBoxActive) {
    if (giftBoxGenerator != nullptr) giftBoxGenerator->Prepare(nullptr, giftBoxActive);
    if (previousEarningsManager != nullptr) previousEarningsManager->SetActiveState(false);
}

void SceneGameplayServices::PrepareNormalLevel(Level& level, int linearLevelIndex) {
    // Must come first: it fixes which socket manager CurrentSlotManager returns, and the gift
    // boxes, TNT, money pins and safe zone below all use that one.
    AttachPlayfieldPieces(level, linearLevelIndex);
    if (numboManager != nullptr) {
        // The listener is renewed after this call, because the ball manager drops its money
        // listeners when a map is unloaded. The controller pointer is known from
        // InitializeMapManagers on; before that no listener is added.
        numboManager->Prepare(level.RectBoundary());
        // Once per map: a map prepared again without an unload (a retry) keeps one listener.
        numboManager->AddMoney.Unsubscribe(this);
        if (GameplayController* c = _controller)
            numboManager->AddMoney.Subscribe(this, [c](float money, Vector3 position, Vector2 direction) {
                c->NumboManager_AddMoney(money, position, direction);
            });
    }
    if (goldOreManager != nullptr) {
        // Gets the same rectangle as the ball manager, so nuggets and balls share one boundary.
        goldOreManager->Prepare(level.RectBoundary());
        // Once per prepared map, as for the balls' money above.
        goldOreManager->AddGoldOre.Unsubscribe(this);
        if (GameplayController* c = _controller)
            goldOreManager->AddGoldOre.Subscribe(
                this, [c](int value, Vector3 position) { c->GoldOreManager_AddGoldOre(value, position); });
    }
    // Gift boxes and TNT on this map's sockets; free points come from its safe rectangle.
    SlotManager* sockets = CurrentSlotManager();
    // The sockets may be null here on a normal map that has none; the map's own flag decides
    // whether gift boxes appear.
    if (giftBoxGenerator != nullptr) giftBoxGenerator->Prepare(sockets, level.GiftBoxActiveOnLevel);
    if (tntGenerator != nullptr) {
        // Prepared before it is activated, so TNT never becomes active while still tied to the
        // previous map's sockets.
        tntGenerator->Prepare(sockets);
        tntGenerator->SetActiveState(true);
    }
    // The money offer pins stand on this map's sockets (a bonus map keeps the last binding).
    if (moneyOffersPinManager != nullptr) moneyOffersPinManager->Prepare(sockets);
    if (safePositionFinder != nullptr) {
        // The rectangle starts at a corner while the finder wants centre and size. A zone at x -4,
        // y 2 with width 8 and height 10 becomes centre (0, 7) and size (8, 10). When there is a
        // socket manager its own zone is used, so both search the same area; z is dropped either
        // way.
        const Platform::Rect safe = level.SafeZone();
        const Vector3 center = sockets != nullptr ? sockets->safeZoneCenter
                                                  : Vector3(safe.x + safe.width * 0.5f, safe.y + safe.height * 0.5f, 0.f);
        const Vector3 size = sockets != nullptr ? sockets->safeZoneSize : Vector3(safe.width, safe.height, 0.f);
        safePositionFinder->UpdateSafeZone({center.x, center.y}, {size.x, size.y});
    }
    // Runs after the pieces are attached, so the wheel stage meets a finished map.
    if (wheelSystemManager != nullptr) wheelSystemManager->LevelLoaded(&level);
    const GameConfigs& c = Configs();
    if (previousEarningsManager != nullptr)
        previousEarningsManager->SetActiveState(linearLevelIndex > 0 && c.PreviousLevelEarningsAmount > 0 &&
                                                c.PreviousLevelEarningsTimeInterval > 0.f);
    // Takes the map's index; the matching reset of the saved progress is in UnloadMapManagers.
    if (_achievements) _achievements->Prepare(linearLevelIndex);
}

// Turns the map's plain points into working components: spouts, grinders, plinko rows, wormholes,
// obstacles, sockets and bricks, and last the sockets' initialisation. Bricks need the socket
// controllers to exist but not yet be initialised, which is why the sockets are handled in two
// steps. A point whose scene object is missing is skipped where the object is looked up.
void SceneGameplayServices::AttachPlayfieldPieces(Level& level, int linearLevelIndex) {
    _level = &level;
    // The raw pointer alone cannot tell that the map was destroyed; this reference can. Code that
    // uses _level tests both.
    _levelLife = Platform::Ref<Platform::Component>(&level);
    _faucets.clear();
    // A named empty list, so that the reference below has a living object to refer to when the map
    // carries no data.
    const std::vector<std::shared_ptr<Platform::Material>> noMaterials;
    const auto& faucetMaterials = level.Data ? level.Data->FaucetMaterials : noMaterials;
    // Spouts: the outlet looks along the drop direction; each drop goes back to the map. A
    // spout with a pipe is a pipe spout (timer-driven, at the whole rate of fire), the others
    // animator-driven.
    Level* map = &level;
    // Captured by the pipe spouts' rate function beside the raw pointer, so a call made after the
    // map is gone gives 1 instead of reading a destroyed map.
    const Platform::Ref<Platform::Component> mapLife(&level);
    for (const SpoutPoint& s : level.Spouts()) {
        Platform::SceneObject* spout = level.SpoutObject(s.Index);
        // A spout without an object gets no entry, so a position in _faucets is not the same as
        // the spout's Index. Use SpoutObject(Index) to find one particular spout.
        if (spout == nullptr) continue;
        FaucetBase* base = nullptr;
        if (!s.Pipe.empty()) {
            // The pipe's points in the spout's own space, from the tip (the spout's place).
            std::vector<Vector3> points{Vector3::Zero()};
            // Subtracting the spout's position gives local points. With the spout at (3, 10), a
            // pipe point at (5, 14) becomes (2, 4, 0), after the zero point that stands for the
            // tip.
            for (const Vector2& p : s.Pipe) points.emplace_back(p.x - s.Position.x, p.y - s.Position.y, 0.f);
            FaucetDynamic* pipeSpout = FaucetDynamic::AddTo(*spout, std::move(points));
            pipeSpout->RateOfFireProvider = [map, mapLife] {
                // The map's speed is multiplied by its number of spouts, since a pipe spout runs
                // at the whole rate. At speed 0.5 on a map with 4 spouts it works at 2.
                return mapLife ? map->FaucetAnimatorSpeed() * static_cast<float>(map->Spouts().size()) : 1.f;
            };
            // The dragged tip stays inside the field, clear of its edges.
            if (auto* drag = spout->GetComponentInChildren<FaucetDynamicDragController>()) {
                const Platform::Rect field = level.RectBoundary();
                // The margin is 2 units but at most a quarter of either side, so at least half of
                // each side stays free for dragging. A field of 12 by 20 gets margin 2 and an area
                // of 8 by 16; one of 4 by 20 gets margin 1 and an area of 2 by 18.
                const float margin = std::min({2.f, field.width * 0.25f, field.height * 0.25f});
                drag->dragArea = Platform::Rect(field.x + margin, field.y + margin, field.width - 2.f * margin,
                                                field.height - 2.f * margin);
                drag->limitToDragArea = true;
            }
            // A copy, because the tip's entry is appended below and the map's own list must keep
            // its length. Only a list of exactly one is extended, so front() is never called on an
            // empty list.
            std::vector<std::shared_ptr<Platform::Material>> materials = faucetMaterials;
            if (materials.size() == 1) materials.push_back(materials.front()); // the tip in the pipe's colour
            pipeSpout->Initialize(materials);
            base = pipeSpout;
        } else {
            // May be null. The rotation is then skipped and the spawn point below refers to
            // nothing, but the spout is still set up.
            Platform::SceneObject* outlet = ChildNamed(*spout, "Outlet");
            // The drop direction lies in the xy plane, so an up vector along -z is always at a
            // right angle to it and the rotation is well defined whichever way the spout points.
            if (outlet != nullptr)
                outlet->GetTransform().SetLocalRotation(
                    Platform::Quaternion::LookRotation({s.Direction.x, s.Direction.y, 0.f}, {0.f, 0.f, -1.f}));
            // The player and its clip exist before the faucet that drives them, and both
            // references are filled in before Initialize.
            auto* player = spout->AddComponent<Platform::ClipPlayer>();
            player->AddClip(FaucetDropClip());
            auto* faucet = spout->AddComponent<Faucet>();
            faucet->spawnPoint = Platform::Ref<Platform::SceneObject>(outlet);
            faucet->animator = Platform::Ref<Platform::ClipPlayer>(player);
            faucet->Initialize(faucetMaterials);
            // Sets the speed for the first pass; afterwards OnFrame updates it when the map's
            // speed changes.
            faucet->SetAnimatorSpeed(level.FaucetAnimatorSpeed());
            base = faucet;
        }
        // Copied to a local so the handler below keeps the map's own Index by value, independent
        // of the loop.
        const int index = s.Index;
        // Drops are reported to the map rather than to the controller, which listens to the map.
        // The handler holds the map's raw pointer, and UnloadBoardAndStorage removes it before the
        // map goes.
        base->OnDropped.Subscribe(this, [map, index](FaucetBase*) { map->RaiseDrop(index); });
        // Applied straight away, so a spout made while the map is paused does not drop before the
        // next OnFrame corrects it.
        base->SetPausedState(level.AreFaucetsPaused());
        _faucets.emplace_back(base);
    }
    // Grinders on their edges.
    for (const GrinderPoint& g : level.Grinders()) {
        Platform::SceneObject* object = level.GrinderObject(g.Index);
        if (object == nullptr) continue;
        // The map gives width and height only; the depth is fixed at 3.
        Grinder* grinder = Grinder::AddTo(*object, AligmentOf(g.Side), {g.Size.x, g.Size.y, 3.f});
        // A ball is ground when it collides with the grinder, so its box is solid.
        if (auto* box = object->GetComponent<Platform::Collider>()) box->SetIsTrigger(false);
        grinder->Initialize();
    }
    // Plinko rows: their slots in the map's slot colours and the sticks between them; the
    // labels follow the map's plinko text factor (the money boost's multiplier while it runs).
    _plinkoRows.clear();
    // Plays the same part as the empty material list above, for a map without data.
    const std::vector<Platform::Color> noColors;
    for (const PlinkoRowPoint& p : level.PlinkoRows()) {
        Platform::SceneObject* object = level.PlinkoRowObject(p.Index);
        if (object == nullptr) continue;
        PlinkoController* row = PlinkoController::AddTo(*object, p);
        row->Initialize(level.Data ? level.Data->PlinkoSlotColors : noColors,
                        level.Data ? level.Data->PlinkoStickMaterial : nullptr);
        // The event below reports later changes only, so a row needs the factor that is already in
        // force when it is made.
        row->SetTextMultiplier(level.PlinkosTextMultiplier());
        _plinkoRows.emplace_back(row);
    }
    if (!_plinkoRows.empty())
        level.PlinkosTextMultiplierChanged.Subscribe(this, [rows = _plinkoRows](float factor) {
            // The handler works on its own copy of the row references, so clearing _plinkoRows
            // does not disturb it. A row that has been destroyed resolves to null and is passed
            // over.
            for (const auto& ref : rows)
                if (auto* row = static_cast<PlinkoController*>(ref.Get())) row->SetTextMultiplier(factor);
        });
    // Wormholes (no saved state, no unload: they go with the map), then the obstacles with
    // their stored points when the game restarts on this map; both before the bricks.
    for (Wormhole* hole : Wormhole::AddTo(level.Object(), level.Wormholes())) hole->Initialize();
    // Cleared before the test, so a map without obstacles does not keep the manager of the map
    // before it. The socket and brick references are cleared first for the same reason.
    _obstacleManager.Reset();
    if (!level.Obstacles().empty()) {
        ObstacleManager* obstacles = ObstacleManager::AddTo(level.Object(), level.Obstacles());
        // The ID the stored state belongs to: the one in the map's data, or the map's unique ID
        // when it has no data. Bricks and sockets choose theirs the same way, and the three must
        // stay in agreement.
        obstacles->Initialize(level.Data ? level.Data->ID : level.LevelUniqueID);
        _obstacleManager = Platform::Ref<Platform::Component>(obstacles);
    }
    // The sockets under the map's socket manager, made now so that bricks can cover them.
    _slotManager.Reset();
    // Stays null without a bumper template or without sockets. Bricks then cover nothing, and the
    // method ends before the socket initialisation with no current socket manager.
    SlotManager* manager = nullptr;
    if (bumperTemplate != nullptr && !level.Sockets().empty()) {
        manager = level.Object().AddComponent<SlotManager>();
        // The list is filled here but the manager is not started yet; the bricks receive this list
        // below to hide the sockets they stand on.
        for (const SocketPoint& s : level.Sockets()) {
            if (Platform::SceneObject* place = level.SocketObject(s.Index))
                manager->slotControllers.push_back(SlotController::AddTo(*place, bumperTemplate));
        }
    }
    // Bricks, with their stored health when the game restarts on this map; a standing brick
    // keeps the socket beneath it hidden, so they come before the sockets' initialisation.
    _brickManager.Reset();
    if (!level.Bricks().empty()) {
        const std::vector<SlotControllerBase*> noSockets;
        BrickManager* bricks = BrickManager::AddTo(level.Object(), level.Bricks(),
                                                   manager != nullptr ? manager->slotControllers : noSockets);
        bricks->Initialize(level.Data ? level.Data->ID : level.LevelUniqueID);
        _brickManager = Platform::Ref<Platform::Component>(bricks);
    }
    // The sockets initialised with the map's bumper materials.
    if (manager == nullptr) return;
    const Platform::Rect safe = level.SafeZone();
    // Corner and size become centre and size, set before Initialize. PrepareNormalLevel passes the
    // x and y parts of these two fields to the safe-position finder; the depth of 1 is not used
    // there.
    manager->safeZoneCenter = {safe.x + safe.width * 0.5f, safe.y + safe.height * 0.5f, 0.f};
    manager->safeZoneSize = {safe.width, safe.height, 1.f};
    // The lists go by position: addition, multiplication, subtraction, division, collision. They
    // share one type, so the compiler will not notice two being swapped. Subtraction and division
    // come from materials common to all maps, the others from this map's copies.
    const BumperMaterialSet materials(ListOf(level.AdditionCopies()), ListOf(level.MultiplicationCopies()),
                                      ListOf(LevelBase::SubstractionMaterials()), ListOf(LevelBase::DivisionMaterials()),
                                      ListOf(level.CollisionCopies()));
    manager->Initialize(level.Data ? level.Data->ID : level.LevelUniqueID, materials);
    // Stored after Initialize, so CurrentSlotManager does not hand out a manager that is still
    // being set up.
    _slotManager = Platform::Ref<Platform::Component>(manager);
}

// Compares the spouts with the map once a frame instead of listening for changes. Without a live
// map there is nothing to follow.
void SceneGameplayServices::OnFrame() {
    if (_level == nullptr || !_levelLife) return;
    const bool paused = _level->AreFaucetsPaused();
    const float speed = _level->FaucetAnimatorSpeed();
    for (auto& ref : _faucets) {
        auto* base = static_cast<FaucetBase*>(ref.Get());
        if (base == nullptr) continue;
        // Called only when the state differs, so the spout's pause handling runs once per change
        // and not once per frame.
        if (base->IsPaused != paused) base->SetPausedState(paused);
        if (auto* faucet = dynamic_cast<Faucet*>(base)) {
            // The speed is stored unchanged in SetAnimatorSpeed's argument, so an exact comparison
            // of the floats is enough to skip needless calls.
            if (faucet->AnimatorSpeed != speed) faucet->SetAnimatorSpeed(speed);
        } else if (auto* timed = dynamic_cast<FaucetAnimated*>(base)) {
            // Runs each frame without a comparison, because a timer-driven spout takes its rate
            // from a provider function and keeps no speed here to compare with.
            timed->UpgradesController_OnItemUpgraded(); // the rate of fire as it is now
        }
    }
}

// Must run while the map still exists: the socket, obstacle and brick managers sit on the map's
// object, and each is told to unload before its reference is dropped. Afterwards the current-map
// queries give their neutral answers.
void SceneGameplayServices::UnloadBoardAndStorage() {
    // When the scene supplies this hook it replaces the direct call on the board, so the board is
    // unloaded by one route or the other, not by both.
    if (unloadBoardPanel)
        unloadBoardPanel();
    else if (boardSlotManager != nullptr && boardSlotManager->IsInitialized)
        boardSlotManager->UnloadLevel();
    // The storage's pieces go unsaved and the popup closes (the board's grid goes home).
    if (StoragePanel* storage = storagePanel.Get()) storage->UnloadLevel();
    if (SlotManager* manager = CurrentSlotManager()) manager->UnloadLevel();
    _slotManager.Reset();
    if (auto* obstacles = static_cast<ObstacleManager*>(_obstacleManager.Get())) obstacles->UnloadLevel();
    _obstacleManager.Reset();
    if (auto* bricks = static_cast<BrickManager*>(_brickManager.Get())) bricks->UnloadLevel();
    _brickManager.Reset();
    // Needs the map, so it comes before _level is cleared at the end. If the map has already gone,
    // its event has gone with it.
    if (_level != nullptr && _levelLife) _level->PlinkosTextMultiplierChanged.Unsubscribe(this);
    _plinkoRows.clear();
    for (auto& ref : _faucets)
        if (auto* faucet = static_cast<FaucetBase*>(ref.Get())) faucet->OnDropped.Unsubscribe(this);
    // Dropped after the listeners are removed, since the references are needed to reach the
    // spouts.
    _faucets.clear();
    _level = nullptr;
    _levelLife.Reset();
}

// Starts from -1, meaning no bumper, and raises it with each place that is ready. With no sockets,
// a board at 3 and a storage at 5 the answer is 5 when the storage panel is enabled and 3 when it
// is not.
int SceneGameplayServices::HighestItemLevelForOperation(MathOperationType operation) {
    SlotManager* manager = CurrentSlotManager();
    int highest = manager != nullptr && manager->IsInitialized ? manager->GetHighestItemLevelForOperation(operation) : -1;
    if (boardSlotManager != nullptr && boardSlotManager->IsInitialized)
        highest = std::max(highest, boardSlotManager->GetHighestItemLevelForOperation(operation));
    if (StoragePanel* storage = storagePanel.Get(); storage != nullptr && Configs().EnableStoragePanel)
        highest = std::max(highest, storage->GetHighestItemLevelForOperation(operation));
    return highest;
}

void SceneGameplayServices::CollectStoragePieces(std::vector<OperationSaveEntry>& out) {
    // Appends to the list and leaves earlier entries alone, so it can follow
    // CollectBoardAndSocketPieces on the same vector.
    if (StoragePanel* storage = storagePanel.Get()) storage->CollectDraggablePieces(out);
}

int SceneGameplayServices::EmptyPlaceCount() {
    // Stands for the interface's neutral "many": while the board is not ready, the merge-lock
    // check should not take the places for used up. The sockets are not counted in this case.
    if (boardSlotManager == nullptr || !boardSlotManager->IsInitialized) return 2;
    // With the board ready the two counts add up: 3 empty cells and 2 empty sockets give 5. A map
    // without sockets counts its board alone.
    int count = boardSlotManager->EmptyBoardSlotControllerCount();
    if (SlotManager* manager = CurrentSlotManager(); manager != nullptr && manager->IsInitialized)
        count += manager->EmptySlotCount();
    return count;
}

// Pieces on the board come first, then the sockets' bumpers in socket order, each as operation and
// level. Empty sockets and references to destroyed pieces add nothing, so the list can be shorter
// than the number of places.
void SceneGameplayServices::CollectBoardAndSocketPieces(std::vector<OperationSaveEntry>& out) {
    if (boardSlotManager != nullptr && boardSlotManager->IsInitialized) {
        for (const auto& ref : boardSlotManager->ActiveDraggableNumbers)
            if (const DraggableNumber* piece = ref.Get()) out.push_back(OperationSaveEntry{piece->Operation, piece->Level});
    }
    SlotManager* manager = CurrentSlotManager();
    if (manager == nullptr) return;
    for (SlotControllerBase* slot : manager->slotControllers) {
        if (slot == nullptr) continue;
        if (BumperController* bumper = slot->ActiveBumperController.Get())
            out.push_back(OperationSaveEntry{bumper->Operation, bumper->Level});
    }
}

// A switch that is on carries the progress to the next map, so the reset happens when it is off.
// Each upgrade has its own switch, and vault perks are not touched here.
void SceneGameplayServices::ResetMapUpgrades() {
    if (!_upgrades) return;
    const GameConfigs& c = Configs();
    if (!c.EnableStartCountProgressTransferBetweenLevels) _upgrades->ResetSaveDataForUpgradeItem<NumberLevelUpgrade>();
    if (!c.EnableSpeedProgressTransferBetweenLevels) _upgrades->ResetSaveDataForUpgradeItem<RateOfFireUpgrade>();
    if (!c.EnableOfflineIncomeUpgradeProgressTransferBetweenLevels)
        _upgrades->ResetSaveDataForUpgradeItem<OfflineIncomeUpgrade>();
}

// Clears what the managers keep per map, in the order the interface promises. The ones that may
// never have been initialised are asked first.
void SceneGameplayServices::UnloadMapManagers() {
    if (numboManager != nullptr) numboManager->UnloadLevel();
    if (goldOreManager != nullptr && goldOreManager->IsInitialized) goldOreManager->UnloadLevel();
    if (giftBoxGenerator != nullptr) giftBoxGenerator->UnloadLevel();
    if (tntGenerator != nullptr) {
        // Switched off before unloading. It stays off until the next normal map is prepared or
        // SetFieldGeneratorsActive turns it on.
        tntGenerator->SetActiveState(false);
        tntGenerator->UnloadLevel();
    }
    if (mysteryBoxGenerator != nullptr && mysteryBoxGenerator->IsInitialized) mysteryBoxGenerator->Unload();
    if (popupOffersController != nullptr) {
        // With the switch on, the permanent start count is the one offer left out of the reset, so
        // its total survives the change of map; the other offers are reset in both cases.
        if (Configs().EnablePopupOfferPermanentStartCountTransferBetweenLevels)
            popupOffersController->LevelChangeResetExcept<PermanentStartCountPopupOffer>();
        else
            popupOffersController->LevelChangeReset();
    }
    if (passiveIncomeCalculator != nullptr) passiveIncomeCalculator->ResetTimerAndSaveIndex();
    if (moneyOffersPinManager != nullptr && moneyOffersPinManager->IsInitialized()) moneyOffersPinManager->Unload();
    if (wheelSystemManager != nullptr) wheelSystemManager->UnloadLevel();
    if (_achievements) _achievements->Tracker().ResetSaveData();
    // Stored pieces never outlive their map; bought storage cells do when so configured.
    if (!Configs().EnableStorageSlotAcquirementTransferBetweenLevels) StorageSlotDataManager::ResetSlotAcquirementSaveData();
    // Has no switch, unlike the bought cells: stored pieces are cleared on every unload.
    StorageSlotDataManager::ResetStoredNumboSaveData();
}

// The map's spout point is only data, so the live spout is looked up by its Index and handed to
// the gold-ore manager. A missing manager is warned about once, while an unknown spout is logged
// as an error each time.
void SceneGameplayServices::SpawnGoldOre(int value, const SpoutPoint& spout) {
    if (goldOreManager == nullptr || !goldOreManager->IsInitialized) {
        WarnUnbound("gold-ore manager");
        return;
    }
    // Null when there is no live map, which then takes the same error path as a spout that has no
    // object.
    Platform::SceneObject* object = _level != nullptr && _levelLife ? _level->SpoutObject(spout.Index) : nullptr;
    // Asks for the base type, so animator-driven and pipe spouts are both found.
    const FaucetBase* faucet = object != nullptr ? object->GetComponent<FaucetBase>() : nullptr;
    if (faucet == nullptr) {
        Log::Error("SpawnGoldOre: no spout " + std::to_string(spout.Index) + " on the current map; no gold ore.");
        return;
    }
    goldOreManager->SpawnGoldOreController(value, *faucet);
}

// Also used by SetFieldGeneratorsActive. The check keeps calls that come before initialisation
// from reaching the generator.
void SceneGameplayServices::SetMysteryBoxesActive(bool active) {
    if (mysteryBoxGenerator != nullptr && mysteryBoxGenerator->IsInitialized) mysteryBoxGenerator->SetActiveState(active);
}

// Follows the same steps as SpawnGoldOre: manager, live map, spout object, spout component. No
// ball is made if one of them is missing.
void SceneGameplayServices::SpawnBall(int startNumber, const SpoutPoint& spout) {
    if (numboManager == nullptr) {
        WarnUnbound("ball manager");
        return;
    }
    Platform::SceneObject* object = _level != nullptr && _levelLife ? _level->SpoutObject(spout.Index) : nullptr;
    const FaucetBase* faucet = object != nullptr ? object->GetComponent<FaucetBase>() : nullptr;
    if (faucet == nullptr) {
        Log::Error("SpawnBall: no spout " + std::to_string(spout.Index) + " on the current map; no ball.");
        return;
    }
    numboManager->SpawnNumboController(startNumber, *faucet);
}

void SceneGameplayServices::GiveRandomBoostAsGift() {
    if (boostManager != nullptr) boostManager->GiveRandomBoostAsGift();
}

// Null until InitializeEconomy has run. The wallet stays owned by _gold, so the pointer must not
// be kept beyond this component.
PlayerWallet* SceneGameplayServices::GoldCurrencyWallet() { return _gold ? &_gold->PlayerIAPCurrencyWallet() : nullptr; }

SlotManagerBase* SceneGameplayServices::CurrentSocketManager() { return CurrentSlotManager(); }

BoardSlotManagerBase* SceneGameplayServices::MainBoardSlotManager() { return boardSlotManager; }

int SceneGameplayServices::CurrentFaucetCount() {
    if (_level == nullptr || !_levelLife) return 0;
    int count = 0;
    // Counts the spouts that still exist, not the entries in the list, so one destroyed during
    // play drops out of the number.
    for (const auto& ref : _faucets)
        if (ref.Get() != nullptr) ++count;
    return count;
}

// Reaches both kinds of spout through their base type. Spouts made for a later map are not boosted
// by an earlier call; the caller has to activate the boost again.
void SceneGameplayServices::ActivateCurrentFaucetsBoost(float multiplier) {
    if (_level == nullptr || !_levelLife) return;
    for (const auto& ref : _faucets)
        if (auto* faucet = static_cast<FaucetBase*>(ref.Get())) faucet->ActivateBoost(multiplier);
}

// Does nothing once the map has been let go, so a boost that runs out between maps needs no
// special handling by the caller.
void SceneGameplayServices::EndCurrentFaucetsBoost() {
    if (_level == nullptr || !_levelLife) return;
    for (const auto& ref : _faucets)
        if (auto* faucet = static_cast<FaucetBase*>(ref.Get())) faucet->EndBoost();
}

// Follows the order the interface gives. The wheel stage is not included; SetWheelSystemActive
// handles it.
void SceneGameplayServices::SetFieldGeneratorsActive(bool active) {
    if (giftBoxGenerator != nullptr) giftBoxGenerator->SetActiveState(active);
    SetMysteryBoxesActive(active);
    if (tntGenerator != nullptr) tntGenerator->SetActiveState(active);
    if (moneyOffersPinManager != nullptr && moneyOffersPinManager->IsInitialized()) moneyOffersPinManager->SetActiveState(active);
    if (passiveIncomeCalculator != nullptr) passiveIncomeCalculator->SetActiveState(active);
}

void SceneGameplayServices::SetWheelSystemActive(bool active, bool everything) {
    if (wheelSystemManager != nullptr) wheelSystemManager->SetActiveState(active, everything);
}

// A missing manager and a manager whose point is unset give the same answer, because PointOf uses
// the same fallback.
Vector2 SceneGameplayServices::WheelCameraPoint() {
    return wheelSystemManager != nullptr ? PointOf(wheelSystemManager->cameraPoint) : Vector2(0.f, 21.f);
}

Vector2 SceneGameplayServices::MineCameraPoint() {
    return mineLiveEventManager != nullptr ? PointOf(mineLiveEventManager->cameraPoint) : Vector2(0.f, 21.f);
}

void SceneGameplayServices::AddMoney(int amount, std::string_view source, std::optional<Vector3> worldPosition,
                                     std::optional<Vector2> screenDirection) {
    GameManager* manager = GameManager::Instance;
    // The money wallet belongs to the game manager, not to this class. With no wallet the amount
    // is dropped, and the error names amount and source so that the loss can be traced.
    if (manager == nullptr || !manager->PlayerWallet) {
        Log::Error("No money wallet: " + std::to_string(amount) + " from " + std::string(source) + " is lost.");
        return;
    }
    // The position is unwrapped when there is one and passed as empty otherwise; the screen
    // direction goes along unchanged in both cases.
    if (worldPosition) manager->PlayerWallet->AddCurrency(amount, source, *worldPosition, screenDirection);
    else manager->PlayerWallet->AddCurrency(amount, source, std::nullopt, screenDirection);
}

void SceneGameplayServices::AddGold(int amount, std::string_view source, const Vector3& worldPosition,
                                    Vector2 screenDirection) {
    // Gold goes to the wallet owned here, so this works without a game manager but not before
    // InitializeEconomy.
    if (!_gold) {
        Log::Error("No gold wallet: " + std::to_string(amount) + " from " + std::string(source) + " is lost.");
        return;
    }
    _gold->PlayerIAPCurrencyWallet().AddCurrency(amount, source, worldPosition, screenDirection);
}

void SceneGameplayServices::RaiseRawMoneyCollected(int rawAmount) {
    // Only raises the event and leaves the wallet alone; paying the money in is AddMoney's part.
    if (GameManager::Instance != nullptr) GameManager::Instance->OnRawMoneyCollectedFromGrinder.Raise(rawAmount);
}

void SceneGameplayServices::PlaceCamera(const Vector3& position) {
    if (cameraController != nullptr) cameraController->UpdateTransformPosition(position);
}

// Without a rig the completion runs inside this call, before it returns, so callers must have
// their own state ready beforehand. An empty completion is allowed there.
void SceneGameplayServices::TransitionCamera(const Vector3& target, float duration, std::function<void()> completion) {
    if (cameraController == nullptr) {
        // No rig to move: the change completes at once.
        if (completion) completion();
        return;
    }
    cameraController->TransitionTo(target, duration, std::move(completion), true);
}

// Removes the listeners whose handlers hold this component or the controller, since the scene's
// managers may live longer than either.
void SceneGameplayServices::OnDestroy() {
    if (numboManager != nullptr) numboManager->AddMoney.Unsubscribe(this);
    if (goldOreManager != nullptr) goldOreManager->AddGoldOre.Unsubscribe(this);
    if (giftBoxGenerator != nullptr) giftBoxGenerator->OnGiveReward.Unsubscribe(this);
    if (previousEarningsManager != nullptr) previousEarningsManager->OnMoneyAdd.Unsubscribe(this);
    // The wheel stage lives on an object of its own, which may already be gone.
    if (wheelSystemManager != nullptr && _wheelLife) wheelSystemManager->OnWheelSystemEnabled.Unsubscribe(this);
    if (_upgrades) _upgrades->OnItemUpgraded.Unsubscribe(this);
    // The pointer is cleared only if it is still this instance's wallet. If another instance has
    // put its own there since, clearing it would leave the game manager without a gold wallet.
    if (GameManager* manager = GameManager::Instance; manager != nullptr && _gold &&
                                                      manager->GoldWallet == &_gold->PlayerIAPCurrencyWallet())
        manager->GoldWallet = nullptr;
}
