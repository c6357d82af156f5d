/*
 * Creates the power sources of the wheel grid and the pipes between them, then keeps their power
 * in step with the grid. Initialize builds the data manager, the sources, the pipes and the
 * statuses in that order, because later steps read what earlier ones made. Row reports and unlock
 * events both lead to UpdateEachPowerSourcePowerSupplyStatus, which recomputes every row from the
 * bottom; an unlock then saves as well. Both lists are indexed by row and may hold empty entries,
 * so users check for null.
 */
#include "stages/wheel/WheelPowerSourceManager.h"

#include <span>

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "stages/wheel/WheelSlotController.h"
#include "stages/wheel/WheelSlotManager.h"

namespace Kaltro::Tallix::WheelSystem {

using Platform::Scene;
using Platform::SceneObject;
using Platform::Vector3;

namespace {
// The pipes stand at this scale between two sources.
constexpr float PipeScale = 1.5f;
} // namespace

// Takes over the grid and the templates only. The built sources, pipes and data manager stay
// behind, so a clone makes its own in Initialize.
WheelPowerSourceManager::WheelPowerSourceManager(const WheelPowerSourceManager& other)
    : Component(other), wheelSlotManager(other.wheelSlotManager), wheelPowerSourceTemplate(other.wheelPowerSourceTemplate),
      wheelPowerSourcePipeTemplate(other.wheelPowerSourcePipeTemplate) {}

void WheelPowerSourceManager::OnCloned(const Platform::CloneContext& context) {
    context.Remap(wheelSlotManager);
    context.Remap(wheelPowerSourceTemplate);
    context.Remap(wheelPowerSourcePipeTemplate);
}

// Example: the table {0, 1, 2} gives Acquired for row 0, Watchable for rows 1 and 2, and Acquired
// for row 3, which lies beyond it.
WheelPowerSource::Status WheelPowerSourceManager::ConfiguredStatus(int row) {
    const std::vector<int>& types = GameConfigs::Current().WheelSystemPowerSourcesPurchaseTypes;
    if (row >= 0 && static_cast<size_t>(row) < types.size() && (types[row] == 1 || types[row] == 2))
        return WheelPowerSource::Status::Watchable;
    return WheelPowerSource::Status::Acquired;
}

// The empty table is handled before the lookup. The static flag keeps the error to one line,
// although this is called once for each row.
float WheelPowerSourceManager::ConfiguredMultiplier(int row) {
    const std::vector<float>& table = GameConfigs::Current().WheelSystemPowerSourcesLevelBottomToTop;
    if (table.empty()) {
        static bool said = false;
        if (!said) Platform::Log::Error("WheelSystemPowerSourcesLevelBottomToTop is empty; every power source multiplies by 1");
        said = true;
        return 1.f;
    }
    return GenericUtilities::GetContinousData(std::span<const float>(table), row);
}

float WheelPowerSourceManager::CellHeight() const {
    const WheelSlotManager* grid = wheelSlotManager.Get();
    return grid != nullptr ? grid->yCellSize : 1.f;
}

// The half cell centres the source in its row, with the lower edge of row 0 at the manager's
// origin. Example: with a cell height of 1.2, row 2 stands at 2.5 * 1.2 = 3.
Vector3 WheelPowerSourceManager::CalculateCellLocalPosition(int row) const {
    return {0.f, (static_cast<float>(row) + 0.5f) * CellHeight(), 0.f};
}

// Null also comes back for a row inside the grid whose source could not be made.
WheelPowerSource* WheelPowerSourceManager::GetPowerSource(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= WheelPowerSources.size()) return nullptr;
    return WheelPowerSources[row].Get();
}

void WheelPowerSourceManager::Initialize() {
    if (IsInitialized) return;
    WheelSlotManager* grid = wheelSlotManager.Get();
    if (grid != nullptr) grid->OnComboRow.Subscribe(this, &WheelPowerSourceManager::WheelSlotManager_OnComboRow);
    DataManager = std::make_unique<WheelPowerSourceDataManager>(grid != nullptr ? grid->yCount : 0);
    InstantiateWheelPowerSources();
    InstantiateWheelPowerSourcesPipe();
    InitializePowerSourcesByData();
    // Set last, because SaveAcquiredData does nothing before it; a half-built list cannot replace
    // the saved one.
    IsInitialized = true;
}

