/*
 * Ties the wheel stage's parts together and carries values between them. Changes in the grid come
 * in as an event, are summed over the rows and go to the spawner as its create value; tap speed
 * comes in as another event and goes to the spawner's visuals and the grid's wheels. Initialize
 * must run first, as it sets up the parts and makes both subscriptions, which OnDestroy removes.
 * Level loads move the stage and refresh these values, while unloads may empty it. Most parts are
 * optional: each reference is tested before use and an absent part is skipped.
 */
#include "stages/wheel/WheelSystemManager.h"

#include <cmath>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/game/GameManager.h"
#include "core/maps/Level.h"
#include "core/utilities/GameUtilities.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelBonusGate.h"
#include "stages/wheel/WheelItem.h"
#include "stages/wheel/WheelLockedAreaManager.h"
#include "stages/wheel/WheelNumboItem.h"
#include "stages/wheel/WheelPowerSource.h"
#include "stages/wheel/WheelPowerSourceManager.h"
#include "stages/wheel/WheelSlotManager.h"
#include "stages/wheel/WheelSystemDragInputManager.h"
#include "stages/wheel/WheelSystemInputHandler.h"

using namespace Platform;

namespace Kaltro::Tallix::WheelSystem {

// Copies only scene settings and game links. Run state such as IsInitialized, HighestWheelLevel
// and _level starts at its defaults, and event subscriptions are not carried over, so a clone
// needs its own Initialize. The copied references still name the original's parts until OnCloned
// remaps them.
WheelSystemManager::WheelSystemManager(const WheelSystemManager& other)
    : Component(other), cameraPoint(other.cameraPoint), wheelSlotManager(other.wheelSlotManager),
      wheelBoardSlotManager(other.wheelBoardSlotManager), wheelPowerSourceManager(other.wheelPowerSourceManager),
      wheelLockedAreaManager(other.wheelLockedAreaManager), numboSpawner(other.numboSpawner), dragInputManager(other.dragInputManager),
      wheelInputHandler(other.wheelInputHandler), wheelBonusGate(other.wheelBonusGate),
      wheelItemTemplate(other.wheelItemTemplate), wheelNumboItemTemplate(other.wheelNumboItemTemplate),
      wheelLevelMaterials(other.wheelLevelMaterials), wheelNumboLevelMaterials(other.wheelNumboLevelMaterials),
      wheelNumboLevelSecondaryMaterials(other.wheelNumboLevelSecondaryMaterials),
      permanentStartCountEarned(other.permanentStartCountEarned), addWheelChanceFactor(other.addWheelChanceFactor),
      stagePositionForLevel(other.stagePositionForLevel) {}

// Every Ref member copied by the constructor needs a line here, or the clone would go on driving
// the original's part. The wheel templates and materials are left out because they are shared, not
// part of the cloned tree.
void WheelSystemManager::OnCloned(const CloneContext& context) {
    context.Remap(cameraPoint);
    context.Remap(wheelSlotManager);
    context.Remap(wheelBoardSlotManager);
    context.Remap(wheelPowerSourceManager);
    context.Remap(wheelLockedAreaManager);
    context.Remap(numboSpawner);
    context.Remap(dragInputManager);
    context.Remap(wheelInputHandler);
    context.Remap(wheelBonusGate);
}

// The main switch wins over everything. With the new-users limit on and the tutorial completed, a
// player is refused unless the stored flag is set; with that flag set the same player keeps the
// system.
bool WheelSystemManager::ShouldEnableWheelSystem(bool wheelSystemEnabled, bool onlyEnabledToNewUsers,
                                                 bool everEnabled, bool tutorialCompleted) {
    return wheelSystemEnabled && (everEnabled || !onlyEnabledToNewUsers || !tutorialCompleted);
}

bool WheelSystemManager::IsWheelSystemEverEnabled() {
    return SettingsStore::GetInt(PlayerPrefKeys::IsWheelSystemEverInitialized, 0) == 1;
}

void WheelSystemManager::SetIsWheelSystemEverEnabled(bool value) {
    SettingsStore::SetInt(PlayerPrefKeys::IsWheelSystemEverInitialized, value ? 1 : 0);
}

void WheelSystemManager::Initialize() {
    // A second call must stop here, or the parts would be set up and the events subscribed again.
    if (IsInitialized) return;
    const GameConfigs& c = GameConfigs::Current();
    if (WheelSystemNumboSpawner* spawner = numboSpawner.Get()) {
        // The link is passed on before the spawner's own Initialize, and only when the spawner has
        // none, so one set directly on it is kept.
        if (!spawner->permanentStartCountEarned) spawner->permanentStartCountEarned = permanentStartCountEarned;
        spawner->Initialize(this);
    }
    if (WheelSlotManager* grid = wheelSlotManager.Get()) {
        grid->Initialize(this);
        grid->OnPossibleWheelValueChanged.Subscribe(this, [this] { WheelSlotManager_OnPossibleWheelValueChanged(); });
    }
    if (WheelBonusGate* gate = wheelBonusGate.Get()) gate->Initialize();
    if (WheelBoardSlotManager* board = wheelBoardSlotManager.Get()) board->Initialize(this);
    if (WheelPowerSourceManager* sources = wheelPowerSourceManager.Get()) sources->Initialize();
    if (WheelLockedAreaManager* areas = wheelLockedAreaManager.Get()) areas->Initialize();
    if (WheelSystemDragInputManager* drag = dragInputManager.Get()) drag->Initialize();
    if (WheelSystemInputHandler* taps = wheelInputHandler.Get()) {
        taps->Initialize(dragInputManager.Get());
        taps->OnTappedSpeedChange.Subscribe(this, [this](float speed) { WheelSystemInputHandler_OnTappedSpeedChange(speed); });
    }
    // Computed before the spawner is activated below, so it starts with a current create value.
    CalculateTotalTurningValue();
    if (WheelSlotManager* grid = wheelSlotManager.Get()) grid->SetActiveState(true);
    if (WheelBoardSlotManager* board = wheelBoardSlotManager.Get()) board->SetActiveState(true);
    if (WheelPowerSourceManager* sources = wheelPowerSourceManager.Get()) sources->SetActiveState(true);
    if (WheelSystemNumboSpawner* spawner = numboSpawner.Get()) spawner->SetActiveState(true);

    // The parts above are initialised whatever the outcome; the rule only decides whether the
    // stage's object stays active.
    const bool enabled = ShouldEnableWheelSystem(c.WheelSystemEnabled, c.WheelSystemOnlyEnabledToNewUsers,
                                                 IsWheelSystemEverEnabled(), GameManager::IsTutorialCompleted());
    if (!enabled) {
        Object().SetActive(false);
    } else {
        // Storing the flag keeps the system on at later starts, when the tutorial is completed and
        // the new-users limit would otherwise refuse it.
        SetIsWheelSystemEverEnabled(true);
        OnWheelSystemEnabled.Raise();
    }
    IsInitialized = true;
}

bool WheelSystemManager::IsWheelSystemEnabled() const { return IsInitialized && Object().ActiveSelf(); }

// The form is read from the configuration at each call, so a changed setting affects wheels made
// and colours asked for afterwards, not the materials already handed to existing wheels.
const std::vector<std::shared_ptr<Material>>& WheelSystemManager::FormMaterials() const {
    return GameConfigs::Current().IsWheelInNumboForm ? wheelNumboLevelMaterials : wheelLevelMaterials;
}

WheelItem* WheelSystemManager::CreateWheelItem(int level, bool withTween) {
    const bool numboForm = GameConfigs::Current().IsWheelInNumboForm;
    const SceneObject* original = numboForm ? wheelNumboItemTemplate : wheelItemTemplate;
    if (original == nullptr) {
        Log::Error("WheelSystemManager: no wheel template is set; no wheel is made");
        return nullptr;
    }
    SceneObject* made = Scene::Instantiate(*original, &Object());
    WheelItem* item = made != nullptr ? made->GetComponent<WheelItem>() : nullptr;
    if (item == nullptr) {
        // The copy is already in the scene under the manager, so it is destroyed rather than left
        // behind without an owner.
        if (made != nullptr) made->Destroy();
        Log::Error("WheelSystemManager: the wheel template holds no wheel; no wheel is made");
        return nullptr;
    }
    // Only the numbo form needs these extras, and they are given before the common Initialize.
    // Without a spawner the mesh assigner is null.
    if (auto* numbo = dynamic_cast<WheelNumboItem*>(item)) {
        WheelSystemNumboSpawner* spawner = numboSpawner.Get();
        numbo->InitializeForNumboItem(spawner != nullptr ? spawner->productionLineMeshAssigner.Get() : nullptr,
                                      wheelNumboLevelSecondaryMaterials);
    }
    item->Initialize(FormMaterials(), level);
    item->SetActiveState(true);
    if (withTween) item->PlayRevealScaleTweener();
    return item;
}

Color WheelSystemManager::GetMainColorForWheelLevel(int level) const {
    const std::vector<std::shared_ptr<Material>>& materials = FormMaterials();
    const int index = WheelItem::LevelListIndex(level, materials.size(), "wheel level materials");
    // A negative index stands for an unusable list. An empty material entry also gives white, so
    // callers get a colour in either case.
    if (index < 0 || materials[static_cast<size_t>(index)] == nullptr) return Color::White();
    return materials[static_cast<size_t>(index)]->GetColor();
}

// A missing grid or board counts as -1, the same as one without wheels, so it never beats a real
// level: grid -1 and board 4 give 4.
int WheelSystemManager::GetHighestWheelItemLevel() const {
    const int grid = wheelSlotManager ? wheelSlotManager->GetHighestWheelItemLevel() : -1;
    const int board = wheelBoardSlotManager ? wheelBoardSlotManager->GetHighestWheelItemLevel() : -1;
    return grid > board ? grid : board;
}

bool WheelSystemManager::AddNewWheelToBoard(int level) {
    if (level == 0) {
        const float factor = addWheelChanceFactor ? addWheelChanceFactor() : 0.f;
        int preLevel = 1;
        float rest = 0.f;
        // Only the drawn level is used; preLevel and rest are required outputs that are dropped
        // here. Without a perk link the factor is 0.
        level = GameUtilities::CalculateUpgradableLevelChance(factor, 1, preLevel, rest);
    }
    WheelBoardSlotManager* board = wheelBoardSlotManager.Get();
    // Free space is tested before the wheel is made, so a full board leaves no stray wheel in the
    // scene.
    if (board == nullptr || board->EmptyBoardSlotCount() <= 0) return false;
    WheelItem* item = CreateWheelItem(level, true);
    if (item == nullptr) return false;
    return board->AddNewWheelToBoard(item, true);
}

// The multiplier is set to 1 before any test, so it is usable even when the result is false. A
// source must both supply power and be acquired to count.
bool WheelSystemManager::CheckIfComboPowerSource(int row, float& multiplier) const {
    multiplier = 1.f;
    WheelPowerSourceManager* sources = wheelPowerSourceManager.Get();
    WheelPowerSource* source = sources != nullptr ? sources->GetPowerSource(row) : nullptr;
    if (source == nullptr) return false;
    if (!source->IsPowerSupplyling || source->CurrentStatus != WheelPowerSource::Status::Acquired) return false;
    multiplier = source->Multiplier;
    return true;
}

int32_t WheelSystemManager::TotalFromSum(float sum) {
    // NaN has no meaningful integer value and is turned into 0 before the conversion.
    if (std::isnan(sum)) return 0;
    return NumberConvert::RoundToInt32Saturating(static_cast<double>(sum));
}

void WheelSystemManager::CalculateTotalTurningValue() {
    // The sum starts at 1, so a grid with no turning wheels still gives the spawner 1. With rows
    // worth 3 and 4 and a powered multiplier of 1.5 on the second, the total is 1 + 3 + 6 = 10. A
    // single row of 1 at 1.5 gives 2.5, which rounds to 2.
    float sum = 1.f;
    if (WheelSlotManager* grid = wheelSlotManager.Get()) {
        for (int row = 0; row < grid->yCount; ++row) {
            const float value = static_cast<float>(grid->CalculateTotalTurningWheelValueByRow(row));
            float multiplier = 1.f;
            sum += CheckIfComboPowerSource(row, multiplier) ? multiplier * value : value;
        }
    }
    if (WheelSystemNumboSpawner* spawner = numboSpawner.Get()) spawner->SetNumboCreateValue(TotalFromSum(sum));
}

// A null level leaves the stage where it stands, but the steps after the move still run.
void WheelSystemManager::LevelLoaded(Level* level) {
    _level = level;
    if (level != nullptr) {
        const Vector3 at = stagePositionForLevel ? stagePositionForLevel(*level) : level->WheelSystemPoint();
        GetTransform().SetPosition(at);
    }
    CalculateTotalTurningValue();
    if (WheelLockedAreaManager* areas = wheelLockedAreaManager.Get()) areas->LevelLoaded();
    // A map change resets the speed upgrade without an upgrade event: the line keeps in step
    // with the spouts.
    if (WheelSystemNumboSpawner* spawner = numboSpawner.Get()) spawner->RefreshSpawnRate();
    if (WheelSystemInputHandler* taps = wheelInputHandler.Get()) {
        // The countdown may keep its old value, as ActivateAutoTapping reloads it. The event goes
        // out even if auto tapping was already off, so listeners need to accept a repeated false.
        taps->IsAutoTapping = false;
        taps->OnAutoTapStatusChange.Raise(false);
    }
}

// The level pointer is dropped before any early return, so it does not outlive the map even when
// progress is kept.
void WheelSystemManager::UnloadLevel() {
    _level = nullptr;
    const GameConfigs& c = GameConfigs::Current();
    if (c.EnableWheelSystemTransferBetweenLevels) return;
    if (c.WheelSystemTransferResetOnlyToNewUsers) {
        // An empty answer counts as no: progress is cleared only on a definite true. When the
        // new-users limit is off, this question is skipped and the reset goes ahead.
        const std::optional<bool> canReset = GameManager::CanResetWheelSystemProgress();
        if (!canReset.has_value() || !*canReset) return;
    }
    UnloadLevelOfRelatives();
}

void WheelSystemManager::UnloadLevelOfRelatives() {
    // A wheel in the hand belongs to a slot that is about to be emptied.
    if (WheelSystemDragInputManager* drag = dragInputManager.Get()) drag->CancelDrag();
    if (WheelSlotManager* grid = wheelSlotManager.Get()) grid->UnloadLevel();
    if (WheelBoardSlotManager* board = wheelBoardSlotManager.Get()) board->UnloadLevel();
    if (WheelPowerSourceManager* sources = wheelPowerSourceManager.Get()) sources->UnloadLevel();
    if (WheelLockedAreaManager* areas = wheelLockedAreaManager.Get()) areas->UnloadLevel();
    // Raised last, so listeners see the parts after their reset.
    OnUnloadLevel.Raise();
}

// Without everything, only drag and tap input follow the flag, and the spawner and grid keep their
// state. The board, power sources and locked areas are not touched in either case.
void WheelSystemManager::SetActiveState(bool isActive, bool everything) {
    _isActive = isActive;
    if (WheelSystemDragInputManager* drag = dragInputManager.Get()) drag->SetActiveState(isActive);
    if (WheelSystemInputHandler* taps = wheelInputHandler.Get()) taps->IsActive = isActive;
    if (everything) {
        if (WheelSystemNumboSpawner* spawner = numboSpawner.Get()) spawner->SetActiveState(isActive);
        if (WheelSlotManager* grid = wheelSlotManager.Get()) grid->SetActiveState(isActive);
    }
}

void WheelSystemManager::WheelSlotManager_OnPossibleWheelValueChanged() { CalculateTotalTurningValue(); }

// This runs on each tap and on every frame of the decay, so work added here is repeated often. The
// create value does not depend on tap speed and is not recomputed.
void WheelSystemManager::WheelSystemInputHandler_OnTappedSpeedChange(float currentTappedSpeed) {
    if (WheelSystemNumboSpawner* spawner = numboSpawner.Get()) {
        spawner->SetProductionLineBendSpeed(currentTappedSpeed);
        spawner->SetCosmeticGearSpeed(currentTappedSpeed);
    }
    if (WheelSlotManager* grid = wheelSlotManager.Get()) grid->UpdateAllSlotControllersActiveWheelTurnSpeed(currentTappedSpeed);
}

void WheelSystemManager::OnLateFrame() {
    if (!IsInitialized) return;
    if (WheelBonusGate* gate = wheelBonusGate.Get())
        gate->SetBonusValue(permanentStartCountEarned ? permanentStartCountEarned() : 0);
    const int highest = GetHighestWheelItemLevel();
    // Several rises within one frame give one event with the final level. If the record is 5 and a
    // merge makes a 6, 6 is raised; after a reset the level reads -1 and the record stays 6. The
    // field is written first, so listeners already read the new record.
    if (highest > HighestWheelLevel) {
        HighestWheelLevel = highest;
        OnHighestLevelChanged.Raise(highest);
    }
}

// Both handlers capture this manager, so a part that outlives it would otherwise call into a
// destroyed object. Parts that are already gone are skipped.
void WheelSystemManager::OnDestroy() {
    if (WheelSlotManager* grid = wheelSlotManager.Get()) grid->OnPossibleWheelValueChanged.Unsubscribe(this);
    if (WheelSystemInputHandler* taps = wheelInputHandler.Get()) taps->OnTappedSpeedChange.Unsubscribe(this);
}

} // namespace Kaltro::Tallix::WheelSystem
