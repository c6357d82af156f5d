#pragma once
// StorageSlotManager: the storage's cells and their data. It creates StorageCapacity cells
// (none for a capacity below 1) in a grid of rows of up to ColumnCount cells, derives each
// cell's state from StorageSlotPurchaseTypes and the bought list at every map start, restores
// and saves the stored pieces and the bought list, keeps the prices current and answers the
// level queries over the stored pieces.
//
// Prices: every cell of one currency shows the same price, the currency's table
// (StorageSlotPurchaseAmounts or StorageSlotGoldPurchaseAmounts, continued past its end) at the
// number of cells already bought with that currency, times the level's multiplier in single
// precision, rounded half to even and saturated; a table that cannot give a price makes the
// cell unbuyable (GenericUtilities::UnbuyablePrice), never free.
#include <memory>
#include <tuple>
#include <vector>

#include "core/savedata/MathOperationType.h"
#include "core/savedata/OperationSaveEntry.h"
#include "playfield/sockets/SlotState.h"
#include "playfield/storage/StorageSlotDataManager.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class RectTransform;
class SceneObject;
} // namespace Platform

class DraggableNumber;
class StorageSlotController;

class StorageSlotManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(StorageSlotManager)

    static constexpr int ColumnCount = 3;
    static constexpr int NoLevel = -1;
    static constexpr int NoLowestLevel = 100;

    // --- Set by the builder: the piece template the cells use (none: one is made).
    const Platform::SceneObject* pieceTemplate = nullptr;

    std::vector<Platform::Ref<StorageSlotController>> Cells;
    std::unique_ptr<StorageSlotDataManager> DataManager;
    bool IsInitialized = false;

    StorageSlotManager() = default;
    StorageSlotManager(const StorageSlotManager& other);
    ~StorageSlotManager() override;

    // Once: capacity cells (from the configuration) laid out over this object's rectangle
    // with the configured spacing on both axes, numbered 0 upward and listened to.
    void Initialize();
    // A map started: cell states from the configuration and the bought list, then the stored
    // pieces (only onto an empty storage, so a second call on one map places nothing twice),
    // then the bought list is written again with the prices.
    void LevelLoaded();
    // The map ends: every piece goes without being saved and pending purchases grant nothing.
    void UnloadLevel();

    void SaveNumberData();
    void SaveAcquiredData();
    void UpdateSlotCurrencyPrices();
    // UnbuyablePrice for an index outside the cells.
    int GetPriceAccordingToCurrencyType(int index) const;
    int GetBoughtSoftCurrencySlotCount() const;
    int GetBoughtGoldSlotCount() const;
    // (state, rewarded, gold) of the configured purchase type of cell index.
    static std::tuple<SlotState, bool, bool> GetSlotStateFromConfigValue(int index);

    // Over the stored pieces that can be dragged: the highest level of the operation (gifts
    // not counted; NoLevel when none) and the lowest (gifts counted; NoLowestLevel when none).
    int GetHighestItemLevelForOperation(MathOperationType operation) const;
    int GetLowestItemLevelForOperation(MathOperationType operation) const;
    // The stored pieces that can be dragged (gifts included), in cell order, appended to out.
    void CollectDraggablePieces(std::vector<OperationSaveEntry>& out) const;

    int CellCount() const { return static_cast<int>(Cells.size()); }
    StorageSlotController* CellAt(int index) const;

    void OnDestroy() override;

private:
    void LoadNumberData();
    void Unsubscribe();
    void Cell_OnSaveDraggableData(DraggableNumber* piece);
    void Cell_OnDestroyDraggableData(DraggableNumber* piece);
    void Cell_OnSlotStateChanged(StorageSlotController* cell, SlotState state);
    template <typename Visit> void ForEachStoredPiece(Visit&& visit) const;
};
