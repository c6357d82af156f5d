#include "playfield/board/BoardSlotManager.h"

#include <algorithm>

#include "core/ui/kit/UiTheme.h"
#include "playfield/board/BoardServices.h"
#include "playfield/board/BoardSlotController.h"

BoardSlotManager* BoardSlotManager::Create(Platform::RectTransform& parent, const Look& look) {
    Platform::RectTransform& grid = UiTheme::MakeRect(parent, "BoardGrid");
    UiTheme::Stretch(grid);
    auto* manager = grid.Object().AddComponent<BoardSlotManager>();
    const Platform::SceneObject* pieceTemplate =
        look.PieceTemplate != nullptr ? look.PieceTemplate : DraggableNumber::CreateTemplate();
    const int rows = std::max(look.Rows, 0);
    const int columns = std::max(look.Columns, 0);
    const Platform::Vector2 step{look.CellSize.x + look.Spacing.x, look.CellSize.y + look.Spacing.y};
    // Centred on the grid: row 0 on top, column 0 on the left.
    const float left = -0.5f * (static_cast<float>(columns - 1) * step.x);
    const float top = 0.5f * (static_cast<float>(rows - 1) * step.y);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int index = r * columns + c;
            BoardSlotController* cell =
                BoardSlotController::Create(grid, pieceTemplate, "BoardSlot" + std::to_string(index), look.CellSize);
            Platform::RectTransform::Of(cell->Object())
                .SetAnchoredPosition({left + static_cast<float>(c) * step.x, top - static_cast<float>(r) * step.y});
            manager->boardSlotControllers.emplace_back(cell);
        }
    }
    return manager;
}

void BoardSlotManager::OnPrepareDataManager(std::string& dataKey, std::string& defaultText) {
    dataKey = DataKey;
    defaultText = DefaultText;
}

void BoardSlotManager::OnUnloadLevel() {
    BoardServices& services = BoardServices::Get();
    if (services.IsBonusLevel() || !DataManager) return;
    DataManager->SetLastSavedMathOperatorOnBoardData(services.IsTutorialCompleted() ? UnloadTextAfterTutorial
                                                                                    : UnloadTextBeforeTutorial);
}
