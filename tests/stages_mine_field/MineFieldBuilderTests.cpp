// The mine's field from its shipped description and from a file that cannot be read.
#include <filesystem>
#include <fstream>

#include "MineFieldFixture.h"
#include "core/constants/TagsAndLayers.h"
#include "core/maps/MapDescriptionReader.h"
#include "platform/scene/SceneObject.h"
#include "playfield/grinder/MineGrinderPart.h"
#include "playfield/spouts/Faucet.h"
#include "stages/mine/MineFaucetController.h"
#include "stages/mine/MineGemControllerManager.h"
#include "stages/mine/MineLiveEventManager.h"
#include "stages/mine/MineSlotController.h"
#include "stages/mine/MineSlotManager.h"

using namespace Platform;

namespace {
// The folder above the maps, because the builder looks for mine/MineField.json below the folder it
// is given.
std::string DataFolder() { return std::filesystem::path(MapDescriptionReader::DefaultFolder()).parent_path().string(); }

// Shared by both tests, so the shipped and the built-in field must meet the same demands. A failed
// ASSERT leaves only this helper; the calling test goes on.
void ExpectAWholeMine(const MineFieldBuilder::Built& field) {
    ASSERT_NE(field.Manager, nullptr);
    EXPECT_EQ(field.Manager->slotManager.Get(), field.Sockets);
    EXPECT_EQ(field.Manager->mineGemControllerManager.Get(), field.Gems);
    EXPECT_EQ(field.Manager->mineFaucetController.Get(), field.Spout);
    EXPECT_NE(field.Spout->MineFaucetStatic.Get(), nullptr);
    EXPECT_NE(field.Gems->mineGemControllerTemplate, nullptr);
    EXPECT_EQ(field.Manager->additionBumperMaterials.size(), 2u);
    ASSERT_EQ(field.Sockets->slotControllers.size(), 10u);
    for (SlotControllerBase* socket : field.Sockets->slotControllers)
        EXPECT_NE(dynamic_cast<MineSlotController*>(socket), nullptr);
    std::vector<MineGrinderPart*> parts;
    field.Root->GetComponentsInChildren<MineGrinderPart>(parts, true);
    ASSERT_EQ(parts.size(), 2u);
    // The layer is checked on the parent object, not on the part itself.
    EXPECT_EQ(parts[0]->Object().Parent()->Layer(), TagsAndLayers::GrinderLayerIndex());
    // Away from the maps: the gems' rectangle and the camera point are the field's, moved.
    const Rect rect = field.Manager->RectBoundary();
    // The rectangle runs from 14 left of the field's origin to 14 right of it, which puts the
    // camera point, at the origin's x, in its middle.
    EXPECT_FLOAT_EQ(rect.x, MineFieldBuilder::FieldOrigin.x - 14.f);
    EXPECT_FLOAT_EQ(rect.width, 28.f);
    ASSERT_NE(field.Manager->cameraPoint.Get(), nullptr);
    EXPECT_FLOAT_EQ(field.Manager->cameraPoint->GetTransform().Position().x, MineFieldBuilder::FieldOrigin.x);
}
} // namespace

TEST_F(MineFieldTest, TheShippedFieldBuildsAWholeMine) {
    const MineFieldBuilder::Built field = MineFieldBuilder::Build(DataFolder());
    ExpectAWholeMine(field);
    // The message is evaluated only on failure, when the list has a first element.
    EXPECT_TRUE(_errors.empty()) << _errors.front();
}

// A field that cannot be parsed must still yield a playable mine, with the fallback reported once.
TEST_F(MineFieldTest, AnUnreadableFieldGivesOneLineAndTheBuiltInMine) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mine_field_test";
    std::filesystem::create_directories(folder / "mine");
    // The JSON breaks off after a key, so parsing fails. The temporary stream closes at the end of
    // the statement, so the text is on disk before the build reads it.
    std::ofstream(folder / "mine" / "MineField.json") << "{\"id\": 9001, \"kind\": ";
    const MineFieldBuilder::Built field = MineFieldBuilder::Build(folder.string());
    ExpectAWholeMine(field);
    EXPECT_EQ(LinesWith("built-in mine field"), 1);
    std::filesystem::remove_all(folder);
}
