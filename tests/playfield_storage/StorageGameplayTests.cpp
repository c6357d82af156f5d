// The gameplay seam's storage part: the stored pieces count for the highest level only with
// the storage on, feed the merge-lock check, go at the map's unload (with the popup closed),
// and the map's end clears the stored pieces always and the bought cells unless transferred.
#include <gtest/gtest.h>

#include "StorageTestFixture.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "platform/scene/SceneObject.h"
#include "playfield/storage/StoragePanel.h"

namespace StorageTesting {
namespace {

class StorageGameplayTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        Platform::SceneObject* root = Platform::SceneObject::Create("Gameplay");
        _services = root->AddComponent<SceneGameplayServices>();
        Platform::RectTransform& grid = UiTheme::MakeRect(*_screen, "Board");
        _panel = StoragePanel::Create(*_screen, &grid.Object(), {800.f, 300.f});
        _panel->Initialize(nullptr);
        _panel->HidePanel();
        _storage = _panel->slotManager.Get();
        _services->storagePanel = _panel;
        _panel->LevelLoaded();
    }
    SceneGameplayServices* _services = nullptr;
    StoragePanel* _panel = nullptr;
};

TEST_F(StorageGameplayTest, StoredPiecesCountOnlyWithTheStorageOn) {
    StorageCell(0).CreateDraggableNumber(Add, 6);
    _configs.EnableStoragePanel = false;
    EXPECT_EQ(_services->HighestItemLevelForOperation(Add), -1);
    _configs.EnableStoragePanel = true;
    EXPECT_EQ(_services->HighestItemLevelForOperation(Add), 6);
    std::vector<OperationSaveEntry> pieces;
    _services->CollectStoragePieces(pieces);
    EXPECT_EQ(pieces, (std::vector<OperationSaveEntry>{{Add, 6}}));
}

TEST_F(StorageGameplayTest, TheMapsEndEmptiesTheStorageAndKeepsBoughtCellsByConfiguration) {
    StorageCell(1).OnClick();
    StorageCell(0).CreateDraggableNumber(Add, 2);
    _panel->ShowPanel();
    ASSERT_EQ(StoredText(), "110#+2?0");
    _services->UnloadBoardAndStorage();
    EXPECT_FALSE(_panel->IsShown());
    EXPECT_FALSE(_panel->IsNumberBoardsInside());
    EXPECT_EQ(StorageCell(0).ActiveDraggableObject.Get(), nullptr);

    _configs.EnableStorageSlotAcquirementTransferBetweenLevels = true;
    _services->UnloadMapManagers();
    EXPECT_EQ(StoredText(), "");
    EXPECT_EQ(AcquiredText(), "110#0_1_2_4");
    _panel->LevelLoaded();
    EXPECT_EQ(States(), "AAARA$") << "the bought cell stays bought on the next map";

    _configs.EnableStorageSlotAcquirementTransferBetweenLevels = false;
    _services->UnloadMapManagers();
    EXPECT_EQ(AcquiredText(), "");
    _panel->LevelLoaded();
    EXPECT_EQ(States(), "A$ARA$");
}

} // namespace
} // namespace StorageTesting
