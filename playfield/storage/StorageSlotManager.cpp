/*
 * Lays out the storage's cells in a grid and keeps them in step with the settings store.
 * Initialize has to come first: until then LevelLoaded and both save methods do nothing. A map
 * start sets the cell states, refills an empty storage from the saved pieces and writes the bought
 * list, which also refreshes the prices. After that the cells' events drive the saving, and each
 * save rebuilds its whole text from the live cells. The cells are held through references that can
 * turn null, so every walk over them checks.
 */
#include "playfield/storage/StorageSlotManager.h"

#include <algorithm>
#include <string>

#include "core/config/GameConfigs.h"
#include "core/utilities/GenericUtilities.h"
#include "playfield/board/DraggableNumber.h"
#include "playfield/sockets/SlotManagerBase.h"
#include "playfield/sockets/SlotServices.h"
#include "playfield/storage/StorageSlotController.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

namespace {
const GameConfigs& Configs() { return GameConfigs::Current(); }
} // namespace

// A clone takes over only the piece template. Cells, data manager and the initialized flag stay at
// their defaults, so the clone builds its own cells in its own Initialize.
StorageSlotManager::StorageSlotManager(const StorageSlotManager& other)
    : Platform::Component(other), pieceTemplate(other.pieceTemplate) {}

StorageSlotManager::~StorageSlotManager() = default;

// Null stands both for an index outside the grid and for a cell object that is gone, so callers
// need a single check.
StorageSlotController* StorageSlotManager::CellAt(int index) const {
    if (index < 0 || index >= CellCount()) return nullptr;
    return Cells[static_cast<size_t>(index)].Get();
}

void StorageSlotManager::Initialize() {
    if (IsInitialized) return;
    const GameConfigs& c = Configs();
    // A capacity below 1 is no storage at all: no cells, no prices.
    const int capacity = std::max(c.StorageCapacity, 0);
    // The reader gets the same capacity as the grid, so each entry it keeps names a cell built
    // below.
    DataManager = std::make_unique<StorageSlotDataManager>(capacity);
    const Platform::SceneObject* piece = pieceTemplate != nullptr ? pieceTemplate : DraggableNumber::CreateTemplate();
    pieceTemplate = piece;

    Platform::RectTransform& area = Platform::RectTransform::Of(Object());
    const Platform::Vector2 size = area.Size();
    const float spacing = std::max(c.StorageSlotSpacing, 0.f);
    // At least one column even for capacity 0, which keeps the divisions below defined. Seven
    // cells give 3 columns and (7 + 2) / 3 = 3 rows; capacity 0 gives 0 rows and the loop builds
    // nothing.
    const int columns = std::clamp(capacity, 1, ColumnCount);
    const int rows = (capacity + columns - 1) / columns;
    float cell = 1.f;
    if (rows > 0) {
        const float byWidth = (size.x - spacing * static_cast<float>(columns - 1)) / static_cast<float>(columns);
        const float byHeight = (size.y - spacing * static_cast<float>(rows - 1)) / static_cast<float>(rows);
        // Cells are square, so the tighter direction decides. Six cells in 320 x 220 with spacing
        // 10 allow 100 by width and 105 by height, hence 100. The floor of 1 keeps the size
        // positive when the area is too small or has no size yet.
        cell = std::max(std::min(byWidth, byHeight), 1.f);
    }
    const float step = cell + spacing;
    const float top = 0.5f * static_cast<float>(rows - 1) * step;
    Cells.clear();
    for (int i = 0; i < capacity; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        // A short last row is centred like the others.
        const int inRow = std::min(columns, capacity - row * columns);
        // Positions are symmetric around 0. With five cells and a step of 110 the first row starts
        // at -110, while the second holds two cells, at -55 and 55.
        const float left = -0.5f * static_cast<float>(inRow - 1) * step;
        StorageSlotController* slot =
            StorageSlotController::Create(area, piece, "StorageSlot" + std::to_string(i), {cell, cell});
        Platform::RectTransform::Of(slot->Object())
            .SetAnchoredPosition({left + static_cast<float>(column) * step, top - static_cast<float>(row) * step});
        slot->Initialize(i);
        slot->OnSaveDraggableData.Subscribe(this, &StorageSlotManager::Cell_OnSaveDraggableData);
        slot->OnDestroyDraggableData.Subscribe(this, &StorageSlotManager::Cell_OnDestroyDraggableData);
        slot->OnSlotStateChanged.Subscribe(this, &StorageSlotManager::Cell_OnSlotStateChanged);
        Cells.emplace_back(slot);
    }
    // Set last: a cell event arriving during the build meets the guards in the save methods and
    // cannot overwrite the stored texts with a half-built storage.
    IsInitialized = true;
}