void WheelPowerSourceManager::InstantiateWheelPowerSources() {
    WheelSlotManager* grid = wheelSlotManager.Get();
    if (grid == nullptr || grid->yCount <= 0) return;
    if (!wheelPowerSourceTemplate) wheelPowerSourceTemplate = Platform::Ref<SceneObject>(WheelPowerSource::CreateTemplate());
    const SceneObject* source = wheelPowerSourceTemplate.Get();
    // The list gets its full size first, so a row skipped below leaves an empty entry and the
    // index still equals the row.
    WheelPowerSources.assign(static_cast<size_t>(grid->yCount), Platform::Ref<WheelPowerSource>());
    for (int r = 0; r < grid->yCount; ++r) {
        SceneObject* object = Scene::Instantiate(*source, &Object());
        if (object == nullptr) continue;
        object->SetName("WheelPowerSource_" + std::to_string(r));
        object->GetTransform().SetLocalPositionAndRotation(CalculateCellLocalPosition(r), Platform::Quaternion::Identity());
        object->SetActive(true);
        WheelPowerSource* wps = object->GetComponent<WheelPowerSource>();
        if (wps == nullptr) {
            Platform::Log::Error("WheelPowerSourceManager: the power source template has no WheelPowerSource");
            object->Destroy();
            continue;
        }
        // Watchable is only a starting value; InitializePowerSourcesByData sets the real status
        // later in the same Initialize call.
        wps->Initialize(WheelPowerSource::Status::Watchable, ConfiguredMultiplier(r),
                        grid->GetWheelSlotControllerByIndex(0, r));
        wps->IsActive = true;
        wps->OnStatusChangedToAcquired.Subscribe(this, [this] { Wps_OnStatusChangedToAcquired(); });
        WheelPowerSources[r] = Platform::Ref<WheelPowerSource>(wps);
    }
}

// Placement scales the pipe by PipeScale, so the mesh is made shorter by that factor: length 3
// gives a mesh of 2, and 2 * 1.5 is 3 again. A length of zero or less counts as 1. The thickness
// is not compensated and grows with the scale.
SceneObject* WheelPowerSourceManager::CreatePipeTemplate(float length) {
    SceneObject* root = Scene::CreateTemplate("WheelPowerSourcePipe");
    const auto metal =
        Platform::Material::Create(Platform::ShaderKind::Lit, Platform::Color(0.55f, 0.6f, 0.66f, 1.f), "WheelPowerSourcePipe");
    // Upright, length world units long at the pipes' scale (from one source to the next).
    const float meshLength = (length > 0.f ? length : 1.f) / PipeScale;
    root->AddComponent<Platform::MeshRenderer>(Platform::MeshFactory::Cylinder(0.12f, meshLength, 12, Platform::Axis::Y),
                                               metal);
    return root;
}

void WheelPowerSourceManager::InstantiateWheelPowerSourcesPipe() {
    WheelPowerSourcePipes.clear();
    if (WheelPowerSources.size() < 2) return;
    if (!wheelPowerSourcePipeTemplate) wheelPowerSourcePipeTemplate = Platform::Ref<SceneObject>(CreatePipeTemplate(CellHeight()));
    const SceneObject* pipeTemplate = wheelPowerSourcePipeTemplate.Get();
    // One pipe fewer than sources. A pair with a missing source keeps an empty entry, so pipe r
    // still belongs to rows r and r + 1.
    WheelPowerSourcePipes.assign(WheelPowerSources.size() - 1, Platform::Ref<SceneObject>());
    for (size_t r = 0; r + 1 < WheelPowerSources.size(); ++r) {
        const WheelPowerSource* lower = WheelPowerSources[r].Get();
        const WheelPowerSource* upper = WheelPowerSources[r + 1].Get();
        if (lower == nullptr || upper == nullptr) continue;
        // Halfway between the two sources, moved by -1 in z: sources at y 0.5 and 1.5 put the pipe
        // at y 1.
        const Vector3 at = (lower->GetTransform().Position() + upper->GetTransform().Position()) * 0.5f +
                           Vector3(0.f, 0.f, -1.f);
        SceneObject* pipe = Scene::Instantiate(*pipeTemplate, at, Platform::Quaternion::Identity(), &Object());
        if (pipe == nullptr) continue;
        pipe->SetName("WheelPowerSourcePipe_" + std::to_string(r));
        pipe->GetTransform().SetLocalScale(Vector3::One() * PipeScale);
        pipe->SetActive(true);
        WheelPowerSourcePipes[r] = Platform::Ref<SceneObject>(pipe);
    }
}

