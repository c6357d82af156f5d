/*
 * Runs one map at a time, from preparation to unloading, and turns drops, grinder money and
 * upgrades into calls on the services. Initialize must succeed first; PrepareGameplay then builds
 * the map, subscribes to its drops and enters its stage, and UnloadGameplay undoes this and
 * returns the stage to None. Stage changes go through ChangeCurrentStage, which finishes in
 * CompleteStageChange either at once or after a camera move. Amounts saturate instead of wrapping,
 * and the earned total lives in the settings store, not in a field.
 */
#include "core/gameplay/GameplayController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/config/GameConfigs.h"
#include "core/savedata/SaveDataText.h"
#include "core/utilities/GenericUtilities.h"
#include "core/utilities/Mathd.h"
#include "platform/log/Log.h"
#include "platform/numbers/Decimal.h"
#include "platform/numbers/NumberText.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/store/SettingsStore.h"
#include "playfield/bumpers/OperationItem.h"

using Platform::Decimal;
using Platform::Log;
using Platform::Vector2;
using Platform::Vector3;

namespace {
// The ceiling for saturated amounts is one below the 32-bit maximum, so 2147483647 itself also
// becomes 2147483646.
constexpr int32_t SaturatedInt = 2147483646;

// One formatter is shared by all controllers, since the label methods that use it are static.
std::function<std::string(int)>& NumberFormatter() {
    static std::function<std::string(int)> formatter = [](int number) { return GenericUtilities::KiloFormatNumber(number); };
    return formatter;
}

// Half to even in single precision, then to int: 2147483646 from 2147483647 up, the 32-bit
// minimum below it, 0 for a value that is not a number.
int32_t RoundFloatToIntSafe(float value) {
    if (std::isnan(value)) return 0;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const float rounded = std::nearbyint(value); // default rounding mode: halves to even
    // As a float this constant is 2147483648, and the next float below it is 2147483520. The test
    // therefore catches every value too large for the cast, which would be undefined behaviour.
    if (rounded >= 2147483647.f) return SaturatedInt;
    if (rounded <= -2147483648.f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

int32_t ClampToInt(int64_t value) {
    if (value >= 2147483647) return SaturatedInt;
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
} // namespace

const GameConfigs* GameplayController::Configs() { return &GameConfigs::Current(); }

int GameplayController::TotalEarnedSoftCurrencyAmount() {
    return Platform::SettingsStore::GetInt(TotalEarnedSoftCurrencyAmountKey, 0);
}

void GameplayController::SetTotalEarnedSoftCurrencyAmount(int amount) {
    Platform::SettingsStore::SetInt(TotalEarnedSoftCurrencyAmountKey, amount);
}

Level* GameplayController::CurrentLevel() const {
    return levelManager != nullptr ? levelManager->CurrentLevelInstanceAsLevel : nullptr;
}

// A failed call leaves IsInitialized false, so it can be repeated once the references are set. The
// methods that check IsInitialized rely on this and use both pointers without testing them again.
void GameplayController::Initialize() {
    if (IsInitialized) return;
    if (levelManager == nullptr || services == nullptr) {
        Log::Error("GameplayController::Initialize needs its level manager and map services; not initialised.");
        return;
    }
    // The economy comes up before the level manager, and the map managers follow last.
    services->InitializeEconomy(*this);
    _mergeCheckList.reserve(64);
    levelManager->Initialize();
    services->InitializeMapManagers(*this);
    IsMoneyMultiplyBoostActive = false;
    IsInitialized = true;
}

void GameplayController::StoredDataPrepare() {
    _rateOfFireValue = services->RateOfFireValue();
    _numberLevelValue = services->NumberLevelValue();
}

void GameplayController::PrepareGameplay(int linearLevelIndex, bool isInBonusLevel) {
    if (!IsInitialized) {
        Log::Error("GameplayController::PrepareGameplay before Initialize; nothing prepared.");
        return;
    }
    // The upgrade values must be read before CreateLevel, which takes the rate of fire, and before
    // the first drop, which uses the number level.
    StoredDataPrepare();
    // The old map's subscription goes before CreateLevel replaces the current map, so at most one
    // map feeds Level_Drop.
    DropLevelSubscription();
    levelManager->CreateLevel(linearLevelIndex, isInBonusLevel, _rateOfFireValue);
    GameplayStage newStage = GameplayStage::Bonus;
    if (Level* level = CurrentLevel()) {
        _subscribedLevel = level;
        // The token tells later whether the map still exists, because the raw pointer alone cannot
        // show that it was destroyed.
        _subscribedLevelLife = level->LifeToken();
        _dropSubscription = level->Drop.Subscribe(this, [this](const SpoutPoint& spout) { Level_Drop(spout); });
        services->PrepareNormalLevel(*level, linearLevelIndex);
        newStage = GameplayStage::Numbo;
    } else {
        // Without a normal map the bonus path is taken, even when no bonus map was built; the gift
        // box flag is then false.
        BonusLevel* bonus = levelManager->CurrentLevelInstanceAsBonusLevel;
        services->PrepareBonusLevel(bonus != nullptr && bonus->GiftBoxActiveOnLevel);
    }
    // The stage is set last, because the camera target is read from the map that has just been
    // created.
    ChangeCurrentStage(newStage, true);
}

void GameplayController::StartGameplay() {
    IsActive = true;
    if (services) services->SetMysteryBoxesActive(true);
}

void GameplayController::FinishGameplay(bool success) {
    // Cleared before the event is raised, so handlers already see the map as inactive and OnFrame
    // stops tracking levels.
    IsActive = false;
    if (services) services->SetMysteryBoxesActive(false);
    OnGameplayFinished.Raise(success);
}

void GameplayController::UnloadGameplay() {
    if (!IsInitialized) {
        Log::Error("GameplayController::UnloadGameplay before Initialize; nothing unloaded.");
        return;
    }
    IsMoneyMultiplyBoostActive = false;
    IsStartCountBoostActive = false;
    // Resetting both highest levels lets the next map report its levels again from the start.
    HighestAdditionLevel = 0;
    HighestMultiplicationLevel = 0;
    // The stored total is cleared without raising OnTotalEarnedSoftCurrencyAmountChanged.
    SetTotalEarnedSoftCurrencyAmount(0);
    services->UnloadBoardAndStorage();
    if (levelManager->CurrentLevelInstance != nullptr) levelManager->CurrentLevelInstance->Unload();
    // The subscription is dropped while the map can still be reached, before UnloadLevel lets the
    // level manager release it.
    DropLevelSubscription();
    services->ResetMapUpgrades();
    levelManager->UnloadLevel();
    services->UnloadMapManagers();
    ChangeCurrentStage(GameplayStage::None, true);
}

// Picks the camera position for a stage. The two configured distances are negated to become z,
// while a map's DistanceCam is used as it stands and so carries its own sign. The wheel view stays
// centred at x 0 and takes only the height of its point. Fixed positions stand in when the
// services or the map are absent.
Vector3 GameplayController::StageCameraTarget(GameplayStage stage) const {
    const GameConfigs* c = Configs();
    switch (stage) {
    case GameplayStage::Wheel: {
        const Vector2 p = services ? services->WheelCameraPoint() : Vector2(0.f, 21.f);
        return {0.f, p.y, -c->WheelSystemCameraDistance};
    }
    case GameplayStage::MineEvent: {
        const Vector2 p = services ? services->MineCameraPoint() : Vector2(0.f, 21.f);
        return {p.x, p.y, -c->MineLiveEventCameraDistance};
    }
    default: {
        const LevelBase* level = levelManager != nullptr ? levelManager->CurrentLevelInstance : nullptr;
        return level != nullptr ? Vector3(0.f, level->HeightCam, level->DistanceCam) : Vector3(0.f, 21.f, -80.f);
    }
    }
}

void GameplayController::ChangeCurrentStage(GameplayStage newStage, bool instant) {
    // CurrentStage changes only on completion, so during a move this compares with the stage being
    // left, not with the one being approached.
    if (newStage == CurrentStage) return;
    OnStageChangeStart.Raise(CurrentStage, newStage);
    // The target is computed after the start event, so changes made by its handlers are taken into
    // account.
    const Vector3 target = StageCameraTarget(newStage);
    if (instant || services == nullptr) {
        ++_stageMoveId; // a move still running can no longer clear the pending flag
        _stageChangePending = false;
        // An instant change moves the camera only for the two map stages; for the others it stays
        // where it is.
        if (services != nullptr && (newStage == GameplayStage::Bonus || newStage == GameplayStage::Numbo))
            services->PlaceCamera(target);
        CompleteStageChange(newStage);
        return;
    }
    // The running move (if any) completes inside TransitionCamera; only the latest move's
    // completion clears the pending flag.
    _stageChangePending = true;
    // Each move gets its own number. If move 5 is still running when move 6 starts, the completion
    // of 5 finds 6 here and leaves the pending flag set.
    const uint64_t moveId = ++_stageMoveId;
    std::weak_ptr<void> life = LifeToken();
    services->TransitionCamera(target, StageCameraMoveDuration, [this, life, newStage, moveId] {
        // The controller may be destroyed during the move, so the token is tested before any
        // member is touched.
        if (life.expired()) return;
        if (moveId == _stageMoveId) _stageChangePending = false;
        CompleteStageChange(newStage);
    });
}

void GameplayController::CompleteStageChange(GameplayStage newStage) {
    const GameplayStage previous = CurrentStage;
    // The stage is stored before the end event, so handlers that read CurrentStage see the new
    // one. They run before the wheel, faucets and generators are switched below.
    CurrentStage = newStage;
    OnStageChangeEnd.Raise(previous, newStage);
    if (services == nullptr) return;

    if (previous == GameplayStage::Numbo && newStage == GameplayStage::Wheel) services->SetWheelSystemActive(true, false);
    else if (previous == GameplayStage::Wheel && newStage == GameplayStage::Numbo)
        services->SetWheelSystemActive(false, false);

    // Faucets and field generators run in these two stages and stop for the mine event. For None
    // and Bonus they are left untouched.
    const bool playStage = newStage == GameplayStage::Numbo || newStage == GameplayStage::Wheel;
    if (Level* level = CurrentLevel()) {
        if (playStage) {
            level->UnpauseFaucets();
            services->SetFieldGeneratorsActive(true);
        } else if (newStage == GameplayStage::MineEvent) {
            level->PauseFaucets();
            services->SetFieldGeneratorsActive(false);
            services->SetWheelSystemActive(false, true);
        }
    } else if (newStage == GameplayStage::MineEvent) {
        services->SetWheelSystemActive(false, true);
    }
    // Coming back from the mine event turns the wheel system on again, after the faucets were
    // resumed above. The second argument is true on the way into and out of the mine event, and
    // false between Numbo and Wheel.
    if (previous == GameplayStage::MineEvent && playStage) services->SetWheelSystemActive(true, true);
}

// The multiplier passed in only changes the plinko texts; the money itself is multiplied by
// SideRewardMoneyMultiplier from the configuration when it is credited.
void GameplayController::ActivateMoneyMultiplyBoost(int moneyMultiplier) {
    IsMoneyMultiplyBoostActive = true;
    if (Level* level = CurrentLevel()) {
        level->PlayGrindersBoostParticle();
        level->SetPlinkosTextMultiplier(static_cast<float>(moneyMultiplier));
    }
}

void GameplayController::EndMoneyMultiplyBoost() {
    // The flag is cleared even without a normal map, so crediting returns to the plain amount in
    // any case.
    IsMoneyMultiplyBoostActive = false;
    if (Level* level = CurrentLevel()) {
        level->StopGrindersBoostParticle();
        level->SetPlinkosTextMultiplier(1.f);
    }
}

int GameplayController::GetHighestItemLevelForOperation(MathOperationType operation) const {
    return services != nullptr ? services->HighestItemLevelForOperation(operation) : 0;
}

int GameplayController::GetHighestItemLevel() const {
    return std::max(GetHighestItemLevelForOperation(MathOperationType::Addition),
                    GetHighestItemLevelForOperation(MathOperationType::Multiplication));
}

int GameplayController::GetMinMergableData(MathOperationType operation, int level) {
    if (!Configs()->MergeLockSafetyCheck || services == nullptr || services->EmptyPlaceCount() > 1) return level;
    _mergeCheckList.clear();
    services->CollectBoardAndSocketPieces(_mergeCheckList);
    // The count is taken before storage pieces are appended, because only pieces on the board and
    // in sockets count as a possible merge.
    const size_t placed = _mergeCheckList.size();
    for (size_t i = 0; i < placed; ++i) {
        const OperationSaveEntry& a = _mergeCheckList[i];
        if (a.Operation == operation && a.Level == level) return level;
        // Comparing each piece with the later ones finds any equal pair; one pair is enough to
        // free a place, so the asked level stands.
        for (size_t j = i + 1; j < placed; ++j)
            if (a == _mergeCheckList[j]) return level;
    }
    if (Configs()->EnableStoragePanel) services->CollectStoragePieces(_mergeCheckList);
    int lowest = std::numeric_limits<int>::max();
    // Asked for Addition 5 with Addition 2, Addition 4 and Multiplication 3 present, this gives 2.
    // The new piece then has a partner to merge with.
    for (const OperationSaveEntry& e : _mergeCheckList)
        if (e.Operation == operation && e.Level < lowest) lowest = e.Level;
    // With no piece of the operation anywhere there is nothing to match, so the asked level is
    // kept.
    return lowest == std::numeric_limits<int>::max() ? level : lowest;
}

// Works out a ball's number from either the wheel system or the number-level upgrade. With number
// level 10, permanent count 5, a boost multiplier of 2 and an extra of 3, the result is (10 + 5) *
// 2 + 3 = 33. With the wheel system enabled its total replaces the first part, so neither the
// permanent count nor the boost applies.
int GameplayController::CalculateStartNumber() const {
    const GameConfigs* c = Configs();
    int32_t start = 0;
    if (services != nullptr && services->IsWheelSystemEnabled()) {
        start = services->WheelTotalCreateValue();
    } else {
        const int64_t permanent = services != nullptr ? services->PermanentStartCount() : 0;
        // The sum is made in 64 bits so that two large values saturate instead of overflowing.
        start = ClampToInt(static_cast<int64_t>(_numberLevelValue) + permanent);
        if (IsStartCountBoostActive)
            start = RoundFloatToIntSafe(c->SideRewardStartCountMultiplier * static_cast<float>(start));
    }
    // A forced amount replaces the whole result, and the configured extra is not added to it.
    if (c->EnableForcedNumboStartAmount) return c->ForcedNumboStartAmountValue;
    return ClampToInt(static_cast<int64_t>(start) + c->NumboStartAmountExtra);
}

void GameplayController::Level_Drop(const SpoutPoint& spout) {
    if (services == nullptr) return;
    const GameConfigs* c = Configs();
    const float chance = c->FaucetProbabilityOfGoldOreDrop + services->GoldOreDropChanceExtra();
    // The chance is in percent. With 3 from the configuration and 2 extra, a draw of 0.04 becomes
    // 4 and gives gold ore, while 0.06 becomes 6 and gives a ball.
    if (Platform::Random::Value() * 100.f < chance) {
        services->SpawnGoldOre(Platform::Random::RangeInclusive(c->GoldOreMinValue, c->GoldOreMaxValue), spout);
        // Gold ore takes the place of the ball, so a drop produces one or the other.
        return;
    }
    services->SpawnBall(CalculateStartNumber(), spout);
}

// Converts a float amount into the two whole amounts used by NumboManager_AddMoney. Both are
// rounded from the same decimal, so the boosted amount is not a multiple of an already rounded
// one.
GameplayController::GrinderCredit GameplayController::CalculateGrinderCredit(float money, bool boosted, int multiplier) {
    GrinderCredit credit;
    if (!std::isfinite(money) || money < 0.f) {
        // Positive infinity is credited at the ceiling without an error line; NaN, negative
        // amounts and negative infinity go on to the error and give 0.
        if (std::isinf(money) && money > 0.f) return {SaturatedInt, SaturatedInt};
        Log::Error("Grinder money " + Platform::NumberText::Float(money) + " is not a positive amount; nothing credited.");
        return credit;
    }
    bool ok = true;
    const Decimal amount = Decimal::FromFloat(money, &ok);
    if (!ok) return {SaturatedInt, SaturatedInt}; // beyond the decimal range: far above any wallet
    credit.Raw = Mathd::ConvertToIntSafe(Mathd::Round(amount));
    credit.Credited = credit.Raw;
    if (boosted) {
        // Only negative multipliers are replaced; a multiplier of 0 is accepted and credits
        // nothing.
        if (multiplier < 0) {
            Log::Error("SideRewardMoneyMultiplier " + std::to_string(multiplier) + " is negative; 1 is used.");
            multiplier = 1;
        }
        Decimal product;
        // The unrounded amount is multiplied: 2.4 with a multiplier of 3 gives 7.2 and credits 7,
        // while Raw is 2. A product outside the decimal range is credited at the ceiling.
        if (Decimal::TryMultiply(amount, Decimal(multiplier), product))
            credit.Credited = Mathd::ConvertToIntSafe(Mathd::Round(product));
        else
            credit.Credited = SaturatedInt;
    }
    return credit;
}

int32_t GameplayController::SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    // A negative stored total or addend can bring the sum below zero, and the result then stops at
    // 0. At the other end, 2147483000 + 1000 gives 2147483646.
    if (sum <= 0) return 0;
    return ClampToInt(sum);
}

// The wallet and the map's total receive the boosted amount, while the raw-money notice carries
// the unboosted one. The total is kept up even without services.
void GameplayController::NumboManager_AddMoney(float money, const Vector3& worldPosition, Vector2 screenDirection) {
    const GrinderCredit credit = CalculateGrinderCredit(money, IsMoneyMultiplyBoostActive, Configs()->SideRewardMoneyMultiplier);
    if (services != nullptr) {
        services->AddMoney(credit.Credited, "Grinder", worldPosition, screenDirection);
        services->RaiseRawMoneyCollected(credit.Raw);
    }
    const int total = SaturatingAdd(TotalEarnedSoftCurrencyAmount(), credit.Credited);
    // Stored before the event, so a handler that reads the total back gets the same value it was
    // passed.
    SetTotalEarnedSoftCurrencyAmount(total);
    OnTotalEarnedSoftCurrencyAmountChanged.Raise(total);
}

// Gold goes to the services only and is not part of the map's earned total.
void GameplayController::GoldOreManager_AddGoldOre(int value, const Vector3& worldPosition) {
    if (services != nullptr) services->AddGold(value, "Grinder", worldPosition, Vector2(0.f, 1.f));
}

// Earlier earnings reach the wallet without a position or direction, and are neither boosted nor
// added to the map's total.
void GameplayController::PreviousEarningsManager_OnMoneyAdd(int money) {
    if (services != nullptr) services->AddMoney(money, "PreviousEarnings", std::nullopt, std::nullopt);
}

void GameplayController::GiftBoxGenerator_OnGiveReward() {
    if (services != nullptr) services->GiveRandomBoostAsGift();
    // Raised after the gift is handed out, and also when there are no services to give one.
    OnGiftBoxReward.Raise();
}

void GameplayController::WheelSystemManager_OnWheelSystemEnabled(int refund) {
    if (refund > 0 && services != nullptr) services->AddMoney(refund, "WheelSystemSwitchRefund", std::nullopt, std::nullopt);
}

void GameplayController::UpgradesController_OnItemUpgraded(std::optional<int> numberLevelValue,
                                                           std::optional<float> rateOfFireValue) {
    // An absent value leaves the stored one alone. A new number level needs no further step,
    // because each drop calculates its start number afresh.
    if (numberLevelValue) _numberLevelValue = *numberLevelValue;
    if (rateOfFireValue) {
        _rateOfFireValue = *rateOfFireValue;
        // Unlike the number level, the rate has to be pushed to the open map's faucets;
        // PrepareGameplay passes it to later maps.
        if (Level* level = CurrentLevel()) level->UpdateFaucetsSpeed(_rateOfFireValue);
    }
}

// Reports a new highest level per operation while a normal map is being played. The stored value
// only rises here, so losing the best piece raises nothing. A jump from 3 to 5 raises one event
// with 5, not one for each level.
void GameplayController::OnFrame() {
    if (!IsInitialized || !IsActive || CurrentLevel() == nullptr) return;
    const int addition = GetHighestItemLevelForOperation(MathOperationType::Addition);
    if (addition > HighestAdditionLevel) {
        HighestAdditionLevel = addition;
        OnHighestLevelChanged.Raise(MathOperationType::Addition, addition);
    }
    const int multiplication = GetHighestItemLevelForOperation(MathOperationType::Multiplication);
    if (multiplication > HighestMultiplicationLevel) {
        HighestMultiplicationLevel = multiplication;
        OnHighestLevelChanged.Raise(MathOperationType::Multiplication, multiplication);
    }
}

void GameplayController::OnPhysicsStep() {
    if (!IsInitialized) return;
    const float wanted = -Configs()->physicsGravity;
    // A non-finite setting is ignored and the world keeps its present gravity.
    if (!std::isfinite(wanted)) return;
    const Vector3 gravity = Platform::Physics::Gravity();
    // The tolerance is relative, a millionth of the larger value: about 0.00002 at a gravity of
    // -20. Float noise then does not cause a new SetGravity call on every step.
    const float tolerance = 1.0e-6f * std::max(std::abs(gravity.y), std::abs(wanted));
    if (std::abs(gravity.y - wanted) <= tolerance) return;
    // Only the vertical part is replaced; x and z keep what is set in the world.
    Platform::Physics::SetGravity({gravity.x, wanted, gravity.z});
}

void GameplayController::DropLevelSubscription() {
    // The map may already be gone (destroyed by someone else): its events went with it.
    if (_subscribedLevel != nullptr && !_subscribedLevelLife.expired())
        _subscribedLevel->Drop.Unsubscribe(_dropSubscription);
    // Clearing the pointer makes a second call do nothing, which matters because preparing,
    // unloading and destruction all come through here.
    _subscribedLevel = nullptr;
    _subscribedLevelLife.reset();
}

// The drop handler captures this controller, so it must leave a map that outlives the controller.
void GameplayController::OnDestroy() { DropLevelSubscription(); }

// The operation rules are the operation item's, on this controller's configuration (the
// defaults before one is published) and number text.
int GameplayController::GetAdditionNumberFromLevel(int level) { return OperationItem::AdditionNumber(*Configs(), level); }

float GameplayController::GetMultiplicationNumberFromLevel(int level) {
    return OperationItem::MultiplicationNumber(*Configs(), level);
}

void GameplayController::SetNumberFormatter(std::function<std::string(int)> formatter) {
    // Calling an empty std::function throws, so an empty one is replaced by the default before it
    // is stored.
    if (!formatter) formatter = [](int number) { return GenericUtilities::KiloFormatNumber(number); };
    NumberFormatter() = std::move(formatter);
}

std::string GameplayController::GetOperationString(MathOperationType operation, int level) {
    return OperationItem::OperationString(*Configs(), operation, level, NumberFormatter());
}

std::string GameplayController::GetSaveString(MathOperationType operation, int level) {
    return SaveDataText::GetSaveString(operation, level);
}
std::string GameplayController::GetSaveString(MathOperationType operation, int level, int slotIndex) {
    return SaveDataText::GetSaveString(operation, level, slotIndex);
}
std::string GameplayController::GetSaveString(int level, int slotIndex) { return SaveDataText::GetSaveString(level, slotIndex); }
std::string GameplayController::GetSaveString(int level, int slotIndexX, int slotIndexY) {
    return SaveDataText::GetSaveString(level, slotIndexX, slotIndexY);
}
