// The game's side of NumboLinks: the game manager and the playfield pieces.
#include "playfield/balls/NumboLinks.h"

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayStage.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/haptics/HapticPreset.h"
#include "platform/scene/SceneObject.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/balls/NumboNumberMaterials.h"
#include "playfield/bumpers/BumperController.h"
#include "playfield/field/Brick.h"
#include "playfield/field/GiftBoxController.h"
#include "playfield/field/ObstacleController.h"
#include "playfield/grinder/Grinder.h"
#include "playfield/plinko/PlinkoSlot.h"
#include "playfield/sockets/SlotControllerBase.h"

void NumboLinks::PlayBumperHitFeedback() {
    GameManager::DoHaptic(Platform::HapticPreset::LightImpact, GameplayStage::Numbo, false);
    const GameConfigs* configs = GameConfigs::Instance;
    if (configs != nullptr && !configs->bumperSound.empty())
        GameManager::PlaySound(configs->bumperSound, GameplayStage::Numbo, false);
}

std::string NumboLinks::KiloFormatNumber(float number) {
    if (const GameManager* manager = GameManager::Instance) return manager->KiloFormatNumber(number, false);
    return GenericUtilities::KiloFormatNumber(number);
}

std::shared_ptr<Platform::Material> NumboLinks::MaterialForNumber(int number) {
    const GameManager* manager = GameManager::Instance;
    if (manager == nullptr) return NumboNumberMaterials::Default(number);
    return NumboNumberMaterials::Resolve(manager->GetMaterialForNumber(number), number);
}

bool NumboLinks::FindBumper(Platform::SceneObject& other, NumboBumperHit& hit) {
    BumperController* bumper = other.GetComponentInParent<BumperController>();
    if (bumper == nullptr) return false;
    hit.Bumper = bumper;
    hit.Operation = bumper->Operation;
    hit.Number = bumper->Number;
    hit.Slot = Platform::Ref<Platform::Component>(bumper->ConnectedSlot);
    return true;
}

void NumboLinks::PlayBumperCollisionAnimation(Platform::Component& bumper) {
    if (auto* controller = dynamic_cast<BumperController*>(&bumper)) controller->CollisionAnimation();
}

void NumboLinks::DestroySlotBumper(Platform::Component& slot) {
    if (auto* socket = dynamic_cast<SlotControllerBase*>(&slot)) socket->DestroyActiveBumperController(true);
}

bool NumboLinks::FindGrinder(Platform::SceneObject& other, NumboGrinderHit& hit) {
    Grinder* grinder = other.GetComponent<Grinder>();
    if (grinder == nullptr) return false;
    hit.Grinder = grinder;
    hit.Side = static_cast<GrinderSide>(static_cast<int>(grinder->AligmentType));
    return true;
}

void NumboLinks::GrindComplete(Platform::Component& grinder, NumboControllerBase& ball) {
    if (auto* g = dynamic_cast<Grinder*>(&grinder)) g->NumboGrindComplete(ball.GetTransform().Position());
}

// A brick on the object or a parent loses a point; its feedback plays here (a soft impact
// and the hit sound, or a heavy impact and the burst sound; each sound only while its switch
// is on).
bool NumboLinks::HitBrick(Platform::SceneObject& other, int damage, const Platform::Vector3& contactPoint) {
    Brick* brick = other.GetComponentInParent<Brick>();
    if (brick == nullptr) return false;
    const Brick::HitResult result = brick->TakeDamage(damage, contactPoint);
    if (result == Brick::HitResult::Ignored) return true;
    const bool burst = result == Brick::HitResult::Demolished;
    GameManager::DoHaptic(burst ? Platform::HapticPreset::HeavyImpact : Platform::HapticPreset::SoftImpact,
                          GameplayStage::Numbo, true);
    if (const GameConfigs* configs = GameConfigs::Instance) {
        const bool play = burst ? configs->CanPlayExplosionBrickSound : configs->CanPlayCollisionBrickSound;
        const auto& clip = burst ? configs->ExplosionBrickSound : configs->CollisionBrickSound;
        if (play && !clip.empty()) GameManager::PlaySound(clip, GameplayStage::Numbo, true);
    }
    return true;
}

// A gift box on the object or a parent counts the ball's hit (the ball then bounces off).
bool NumboLinks::HitGiftBox(Platform::SceneObject& other, NumboControllerBase& ball) {
    GiftBoxController* box = other.GetComponentInParent<GiftBoxController>();
    if (box == nullptr) return false;
    box->OnCollisionNumbo(ball);
    return true;
}

// An obstacle on the object or a parent takes the ball's contact (its guard may refuse it);
// the feedback of a counted hit plays here (a soft impact and the hit sound, or a heavy impact
// and the explosion sound; each sound only while its switch is on). True whenever there is an
// obstacle: the ball bounces off it either way.
bool NumboLinks::HitObstacle(Platform::SceneObject& other, const Platform::Vector3& contactPoint,
                             NumboControllerBase& ball) {
    ObstacleController* obstacle = other.GetComponentInParent<ObstacleController>();
    if (obstacle == nullptr) return false;
    const ObstacleController::HitResult result = obstacle->OnCollisionNumbo(contactPoint, ball);
    if (result == ObstacleController::HitResult::Ignored) return true;
    const bool exploded = result == ObstacleController::HitResult::Exploded;
    GameManager::DoHaptic(exploded ? Platform::HapticPreset::HeavyImpact : Platform::HapticPreset::SoftImpact,
                          GameplayStage::Numbo, true);
    if (const GameConfigs* configs = GameConfigs::Instance) {
        const bool play = exploded ? configs->CanPlayExplosionObstacleSound : configs->CanPlayCollisionObstacleSound;
        const auto& clip = exploded ? configs->ExplosionObstacleSound : configs->CollisionObstacleSound;
        if (play && !clip.empty()) GameManager::PlaySound(clip, GameplayStage::Numbo, true);
    }
    return true;
}

// A plinko slot on the object (its sprite and trigger child) or a parent: its multiplier, once
// the row has set the slot up.
bool NumboLinks::FindPlinkoMultiplier(Platform::SceneObject& other, float& multiplier) {
    const PlinkoSlot* slot = other.GetComponentInParent<PlinkoSlot>();
    if (slot == nullptr || !slot->IsInitialized) return false;
    multiplier = slot->Multiplier;
    return true;
}
