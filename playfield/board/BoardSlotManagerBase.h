#pragma once
// BoardSlotManagerBase: all cells of one merge board. It numbers them, restores and saves the
// pieces (BoardDataManager), creates new pieces in the first empty cell, makes room on a full
// board and answers the other parts' queries about empty cells and piece levels.
//
// Saving: a cell's OnSaveDraggableData lists the piece (only when it is saveable) and saves;
// its OnDestroyDraggableData unlists it and saves. Every save rewrites the whole text from
// ActiveDraggableNumbers (in list order) and raises OnBoardChanged.
#include <memory>
#include <string>
#include <vector>

#include "core/savedata/MathOperationType.h"
#include "playfield/board/BoardDataManager.h"
#include "playfield/board/BoardSlotControllerBase.h"
#include "playfield/board/DraggableNumber.h"
#include "platform/events/Event.h"
#include "platform/math/Vector2.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class GameplayController;

namespace Platform {
class RectTransform;
class SceneObject;
} // namespace Platform

class BoardSlotManagerBase : public Platform::Component {
public:
    static constexpr int NoLevel = -1;          // highest-level answer when none
    static constexpr int NoLowestLevel = 100;   // lowest-level answer when none

    // A board's grid: Rows x Columns cells of CellSize, Spacing apart. Each kind's Look gives
    // its own defaults.
    struct GridLook {
        int Rows = 0;
        int Columns = 0;
        Platform::Vector2 CellSize{};
        Platform::Vector2 Spacing{16.f, 16.f};
        // nullptr: the kind's own piece template is made.
        const Platform::SceneObject* PieceTemplate = nullptr;
    };

    // Set in the scene: the cells in index order.
    std::vector<Platform::Ref<BoardSlotControllerBase>> boardSlotControllers;

    bool IsInitialized = false;
    // The saveable pieces on the board in the order they were registered.
    std::vector<Platform::Ref<DraggableNumber>> ActiveDraggableNumbers;
    std::unique_ptr<BoardDataManager> DataManager;
    GameplayController* Controller = nullptr;

    // Raised after every save.
    Platform::Event<> OnBoardChanged;

    BoardSlotManagerBase() = default;
    // A copy takes the scene settings only (no data manager, pieces or listeners).
    BoardSlotManagerBase(const BoardSlotManagerBase& other);

    // Stores the controller, creates the data manager from OnPrepareDataManager, numbers the
    // cells 0 .. n - 1, initialises them and listens to them; then OnInitialize.
    void Initialize(GameplayController* controller);
    // Creates the saved pieces, in saved order, in the first empty cells; each registers and
    // saves, so the text is written again in the current form. Pieces beyond the last cell
    // have no place: they are left out (one info line says how many).
    void LoadData();
    // Nothing when no cell is empty; else a piece in the first empty cell (a gift when asked).
    DraggableNumber* CreateDraggableNumber(MathOperationType operation, int level, bool isGift);
    // Nothing before initialisation; else writes the text and raises OnBoardChanged.
    void SaveNumberData();
    // Every cell unloads (no events), the list is cleared, then OnUnloadLevel.
    void UnloadLevel();
    // On a full board, removes the lowest-level piece of the operation (the first on ties),
    // or the piece in the last cell when the board holds none of it. Nothing when a cell is empty.
    void ForceEmptySlotWithRemovingLowest(MathOperationType operation);

    bool HasEmptyBoardSlotController() const;
    int GetEmptyBoardSlotControllerSlotIndex() const; // -1 when full
    // The cell for 0 <= index < count, else nullptr.
    BoardSlotControllerBase* GetBoardSlotControllerAtIndex(int index) const;
    int EmptyBoardSlotControllerCount() const;
    int GetActiveBoardSlotCount() const;
    // Over the listed pieces that can be dragged: the highest level (gifts not counted; -1
    // when none) and the lowest (gifts counted; 100 when none).
    int GetHighestItemLevelForOperation(MathOperationType operation) const;
    int GetLowestItemLevelForOperation(MathOperationType operation) const;
    int CellCount() const { return static_cast<int>(boardSlotControllers.size()); }

    virtual void OnPrepareDataManager(std::string& dataKey, std::string& defaultText) = 0;
    virtual void OnInitialize() = 0;
    virtual void OnUnloadLevel() = 0;

    // Handlers of the cells' events.
    void Cell_OnSaveDraggableData(DraggableNumber* piece);
    void Cell_OnDestroyDraggableData(DraggableNumber* piece);

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

protected:
    // Fills grid with the look's cells of pieceTemplate (named cellNamePrefix + index), centred
    // on it in row order (row 0 on top, column 0 on the left), and lists them in manager's
    // boardSlotControllers. Negative counts give no cells.
    static void BuildGrid(BoardSlotManagerBase& manager, Platform::RectTransform& grid, const GridLook& look,
                          const Platform::SceneObject* pieceTemplate, const std::string& cellNamePrefix);

    void Unsubscribe();
    std::vector<BoardDataManager::Data> _saveScratch;
};
