/*
 * Runs a whole board of cells: it lays them out, listens to them and mirrors their saveable pieces
 * in ActiveDraggableNumbers, the list each save is written from. Initialize must come first, as it
 * creates the data manager and subscribes to the cells; LoadData then fills the cells from the
 * saved text. From there on, creating or destroying a piece in a cell raises an event that updates
 * the list, saves and raises OnBoardChanged. The text holds operations and levels in list order
 * but no cell positions.
 */
#include "playfield/board/BoardSlotManagerBase.h"

#include <algorithm>

#include "playfield/board/BoardSlotController.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

BoardSlotManagerBase::BoardSlotManagerBase(const BoardSlotManagerBase& other)
    : Platform::Component(other), boardSlotControllers(other.boardSlotControllers) {}

void BoardSlotManagerBase::BuildGrid(BoardSlotManagerBase& manager, Platform::RectTransform& grid,
                                     const GridLook& look, const Platform::SceneObject* pieceTemplate,
                                     const std::string& cellNamePrefix) {
    const int rows = std::max(look.Rows, 0);
    const int columns = std::max(look.Columns, 0);
    const Platform::Vector2 cellSize = look.CellSize;
    // With 3 rows of 5 cells, size 180 and spacing 16, the step is 196. Columns then lie at -392,
    // -196, 0, 196 and 392 and rows at 196, 0 and -196, so cell 7 (row 1, column 2) sits in the
    // centre.
    const Platform::Vector2 step{cellSize.x + look.Spacing.x, cellSize.y + look.Spacing.y};
    // Centred on the grid: row 0 on top, column 0 on the left.
    const float left = -0.5f * (static_cast<float>(columns - 1) * step.x);
    const float top = 0.5f * (static_cast<float>(rows - 1) * step.y);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int index = r * columns + c;
            BoardSlotController* cell =
                BoardSlotController::Create(grid, pieceTemplate, cellNamePrefix + std::to_string(index), cellSize);
            Platform::RectTransform::Of(cell->Object())
                .SetAnchoredPosition({left + static_cast<float>(c) * step.x, top - static_cast<float>(r) * step.y});
            manager.boardSlotControllers.emplace_back(cell);
        }
    }
}

// The copied references still name the original board's cells; without the remap the clone would
// work on those.
void BoardSlotManagerBase::OnCloned(const Platform::CloneContext& context) {
    for (auto& cell : boardSlotControllers) context.Remap(cell);
}

void BoardSlotManagerBase::Initialize(GameplayController* controller) {
    Controller = controller;
    std::string key, defaultText;
    OnPrepareDataManager(key, defaultText);
    DataManager = std::make_unique<BoardDataManager>(std::move(key), std::move(defaultText));
    ActiveDraggableNumbers.clear();
    // Drops the handlers of an earlier Initialize, so that a second one does not leave a cell's
    // event handled twice.
    Unsubscribe();
    for (size_t i = 0; i < boardSlotControllers.size(); ++i) {
        BoardSlotControllerBase* cell = boardSlotControllers[i].Get();
        if (cell == nullptr) {
            Platform::Log::Error("BoardSlotManager: cell " + std::to_string(i) + " is missing");
            // A missing cell keeps its number, so SlotIndex stays equal to the position in
            // boardSlotControllers.
            continue;
        }
        cell->SlotIndex = static_cast<int>(i);
        cell->IsInitialized = true;
        cell->OnInitialized();
        cell->OnSaveDraggableData.Subscribe(this, &BoardSlotManagerBase::Cell_OnSaveDraggableData);
        cell->OnDestroyDraggableData.Subscribe(this, &BoardSlotManagerBase::Cell_OnDestroyDraggableData);
    }
    // Set before OnInitialize, so a derived class can already load or save from there.
    IsInitialized = true;
    OnInitialize();
}

