#pragma once
// StoragePanel: the storage popup of the gameplay screen. It holds the storage's cells
// (StorageSlotManager) and, while it is open, the merge board's grid of cells, which it moves
// from the board panel into its own container so pieces can be dragged between board and
// storage; closing puts the grid back where it was. The gameplay screen initialises and hides
// it once, opens it with the storage button and tells it when a normal map is shown
// (LevelLoaded); the map's unload empties it and closes it (UnloadLevel), and so does hiding
// the gameplay screen (ClosePanel), so the board never stays inside a hidden popup.
#include <vector>

#include "core/savedata/MathOperationType.h"
#include "core/savedata/OperationSaveEntry.h"
#include "core/ui/panels/UIPanel.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class RectTransform;
class SceneObject;
} // namespace Platform

class GenericButton;
class StorageSlotManager;

class StoragePanel : public UIPanel {
public:
    PLATFORM_CLONEABLE(StoragePanel)

    // --- Set by the builder.
    Platform::Ref<StorageSlotManager> slotManager;     // the grid container of the cells
    Platform::Ref<Platform::Button> closeButton;
    Platform::Ref<Platform::SceneObject> numberBoards; // the merge board's grid
    Platform::Ref<Platform::SceneObject> boardPanelNumberBoardsContainer;
    Platform::Ref<Platform::SceneObject> storagePanelNumberBoardsContainer;

    StoragePanel() = default;
    StoragePanel(const StoragePanel& other);

    void LevelLoaded();
    // The cells drop their pieces (nothing saved), pending purchases lapse, the panel closes.
    void UnloadLevel();
    // IsShown false, the hide hook, OnPanelHidden.
    void CloseButtonOnClick();
    // Closes the panel when it is shown (nothing otherwise).
    void ClosePanel();
    bool IsNumberBoardsInside() const;

    int GetHighestItemLevelForOperation(MathOperationType operation) const;
    int GetLowestItemLevelForOperation(MathOperationType operation) const;
    void CollectDraggablePieces(std::vector<OperationSaveEntry>& out) const;

    // The popup under parent (full screen: a dimmed backdrop and a card with the title, the
    // close button, the cells and room for a board grid of boardGridSize), hidden. numberBoards
    // is the board grid to move in while open, inside its home container.
    static StoragePanel* Create(Platform::RectTransform& parent, Platform::SceneObject* numberBoards,
                                Platform::Vector2 boardGridSize);

    // The storage button of the HUD: an icon button of UiTheme::IconButtonSize with a crate
    // on it, centred under parent (anchor it where it belongs).
    static GenericButton* CreateButton(Platform::RectTransform& parent);

    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

protected:
    void OnInitialize() override;
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    void MoveNumberBoardsIn();
    void MoveNumberBoardsBack();

    // Where the grid stood in its home.
    struct HomeLayout {
        bool Saved = false;
        Platform::Vector2 AnchorMin, AnchorMax, Pivot, OffsetMin, OffsetMax;
        int SiblingIndex = 0;
    } _home;
};
