/*
 * Builds the covers over the wheel grid and keeps their open or locked state in step with the
 * configuration and the save. Initialize makes the areas, sets their states silently, then saves
 * and prices them; later an area's change event leads back to the same save. The position in the
 * list links an area with its cell rectangle and its configured type. The grid must be in place
 * before Initialize, because the rectangles are measured from its cell positions at that moment.
 */
#include "stages/wheel/WheelLockedAreaManager.h"

#include <algorithm>
#include <span>

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "stages/wheel/WheelLockedArea.h"
#include "stages/wheel/WheelSlotManager.h"

using namespace Platform;

namespace Kaltro::Tallix::WheelSystem {

// Only the scene settings are copied. The areas, the data manager and IsInitialized start at their
// defaults, so a clone makes its own areas in its own Initialize.
WheelLockedAreaManager::WheelLockedAreaManager(const WheelLockedAreaManager& other)
    : Component(other), wheelSlotManager(other.wheelSlotManager),
      wheelLockedAreaTemplate(other.wheelLockedAreaTemplate), areaDatas(other.areaDatas) {}

void WheelLockedAreaManager::OnCloned(const CloneContext& context) { context.Remap(wheelSlotManager); }

void WheelLockedAreaManager::Initialize() {
    if (IsInitialized) return;
    WheelLockedAreas.clear();
    DataManager = std::make_unique<WheelLockedAreaDataManager>();
    for (int i = 0; i < static_cast<int>(areaDatas.size()); ++i) {
        const Rect rect = CalculateAreaRect(i);
        WheelLockedArea* area = CreateWheelLockedArea(rect);
        if (area == nullptr) continue;
        area->Initialize(i, rect.width, rect.height, SlotState::None, false);
        area->OnAreaStateChanged.Subscribe(this, [this](WheelLockedArea* a, SlotState s) {
            WheelLockedArea_OnAreaStateChanged(a, s);
        });
    }
    InitializeLockedAreasByData();
    // Has to be set before the save: SaveAcquiredData returns at once while it is false, and the
    // first prices, which it also sets, would be missing too.
    IsInitialized = true;
    SaveAcquiredData();
}

Rect WheelLockedAreaManager::CalculateAreaRect(int areaIndex) const {
    const WheelSlotManager* grid = wheelSlotManager.Get();
    if (grid == nullptr || areaIndex < 0 || areaIndex >= static_cast<int>(areaDatas.size())) return Rect();
    const WheelLockedAreaData& data = areaDatas[static_cast<size_t>(areaIndex)];
    const Vector3 s = grid->CalculateCellWorldPosition(data.startCellCoord.x, data.startCellCoord.y);
    const Vector3 e = grid->CalculateCellWorldPosition(data.endCellCoord.x, data.endCellCoord.y);
    // The grid's cell sizes are in its own units: in the world they take the grid's scale.
    const Vector3 scale = grid->GetTransform().LossyScale();
    const float w = grid->xCellSize * scale.x;
    const float h = grid->yCellSize * scale.y;
    // Reaches 0.4 of a cell beyond the outer cells' positions on each side: with w = 1 and corner
    // cells at x = 2 and x = 4 it runs from 1.6 to 4.4. The min and max accept the two corners in
    // either order.
    return Rect::MinMax(std::min(s.x, e.x) - 0.4f * w, std::min(s.y, e.y) - 0.4f * h, std::max(s.x, e.x) + 0.4f * w,
                        std::max(s.y, e.y) + 0.4f * h);
}

WheelLockedArea* WheelLockedAreaManager::CreateWheelLockedArea(const Rect& rect) {
    if (wheelLockedAreaTemplate == nullptr) {
        Log::Error("WheelLockedAreaManager: no locked-area template is set; no area is made");
        return nullptr;
    }
    SceneObject* made = Scene::Instantiate(*wheelLockedAreaTemplate, &Object());
    WheelLockedArea* area = made != nullptr ? made->GetComponent<WheelLockedArea>() : nullptr;
    if (area == nullptr) {
        if (made != nullptr) made->Destroy();
        Log::Error("WheelLockedAreaManager: the locked-area template holds no area; no area is made");
        return nullptr;
    }
    // In front of the cells, by AreaOffsetZ in the stage's own units; the area keeps world size.
    const Vector3 parentScale = GetTransform().LossyScale();
    const Vector2 centre = rect.Center();
    made->GetTransform().SetPosition({centre.x, centre.y, GetTransform().Position().z + AreaOffsetZ * parentScale.z});
    made->GetTransform().SetRotation(Quaternion::Identity());
    const auto inverse = [](float v) { return v != 0.f ? 1.f / v : 1.f; };
    // Cancels the manager's world scale, since the rectangle is already in world units: a parent
    // scale of 2 gives a local 0.5 and so a world scale of 1. A zero scale falls back to 1 to
    // avoid dividing by it.
    made->GetTransform().SetLocalScale({inverse(parentScale.x), inverse(parentScale.y), inverse(parentScale.z)});
    WheelLockedAreas.push_back(area);
    return area;
}

void WheelLockedAreaManager::GetLockedAreaStateFromConfigValue(int index, SlotState& state, bool& isRewarded,
                                                               bool& isGold) {
    state = SlotState::Acquired;
    isRewarded = false;
    isGold = false;
    const std::vector<int>& types = GameConfigs::Current().WheelSystemLockedAreaPurchaseTypes;
    if (index < 0 || index >= static_cast<int>(types.size())) return;
    switch (types[static_cast<size_t>(index)]) {
    case 1: state = SlotState::Buyable; break;
    case 2: state = SlotState::Buyable; isRewarded = true; break;
    case 3: state = SlotState::Buyable; isGold = true; break;
    default: break;
    }
}

void WheelLockedAreaManager::InitializeLockedAreasByData() {
    const std::optional<std::vector<int>> acquired =
        DataManager ? DataManager->LoadAcquiredData() : std::optional<std::vector<int>>();
    for (size_t i = 0; i < WheelLockedAreas.size(); ++i) {
        WheelLockedArea* area = WheelLockedAreas[i];
        if (area == nullptr) continue;
        SlotState state = SlotState::Acquired;
        bool isRewarded = false;
        bool isGold = false;
        GetLockedAreaStateFromConfigValue(static_cast<int>(i), state, isRewarded, isGold);
        // The save can only open an area, never lock one. The purchase flags keep their configured
        // values even then, and the price counting relies on that. A saved index that matches no
        // area has no effect.
        if (acquired && std::find(acquired->begin(), acquired->end(), static_cast<int>(i)) != acquired->end())
            state = SlotState::Acquired;
        area->SetIsBuyableWithRewarded(isRewarded);
        area->SetIsBuyableWithGold(isGold);
        area->ChangeFieldState(state, true);
    }
}

void WheelLockedAreaManager::SaveAcquiredData() {
    if (!IsInitialized || !DataManager) return;
    std::vector<int> acquired;
    // Areas that are open by configuration are written too, so they stay open if their configured
    // type changes later, until a progress reset.
    for (const WheelLockedArea* area : WheelLockedAreas)
        if (area != nullptr && area->AreaState == SlotState::Acquired) acquired.push_back(area->AreaIndex);
    DataManager->SaveAcquiredData(acquired);
    UpdateAreaCurrencyPrices();
}

// Money and gold areas are counted separately, and each takes the next entry of its own table.
// Types 0, 1, 3, 2, 1 ask for money entries 0, 1 and 2 for areas 0, 1 and 4, gold entry 0 for area
// 2 and nothing for area 3. Areas already open still use up their entry, so a purchase does not
// shift the prices of the others.
void WheelLockedAreaManager::UpdateAreaCurrencyPrices() {
    const GameConfigs& c = GameConfigs::Current();
    const std::span<const int> money(c.WheelSystemLockedAreaPurchaseAmounts);
    const std::span<const int> gold(c.WheelSystemLockedAreaGoldPurchaseAmounts);
    int m = 0;
    int g = 0;
    for (WheelLockedArea* area : WheelLockedAreas) {
        if (area == nullptr) continue;
        if (!area->IsBuyableWithRewarded && !area->IsBuyableWithGold) {
            area->SetPrice(GenericUtilities::PriceFromTable(money, m, "WheelSystemLockedAreaPurchaseAmounts"));
            ++m;
        } else if (area->IsBuyableWithGold) {
            area->SetPrice(GenericUtilities::PriceFromTable(gold, g, "WheelSystemLockedAreaGoldPurchaseAmounts"));
            ++g;
        }
    }
}

void WheelLockedAreaManager::LevelLoaded() { UpdateAreaCurrencyPrices(); }

void WheelLockedAreaManager::UnloadLevel() {
    // Cleared first, because the next call reads the store again; with no saved list found, only
    // the configured states remain.
    if (DataManager) DataManager->ResetSaveData();
    InitializeLockedAreasByData();
}

void WheelLockedAreaManager::WheelLockedArea_OnAreaStateChanged(WheelLockedArea*, SlotState state) {
    if (state == SlotState::Acquired) SaveAcquiredData();
}

WheelLockedArea* WheelLockedAreaManager::GetArea(int index) const {
    if (index < 0 || index >= static_cast<int>(WheelLockedAreas.size())) return nullptr;
    return WheelLockedAreas[static_cast<size_t>(index)];
}

// Compares cell coordinates, not world rectangles, with both corners included: start (2, 1) and
// end (4, 1) lock three cells. Any state but Acquired counts as locked. Before Initialize there
// are no areas, so no cell is locked.
bool WheelLockedAreaManager::IsCellLocked(int x, int y) const {
    for (size_t i = 0; i < WheelLockedAreas.size() && i < areaDatas.size(); ++i) {
        const WheelLockedArea* area = WheelLockedAreas[i];
        if (area == nullptr || area->AreaState == SlotState::Acquired) continue;
        const WheelLockedAreaData& d = areaDatas[i];
        if (x >= std::min(d.startCellCoord.x, d.endCellCoord.x) && x <= std::max(d.startCellCoord.x, d.endCellCoord.x) &&
            y >= std::min(d.startCellCoord.y, d.endCellCoord.y) && y <= std::max(d.startCellCoord.y, d.endCellCoord.y))
            return true;
    }
    return false;
}

void WheelLockedAreaManager::OnDestroy() {
    // The areas are children of the manager and drop their subscribers when they go.
    WheelLockedAreas.clear();
}

} // namespace Kaltro::Tallix::WheelSystem