void BoardSlotManagerBase::LoadData() {
    if (!IsInitialized || !DataManager) {
        Platform::Log::Error("BoardSlotManager: LoadData before Initialize; nothing loaded");
        return;
    }
    // A second load within a map starts from the saved text again, not on top of the pieces
    // already shown (which the saved text holds).
    for (auto& ref : boardSlotControllers)
        if (BoardSlotControllerBase* cell = ref.Get()) cell->Unload();
    ActiveDraggableNumbers.clear();

    // The saved pieces are read in full before the first is created, because each saveable piece
    // rewrites the text as it registers. Part way through the loop the text holds only the pieces
    // placed so far.
    const std::vector<BoardDataManager::Data> data = DataManager->LoadData();
    size_t placed = 0;
    for (const BoardDataManager::Data& d : data) {
        BoardSlotControllerBase* cell = GetBoardSlotControllerAtIndex(GetEmptyBoardSlotControllerSlotIndex());
        // No empty cell is left, so the rest cannot be placed either. With 15 cells and 17 saved
        // pieces, placed ends at 15 and the warning reports 2 of 17.
        if (cell == nullptr) break;
        cell->CreateDraggableNumber(d.operation, d.level);
        ++placed;
    }
    if (placed < data.size())
        Platform::Log::Warning("BoardSlotManager: " + std::to_string(data.size() - placed) + " of " +
                               std::to_string(data.size()) + " saved pieces found no empty cell and were left out");
}

DraggableNumber* BoardSlotManagerBase::CreateDraggableNumber(MathOperationType operation, int level, bool isGift) {
    // On a full board the index is -1, which the lookup turns into nullptr.
    BoardSlotControllerBase* cell = GetBoardSlotControllerAtIndex(GetEmptyBoardSlotControllerSlotIndex());
    if (cell == nullptr) return nullptr;
    // The gift mark is set in the action, so the piece already carries it when the cell raises its
    // save event.
    DraggableNumber* piece = cell->CreateDraggableNumber(operation, level, [isGift](DraggableNumber& p) {
        if (isGift) p.SetAsGift();
    });
    // A saveable piece has saved the board as it registered; any other saves it here.
    if (piece != nullptr && !piece->IsSaveable) SaveNumberData();
    return piece;
}

void BoardSlotManagerBase::SaveNumberData() {
    if (!IsInitialized || !DataManager) return;
    // The scratch list is a member so that its memory is reused from save to save. Only operation
    // and level go into it, so a gift mark or remaining time does not come back with LoadData.
    _saveScratch.clear();
    for (const auto& ref : ActiveDraggableNumbers)
        if (const DraggableNumber* piece = ref.Get()) _saveScratch.push_back({piece->Operation, piece->Level});
    DataManager->SaveData(_saveScratch);
    OnBoardChanged.Raise();
}

// Unload raises no events on purpose of the saved text: if it did, emptying the cells would
// overwrite the text piece by piece. What remains saved is left to OnUnloadLevel.
void BoardSlotManagerBase::UnloadLevel() {
    for (auto& ref : boardSlotControllers)
        if (BoardSlotControllerBase* cell = ref.Get()) cell->Unload();
    ActiveDraggableNumbers.clear();
    OnUnloadLevel();
}

void BoardSlotManagerBase::ForceEmptySlotWithRemovingLowest(MathOperationType operation) {
    if (HasEmptyBoardSlotController()) return;
    BoardSlotControllerBase* candidate = nullptr;
    for (const auto& ref : boardSlotControllers) {
        BoardSlotControllerBase* cell = ref.Get();
        if (cell == nullptr || !cell->IsFull()) continue;
        if (candidate == nullptr) {
            candidate = cell;
            continue;
        }
        const DraggableNumber* best = candidate->ActiveDraggableObject.Get();
        const DraggableNumber* here = cell->ActiveDraggableObject.Get();
        // A candidate of another operation gives way to whatever full cell comes next, so without
        // a match the last full cell remains. A matching candidate yields only to a match of
        // strictly lower level: levels 3, 1, 1 of the operation pick the first 1.
        if (best->Operation != operation || (here->Operation == operation && here->Level < best->Level))
            candidate = cell;
    }
    // Goes through the cell's event, so the piece is also unlisted and the board saved.
    if (candidate != nullptr) candidate->DestroyActiveDraggableObject();
}

bool BoardSlotManagerBase::HasEmptyBoardSlotController() const { return GetEmptyBoardSlotControllerSlotIndex() >= 0; }

