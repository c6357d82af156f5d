#pragma once
// BoardSlotManager: the main merge board below the playfield. Every normal map starts with a
// fresh board: leaving a map leaves one addition piece of level 0 saved ("+1"), two before
// the first-play tutorial is completed ("+1_+1"); a bonus level leaves the board as it is.
#include <string>

#include "playfield/board/BoardSlotManagerBase.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

class BoardSlotManager : public BoardSlotManagerBase {
public:
    PLATFORM_CLONEABLE(BoardSlotManager)

    static constexpr const char* DataKey = "LastSavedMathOperatorOnBoardData";
    static constexpr const char* DefaultText = "+1_+1";
    static constexpr const char* UnloadTextAfterTutorial = "+1";
    static constexpr const char* UnloadTextBeforeTutorial = "+1_+1";
    // The configuration has no board size: the board is 3 rows of 5 cells.
    static constexpr int DefaultRows = 3;
    static constexpr int DefaultColumns = 5;

    // PieceTemplate nullptr: a DraggableNumber template is made (DraggableNumber::CreateTemplate).
    struct Look : GridLook {
        Look() : GridLook{DefaultRows, DefaultColumns, {180.f, 180.f}} {}
    };

    // The board under parent: a grid object (stretched over parent) holding Rows x Columns
    // cells in row order, left to right and top to bottom, already listed in
    // boardSlotControllers. Not initialised yet.
    static BoardSlotManager* Create(Platform::RectTransform& parent, const Look& look);
    static BoardSlotManager* Create(Platform::RectTransform& parent) { return Create(parent, Look{}); }

    void OnPrepareDataManager(std::string& dataKey, std::string& defaultText) override;
    void OnInitialize() override {}
    void OnUnloadLevel() override;
};