// Looks at the configuration alone and knows nothing of purchases; LevelLoaded lays the bought
// list over the result.
std::tuple<SlotState, bool, bool> StorageSlotManager::GetSlotStateFromConfigValue(int index) {
    const SlotManagerBase::PurchaseKind kind =
        SlotManagerBase::DecodePurchaseCode(SlotManagerBase::PurchaseCodeAt(Configs().StorageSlotPurchaseTypes, index));
    return {kind.State, kind.IsRewarded, kind.IsGold};
}

void StorageSlotManager::LevelLoaded() {
    if (!IsInitialized) return;
    const std::optional<std::vector<int>> acquired = DataManager->LoadAcquiredData();
    for (int i = 0; i < CellCount(); ++i) {
        StorageSlotController* cell = CellAt(i);
        if (cell == nullptr) continue;
        auto [state, rewarded, gold] = GetSlotStateFromConfigValue(i);
        // Taken before the bought list can change the state, so a purchased cell is not mistaken
        // for a free one. The bought counts, and with them the prices, depend on this difference.
        const bool isFree = state == SlotState::Acquired;
        if (acquired && std::find(acquired->begin(), acquired->end(), i) != acquired->end()) state = SlotState::Acquired;
        cell->InitializeSlotState(state, isFree, rewarded, gold);
    }
    const bool empty = std::none_of(Cells.begin(), Cells.end(), [](const auto& ref) {
        const StorageSlotController* cell = ref.Get();
        return cell != nullptr && cell->IsFull();
    });
    if (empty) LoadNumberData();
    // Has to follow LoadNumberData, so that cells a restored piece has just made bought are in the
    // written list and in the price counts.
    SaveAcquiredData();
}

// LoadData returns its own vector, so the loop runs over a snapshot even if a cell's event
// rewrites the stored text meanwhile.
void StorageSlotManager::LoadNumberData() {
    // The reader has dropped entries outside the storage and second entries for a cell.
    for (const StorageSlotDataManager::Data& d : DataManager->LoadData()) {
        StorageSlotController* cell = CellAt(d.slotIndex);
        if (cell == nullptr) continue;
        // A piece found in a cell not bought makes it bought.
        if (cell->GetSlotState() != SlotState::Acquired) cell->ChangeSlotState(SlotState::Acquired, false);
        cell->CreateDraggableNumber(d.operation, d.level);
    }
}

void StorageSlotManager::UnloadLevel() {
    for (const auto& ref : Cells) {
        if (StorageSlotController* cell = ref.Get()) {
            cell->CancelPendingPurchase();
            cell->Unload();
        }
    }
}

// A piece leaves the stored text by being absent here: there is no removal of single entries.
// Pieces that are not saveable are passed over, and an empty storage saves an empty list.
void StorageSlotManager::SaveNumberData() {
    if (!IsInitialized) return;
    std::vector<StorageSlotDataManager::Data> data;
    for (const auto& ref : Cells) {
        const StorageSlotController* cell = ref.Get();
        const DraggableNumber* piece = cell != nullptr ? cell->ActiveDraggableObject.Get() : nullptr;
        if (piece == nullptr || !piece->IsSaveable) continue;
        data.push_back({piece->Operation, piece->Level, cell->SlotIndex});
    }
    DataManager->SaveData(data);
}

// Cells free by configuration are Acquired too and are therefore listed. The prices follow at once
// because they depend on how many cells are bought.
void StorageSlotManager::SaveAcquiredData() {
    if (!IsInitialized) return;
    std::vector<int> indices;
    for (const auto& ref : Cells)
        if (const StorageSlotController* cell = ref.Get(); cell != nullptr && cell->GetSlotState() == SlotState::Acquired)
            indices.push_back(cell->SlotIndex);
    DataManager->SaveAcquiredData(indices);
    UpdateSlotCurrencyPrices();
}

void StorageSlotManager::UpdateSlotCurrencyPrices() {
    for (int i = 0; i < CellCount(); ++i) {
        StorageSlotController* cell = CellAt(i);
        if (cell == nullptr) continue;
        const int price = GetPriceAccordingToCurrencyType(i);
        if (cell->GetSlotState() == SlotState::Buyable && !cell->IsBuyableWithRewarded) cell->SetPrice(price);
    }
}

