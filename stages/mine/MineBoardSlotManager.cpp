#include "stages/mine/MineBoardSlotManager.h"

#include <algorithm>

#include "core/ui/kit/UiTheme.h"
#include "playfield/board/BoardSlotController.h"
#include "platform/ui/RectTransform.h"
#include "stages/mine/MineDraggableNumber.h"

MineBoardSlotManager* MineBoardSlotManager::Create(Platform::RectTransform& parent, const Look& look) {
    Platform::RectTransform& grid = UiTheme::MakeRect(parent, "MineBoardGrid");
    UiTheme::Stretch(grid);
    auto* manager = grid.Object().AddComponent<MineBoardSlotManager>();
    const Platform::SceneObject* pieceTemplate =
        look.PieceTemplate != nullptr ? look.PieceTemplate : MineDraggableNumber::CreateTemplate();
    const int rows = std::max(look.Rows, 0);
    const int columns = std::max(look.Columns, 0);
    const Platform::Vector2 step{look.CellSize.x + look.Spacing.x, look.CellSize.y + look.Spacing.y};
    // Centred on the grid: row 0 on top, column 0 on the left.
    const float left = -0.5f * (static_cast<float>(columns - 1) * step.x);
    const float top = 0.5f * (static_cast<float>(rows - 1) * step.y);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int index = r * columns + c;
            BoardSlotController* cell = BoardSlotController::Create(grid, pieceTemplate, "MineBoardSlot" + std::to_string(index),
                                                                    look.CellSize);
            Platform::RectTransform::Of(cell->Object())
                .SetAnchoredPosition({left + static_cast<float>(c) * step.x, top - static_cast<float>(r) * step.y});
            manager->boardSlotControllers.emplace_back(cell);
        }
    }
    return manager;
}

void MineBoardSlotManager::OnPrepareDataManager(std::string& dataKey, std::string& defaultText) {
    dataKey = DataKey;
    defaultText.clear();
}