int BoardSlotManagerBase::GetEmptyBoardSlotControllerSlotIndex() const {
    for (size_t i = 0; i < boardSlotControllers.size(); ++i) {
        const BoardSlotControllerBase* cell = boardSlotControllers[i].Get();
        if (cell != nullptr && !cell->IsFull()) return static_cast<int>(i);
    }
    return -1;
}

BoardSlotControllerBase* BoardSlotManagerBase::GetBoardSlotControllerAtIndex(int index) const {
    if (index < 0 || index >= CellCount()) return nullptr;
    return boardSlotControllers[static_cast<size_t>(index)].Get();
}

// This count and the next look at the cells themselves, so they include pieces that are not
// saveable and therefore not in ActiveDraggableNumbers.
int BoardSlotManagerBase::EmptyBoardSlotControllerCount() const {
    int count = 0;
    for (const auto& ref : boardSlotControllers)
        if (const BoardSlotControllerBase* cell = ref.Get(); cell != nullptr && !cell->IsFull()) ++count;
    return count;
}

int BoardSlotManagerBase::GetActiveBoardSlotCount() const {
    int count = 0;
    for (const auto& ref : boardSlotControllers)
        if (const BoardSlotControllerBase* cell = ref.Get(); cell != nullptr && cell->IsFull()) ++count;
    return count;
}

int BoardSlotManagerBase::GetHighestItemLevelForOperation(MathOperationType operation) const {
    // NoLevel lies below level 0, so a level 0 piece already raises the answer.
    int highest = NoLevel;
    for (const auto& ref : ActiveDraggableNumbers) {
        const DraggableNumber* piece = ref.Get();
        if (piece == nullptr || piece->Operation != operation || !piece->CanBeDragged || piece->IsGift) continue;
        highest = std::max(highest, piece->Level);
    }
    return highest;
}

int BoardSlotManagerBase::GetLowestItemLevelForOperation(MathOperationType operation) const {
    bool found = false;
    int lowest = NoLowestLevel;
    for (const auto& ref : ActiveDraggableNumbers) {
        const DraggableNumber* piece = ref.Get();
        if (piece == nullptr || piece->Operation != operation || !piece->CanBeDragged) continue;
        // The found flag keeps NoLowestLevel out of the comparison: a single piece of level 120
        // gives 120, where a plain minimum would give 100.
        lowest = found ? std::min(lowest, piece->Level) : piece->Level;
        found = true;
    }
    return lowest;
}

void BoardSlotManagerBase::Cell_OnSaveDraggableData(DraggableNumber* piece) {
    if (piece == nullptr || !piece->IsSaveable) return;
    // ForceSave raises this event again for a piece already listed; a second entry would save the
    // piece twice.
    const bool listed = std::any_of(ActiveDraggableNumbers.begin(), ActiveDraggableNumbers.end(),
                                    [piece](const Platform::Ref<DraggableNumber>& r) { return r.Get() == piece; });
    // New pieces go to the end of the list. If cells 0, 1 and 2 are full and 0 is merged into 2,
    // the list holds the piece of cell 1 and then the merged one, and the next load puts them in
    // cells 0 and 1.
    if (!listed) ActiveDraggableNumbers.emplace_back(piece);
    SaveNumberData();
}

void BoardSlotManagerBase::Cell_OnDestroyDraggableData(DraggableNumber* piece) {
    // References whose piece is already gone are swept out along with it. The save follows even
    // when the piece was never listed, so OnBoardChanged is raised for it too.
    std::erase_if(ActiveDraggableNumbers, [piece](const Platform::Ref<DraggableNumber>& r) {
        return r.Get() == piece || r.Get() == nullptr;
    });
    SaveNumberData();
}

void BoardSlotManagerBase::Unsubscribe() {
    for (auto& ref : boardSlotControllers) {
        if (BoardSlotControllerBase* cell = ref.Get()) {
            cell->OnSaveDraggableData.Unsubscribe(this);
            cell->OnDestroyDraggableData.Unsubscribe(this);
        }
    }
}

void BoardSlotManagerBase::OnDestroy() {
    // The cells may outlive the manager, and their events must not call into it after it is gone.
    Unsubscribe();
    OnBoardChanged.Clear();
}