int StorageSlotManager::GetPriceAccordingToCurrencyType(int index) const {
    const StorageSlotController* cell = CellAt(index);
    // No cell (a capacity below 1 has none): nothing to price, and no index into an empty range.
    if (cell == nullptr) return GenericUtilities::UnbuyablePrice;
    const GameConfigs& c = Configs();
    // Without the services the multiplier is 1 and the table's price stands unscaled.
    SlotServices* services = SlotServices::Instance;
    if (cell->IsBuyableWithGold)
        return SlotManagerBase::CalculatePrice(c.StorageSlotGoldPurchaseAmounts, GetBoughtGoldSlotCount(), CellCount(),
                                               services != nullptr ? services->GoldCurrencyMultiplierForLevel() : 1.f,
                                               "StorageSlotGoldPurchaseAmounts");
    return SlotManagerBase::CalculatePrice(c.StorageSlotPurchaseAmounts, GetBoughtSoftCurrencySlotCount(), CellCount(),
                                           services != nullptr ? services->SoftCurrencyMultiplierForLevel() : 1.f,
                                           "StorageSlotPurchaseAmounts");
}

// Free and rewarded cells are left out because the count is the position in the price table. With
// one free cell and two bought for soft currency the result is 2, not 3.
int StorageSlotManager::GetBoughtSoftCurrencySlotCount() const {
    return static_cast<int>(std::count_if(Cells.begin(), Cells.end(), [](const auto& ref) {
        const StorageSlotController* s = ref.Get();
        return s != nullptr && s->GetSlotState() == SlotState::Acquired && !s->IsBuyableWithGold &&
               !s->IsBuyableWithRewarded && !s->IsFree;
    }));
}

// No cell is counted both here and in the soft currency count, so buying with one currency leaves
// the other's price position alone.
int StorageSlotManager::GetBoughtGoldSlotCount() const {
    return static_cast<int>(std::count_if(Cells.begin(), Cells.end(), [](const auto& ref) {
        const StorageSlotController* s = ref.Get();
        return s != nullptr && s->GetSlotState() == SlotState::Acquired && s->IsBuyableWithGold &&
               !s->IsBuyableWithRewarded && !s->IsFree;
    }));
}

// Visits occupied cells in index order. The body exists only in this source file, so a use from
// another one would not link.
template <typename Visit> void StorageSlotManager::ForEachStoredPiece(Visit&& visit) const {
    for (const auto& ref : Cells) {
        const StorageSlotController* cell = ref.Get();
        const DraggableNumber* piece = cell != nullptr ? cell->ActiveDraggableObject.Get() : nullptr;
        if (piece != nullptr) visit(*piece);
    }
}

int StorageSlotManager::GetHighestItemLevelForOperation(MathOperationType operation) const {
    int highest = NoLevel;
    ForEachStoredPiece([&](const DraggableNumber& p) {
        if (p.Operation == operation && p.CanBeDragged && !p.IsGift) highest = std::max(highest, p.Level);
    });
    return highest;
}

// Starts at NoLowestLevel and only goes down: draggable pieces of levels 3 and 5 give 3.
int StorageSlotManager::GetLowestItemLevelForOperation(MathOperationType operation) const {
    int lowest = NoLowestLevel;
    ForEachStoredPiece([&](const DraggableNumber& p) {
        if (p.Operation == operation && p.CanBeDragged) lowest = std::min(lowest, p.Level);
    });
    return lowest;
}

void StorageSlotManager::CollectDraggablePieces(std::vector<OperationSaveEntry>& out) const {
    ForEachStoredPiece([&](const DraggableNumber& p) {
        if (p.CanBeDragged) out.push_back(OperationSaveEntry{p.Operation, p.Level});
    });
}

void StorageSlotManager::Cell_OnSaveDraggableData(DraggableNumber* piece) {
    if (piece != nullptr && piece->IsSaveable) SaveNumberData();
}

// The piece itself does not matter, since the text is rebuilt from what the cells hold.
void StorageSlotManager::Cell_OnDestroyDraggableData(DraggableNumber*) { SaveNumberData(); }

// Only a change to Acquired can add to the bought list; other changes need no write.
void StorageSlotManager::Cell_OnSlotStateChanged(StorageSlotController*, SlotState state) {
    if (state == SlotState::Acquired) SaveAcquiredData();
}

// The subscriptions are keyed by this object, so they must go before it does, or a surviving cell
// would call into a destroyed manager.
void StorageSlotManager::Unsubscribe() {
    for (const auto& ref : Cells) {
        if (StorageSlotController* cell = ref.Get()) {
            cell->OnSaveDraggableData.Unsubscribe(this);
            cell->OnDestroyDraggableData.Unsubscribe(this);
            cell->OnSlotStateChanged.Unsubscribe(this);
        }
    }
}

void StorageSlotManager::OnDestroy() { Unsubscribe(); }
