/*
 * Builds the mine's grid of board cells and names the key its pieces are stored under; the owner
 * initialises and loads it afterwards.
 */
#include "stages/mine/MineBoardSlotManager.h"

#include "core/ui/kit/UiTheme.h"
#include "platform/ui/RectTransform.h"
#include "stages/mine/MineDraggableNumber.h"

MineBoardSlotManager* MineBoardSlotManager::Create(Platform::RectTransform& parent, const Look& look) {
    Platform::RectTransform& grid = UiTheme::MakeRect(parent, "MineBoardGrid");
    UiTheme::Stretch(grid);
    auto* manager = grid.Object().AddComponent<MineBoardSlotManager>();
    // A template given in the look is used as it is; otherwise each call makes a new one.
    const Platform::SceneObject* pieceTemplate =
        look.PieceTemplate != nullptr ? look.PieceTemplate : MineDraggableNumber::CreateTemplate();
    BuildGrid(*manager, grid, look, pieceTemplate, "MineBoardSlot");
    return manager;
}

void MineBoardSlotManager::OnPrepareDataManager(std::string& dataKey, std::string& defaultText) {
    dataKey = DataKey;
    defaultText.clear();
}
