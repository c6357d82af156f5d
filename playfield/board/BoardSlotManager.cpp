/*
 * Creates the main board's grid and supplies the storage key and texts the base class works with.
 * Create only builds the cells; Initialize and then LoadData have to follow before saved pieces
 * appear. On leaving a normal map the saved text is replaced by a starting board.
 */
#include "playfield/board/BoardSlotManager.h"

#include "core/ui/kit/UiTheme.h"
#include "playfield/board/BoardServices.h"

BoardSlotManager* BoardSlotManager::Create(Platform::RectTransform& parent, const Look& look) {
    Platform::RectTransform& grid = UiTheme::MakeRect(parent, "BoardGrid");
    UiTheme::Stretch(grid);
    auto* manager = grid.Object().AddComponent<BoardSlotManager>();
    const Platform::SceneObject* pieceTemplate =
        look.PieceTemplate != nullptr ? look.PieceTemplate : DraggableNumber::CreateTemplate();
    BuildGrid(*manager, grid, look, pieceTemplate, "BoardSlot");
    return manager;
}

void BoardSlotManager::OnPrepareDataManager(std::string& dataKey, std::string& defaultText) {
    dataKey = DataKey;
    defaultText = DefaultText;
}

void BoardSlotManager::OnUnloadLevel() {
    BoardServices& services = BoardServices::Get();
    // UnloadLevel has emptied the cells without saving, so returning here keeps the text as last
    // saved.
    if (services.IsBonusLevel() || !DataManager) return;
    DataManager->SetLastSavedMathOperatorOnBoardData(services.IsTutorialCompleted() ? UnloadTextAfterTutorial
                                                                                    : UnloadTextBeforeTutorial);
}