// The configuration gives the base status, and a saved row can only raise it to Acquired. Example:
// with rows 1 and 2 configured Watchable and rows 0 and 1 saved, row 2 alone stays Watchable. The
// status is written directly, without the event, so loading does not trigger a save.
void WheelPowerSourceManager::InitializePowerSourcesByData() {
    const std::optional<std::vector<int>> acquired =
        DataManager != nullptr ? DataManager->LoadAcquiredData() : std::optional<std::vector<int>>();
    for (size_t r = 0; r < WheelPowerSources.size(); ++r) {
        WheelPowerSource* wps = WheelPowerSources[r].Get();
        if (wps == nullptr) continue;
        WheelPowerSource::Status status = ConfiguredStatus(static_cast<int>(r));
        if (acquired.has_value())
            for (int row : *acquired)
                if (row == static_cast<int>(r)) status = WheelPowerSource::Status::Acquired;
        wps->CurrentStatus = status;
        wps->HandleStatusChanges();
    }
    UpdateEachPowerSourcePowerSupplyStatus();
}

// One blocked row stops all rows above it: with first cells full, empty, full, the rows get true,
// false, false. Only turning is passed upward, so a row that is Watchable or lacks a full combo
// still lets the power through.
void WheelPowerSourceManager::UpdateEachPowerSourcePowerSupplyStatus() {
    WheelSlotManager* grid = wheelSlotManager.Get();
    bool upstream = true; // row 0 takes the power in
    for (size_t r = 0; r < WheelPowerSources.size(); ++r) {
        WheelPowerSource* wps = WheelPowerSources[r].Get();
        const WheelSlotController* first =
            grid != nullptr ? grid->GetWheelSlotControllerByIndex(0, static_cast<int>(r)) : nullptr;
        const bool canTurn = upstream && first != nullptr && first->IsFull() && !first->IsDragging;
        if (wps != nullptr) {
            // CanTurn goes first because the next call reads it, and the slot is told about
            // blocking in the same step.
            wps->SetCanTurnState(canTurn);
            wps->SetPowerSourceFullyPoweredState(canTurn && wps->IsFullCombo &&
                                                 wps->CurrentStatus == WheelPowerSource::Status::Acquired);
        }
        // Pipe r - 1 leads into row r, so it shows when row r can turn, which already requires the
        // row below to turn.
        if (r >= 1 && r - 1 < WheelPowerSourcePipes.size())
            if (SceneObject* pipe = WheelPowerSourcePipes[r - 1].Get(); pipe != nullptr && pipe->ActiveSelf() != canTurn)
                pipe->SetActive(canTurn);
        upstream = canTurn;
    }
}

// Collects every acquired row from the bottom up, including those acquired by configuration rather
// than by an advertisement.
void WheelPowerSourceManager::SaveAcquiredData() {
    if (!IsInitialized || DataManager == nullptr) return;
    std::vector<int> rows;
    for (size_t r = 0; r < WheelPowerSources.size(); ++r)
        if (const WheelPowerSource* wps = WheelPowerSources[r].Get();
            wps != nullptr && wps->CurrentStatus == WheelPowerSource::Status::Acquired)
            rows.push_back(static_cast<int>(r));
    DataManager->SaveAcquiredData(rows);
}

void WheelPowerSourceManager::SetActiveState(bool isActive) {
    if (IsActive != isActive) IsActive = isActive;
}

void WheelPowerSourceManager::UnloadLevel() {
    // The record is cleared before the statuses are applied again; in the other order the saved
    // rows would come back as Acquired.
    if (DataManager != nullptr) DataManager->ResetSaveData();
    InitializePowerSourcesByData();
}

// A row without a source changes no flag, but the rule still runs, since it also depends on the
// first cells and on dragging.
void WheelPowerSourceManager::WheelSlotManager_OnComboRow(int row, bool full) {
    if (WheelPowerSource* wps = GetPowerSource(row)) wps->IsFullCombo = full;
    UpdateEachPowerSourcePowerSupplyStatus();
}

void WheelPowerSourceManager::Wps_OnStatusChangedToAcquired() {
    UpdateEachPowerSourcePowerSupplyStatus();
    SaveAcquiredData();
}

// Removes the subscriptions made during Initialize, so neither the grid nor a source that outlives
// this manager calls into it. Either may already be gone, hence the null checks.
void WheelPowerSourceManager::OnDestroy() {
    if (WheelSlotManager* grid = wheelSlotManager.Get()) grid->OnComboRow.Unsubscribe(this);
    for (auto& ref : WheelPowerSources)
        if (WheelPowerSource* wps = ref.Get()) wps->OnStatusChangedToAcquired.Unsubscribe(this);
}

} // namespace Kaltro::Tallix::WheelSystem
