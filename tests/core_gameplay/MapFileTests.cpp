// Map files: every shipped map reads cleanly and stands inside its rectangle; a built map has
// its pieces as scene objects; bad files are error lines with defaults, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "core/config/GameConfigs.h"
#include "core/maps/LevelManager.h"
#include "core/maps/MapDescriptionReader.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

using Platform::LogCapture;
using Platform::LogLevel;

namespace {
std::string MapPath(int id) { return MapDescriptionReader::DefaultFolder() + "/" + std::to_string(id) + ".json"; }
} // namespace

TEST(MapFiles, NormalMapsReadCleanlyWithTenSocketsInsideTheRectangle) {
    for (int id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        LogCapture log;
        auto map = MapDescriptionReader::ReadFile(MapPath(id));
        ASSERT_TRUE(map.has_value());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(map->Id, id);
        EXPECT_EQ(map->Kind, MapKind::Level);
        EXPECT_FLOAT_EQ(map->DistanceCam, -80.f);
        EXPECT_FLOAT_EQ(map->HeightCam, 21.f);
        EXPECT_GE(map->Sockets.size(), 10u);
        for (size_t i = 0; i < map->Sockets.size(); ++i) {
            EXPECT_EQ(map->Sockets[i].Index, static_cast<int>(i));
            EXPECT_TRUE(map->RectBoundary.Contains(map->Sockets[i].Position)) << "socket " << i;
        }
        ASSERT_FALSE(map->Spouts.empty());
        ASSERT_FALSE(map->Grinders.empty());
        for (const auto& s : map->Spouts) EXPECT_TRUE(map->RectBoundary.Contains(s.Position));
        for (const auto& g : map->Grinders) EXPECT_TRUE(map->RectBoundary.Contains(g.Position));
        // Portrait playfield around the camera's height: about 30 wide and 50 tall.
        EXPECT_LE(map->RectBoundary.width, 30.f);
        EXPECT_LE(map->RectBoundary.height, 52.f);
    }
}

TEST(MapFiles, BonusMapsReadCleanly) {
    for (int id : {1001, 1002, 1003, 1004}) {
        SCOPED_TRACE(id);
        LogCapture log;
        auto map = MapDescriptionReader::ReadFile(MapPath(id));
        ASSERT_TRUE(map.has_value());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(map->Kind, MapKind::BonusLevel);
        EXPECT_GE(map->MainPlayerStartNumber, 1);
    }
}

TEST(MapFiles, TheThreeMapsDiffer) {
    auto a = MapDescriptionReader::ReadFile(MapPath(1));
    auto b = MapDescriptionReader::ReadFile(MapPath(2));
    auto c = MapDescriptionReader::ReadFile(MapPath(3));
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a->Spouts.size(), b->Spouts.size());
    EXPECT_NE(a->Grinders.size(), c->Grinders.size());
    EXPECT_FALSE(b->Bricks.empty());
    EXPECT_FALSE(b->Obstacles.empty());
    EXPECT_FALSE(c->Wormholes.empty());
    EXPECT_NE(a->Materials.Background, b->Materials.Background);
    EXPECT_NE(b->Materials.Background, c->Materials.Background);
}

TEST(MapFiles, BadFilesAreErrorLinesAndDefaults) {
    struct Case {
        const char* Text;
        bool Reads;
    };
    const Case cases[] = {
        {"not json", false},
        {"[1, 2]", false},
        {R"({"kind": "Level"})", false},                 // no id
        {R"({"id": 4, "kind": "Racetrack"})", false},    // unknown kind
        {R"({"id": 4, "kind": "Level", "heightCam": "high"})", true},
        {R"({"id": 4, "kind": "Level", "sockets": [{"position": [1]}, {"position": [2, 3]}]})", true},
        {R"({"id": 4, "kind": "Level", "plinkoRows": [{"position": [0, 0], "slots": 0}]})", true},
        {R"({"id": 4, "kind": "Level", "rectBoundary": {"position": [0, 0], "size": [-1, 5]}})", true},
        {R"({"id": 4, "kind": "Level", "materials": {"wall": [2, 0, 0]}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        LogCapture log;
        auto map = MapDescriptionReader::ReadText(c.Text, "test");
        EXPECT_EQ(map.has_value(), c.Reads);
        EXPECT_GT(log.Count(LogLevel::Error), 0);
        if (!map) continue;
        const MapDescription defaults;
        EXPECT_FLOAT_EQ(map->HeightCam, defaults.HeightCam);
        EXPECT_FLOAT_EQ(map->RectBoundary.width, defaults.RectBoundary.width);
        EXPECT_EQ(map->Materials.Wall, defaults.Materials.Wall);
        for (const auto& row : map->PlinkoRows) EXPECT_EQ(row.Slots, 5);
        if (!map->Sockets.empty()) {
            EXPECT_EQ(map->Sockets.size(), 1u); // the bad entry is dropped, the good one kept
            EXPECT_EQ(map->Sockets[0].Index, 0);
        }
    }
}

// A number far out of range inside a vector or size must be stopped at the reader, with the file
// and field named, instead of becoming an infinite float in the built map.
TEST(MapFiles, NumbersInVectorsAndSizesAreHeldToTheSameRangeAsSingleNumbers) {
    struct Case {
        const char* Text;
        const char* Field;
    };
    const Case cases[] = {
        {R"({"id": 4, "kind": "Level", "walls": [{"position": [1e300, 0], "size": [1, 1]}]})", "walls.position"},
        {R"({"id": 4, "kind": "Level", "walls": [{"position": [0, 0], "size": [1, 2e6]}]})", "walls.size"},
        {R"({"id": 4, "kind": "Level", "wheelSystemPoint": [0, 0, -1e39]})", "wheelSystemPoint"},
        {R"({"id": 4, "kind": "Level", "background": {"size": [1e7, 1]}})", "background.size"},
        {R"({"id": 4, "kind": "Level", "rectBoundary": {"position": [0, 0], "size": [1e300, 5]}})",
         "rectBoundary.size"},
        {R"({"id": 4, "kind": "Level", "startPoint": [-1000001, 0]})", "startPoint"},
        {R"({"id": 4, "kind": "Level", "distanceCam": 1e300})", "distanceCam"},
        {R"({"id": 4, "kind": "Level", "mainPlayerStartNumber": 18446744073709551615})", "mainPlayerStartNumber"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        LogCapture log;
        auto map = MapDescriptionReader::ReadText(c.Text, "maps/4.json");
        ASSERT_TRUE(map.has_value());
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.Records().at(0).Message;
        EXPECT_NE(line.find("maps/4.json"), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("\"") + c.Field + "\""), std::string::npos) << line;
        EXPECT_NE(line.find("range"), std::string::npos) << line;

        const MapDescription defaults;
        EXPECT_TRUE(map->Walls.empty());
        EXPECT_FLOAT_EQ(map->DistanceCam, defaults.DistanceCam);
        EXPECT_FLOAT_EQ(map->RectBoundary.width, defaults.RectBoundary.width);
        EXPECT_FLOAT_EQ(map->BackgroundSize.x, defaults.BackgroundSize.x);
        EXPECT_FLOAT_EQ(map->WheelSystemPoint.z, defaults.WheelSystemPoint.z);
        EXPECT_FLOAT_EQ(map->StartPoint.x, defaults.StartPoint.x);
        EXPECT_EQ(map->MainPlayerStartNumber, defaults.MainPlayerStartNumber);
    }
    // The edge of the range still reads.
    LogCapture log;
    auto edge = MapDescriptionReader::ReadText(
        R"({"id": 4, "kind": "Level", "walls": [{"position": [-1e6, 1e6], "size": [1e6, 0.5]}]})", "edge");
    ASSERT_TRUE(edge.has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_EQ(edge->Walls.size(), 1u);
    EXPECT_FLOAT_EQ(edge->Walls[0].Position.x, -1e6f);
    EXPECT_FLOAT_EQ(edge->Walls[0].Size.x, 1e6f);
}

class BuiltMapTest : public testing::Test {
protected:
    void SetUp() override {
        _configs.Initialize();
        _root = Platform::SceneObject::Create("LevelManager");
        _manager = _root->AddComponent<LevelManager>();
        LogCapture log;
        _manager->Initialize();
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    void TearDown() override { Platform::Scene::Clear(true); }
    GameConfigs _configs;
    Platform::SceneObject* _root = nullptr;
    LevelManager* _manager = nullptr;
};

TEST_F(BuiltMapTest, MapOneHasItsSpoutsSocketsAndGrinders) {
    ASSERT_GE(_manager->levelDatas.size(), 7u);
    _manager->CreateLevel(0, false, 3.f);
    Level* level = _manager->CurrentLevelInstanceAsLevel;
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(_manager->IsBonusLevel());
    EXPECT_EQ(_manager->CurrentLevelUniqueID(), 1);
    EXPECT_EQ(level->LevelUniqueID, 1);
    EXPECT_TRUE(level->IsInitialized);
    EXPECT_EQ(level->Object().Parent(), _root);

    auto file = MapDescriptionReader::ReadFile(MapPath(1));
    ASSERT_TRUE(file);
    ASSERT_EQ(level->Spouts().size(), file->Spouts.size());
    ASSERT_EQ(level->Sockets().size(), file->Sockets.size());
    ASSERT_EQ(level->Grinders().size(), file->Grinders.size());
    for (size_t i = 0; i < file->Sockets.size(); ++i) {
        Platform::SceneObject* socket = level->SocketObject(static_cast<int>(i));
        ASSERT_NE(socket, nullptr);
        EXPECT_EQ(socket->Name(), "Socket_" + std::to_string(i));
        const Platform::Vector3 p = socket->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.x, file->Sockets[i].Position.x);
        EXPECT_FLOAT_EQ(p.y, file->Sockets[i].Position.y);
    }
    ASSERT_NE(level->SpoutObject(0), nullptr);
    EXPECT_EQ(level->SpoutObject(0)->Name(), "Spout_0");
    EXPECT_EQ(level->SpoutObject(99), nullptr);
    ASSERT_NE(level->GrinderObject(0), nullptr);
    EXPECT_EQ(level->SpoutObject(-1), nullptr);
    // One spout: the whole rate of fire goes to it.
    EXPECT_FLOAT_EQ(level->FaucetAnimatorSpeed(), 3.f);
    EXPECT_TRUE(level->RectBoundary().Contains({0.f, 20.f}));
    EXPECT_NE(level->WallCopy(), _manager->CurrentLevelData->WallMaterial);
    EXPECT_EQ(level->Internal_AdditionColor, file->Materials.AdditionBumper[0]);

    // Two spouts share the rate.
    _manager->CreateLevel(1, false, 3.f);
    ASSERT_NE(_manager->CurrentLevelInstanceAsLevel, nullptr);
    EXPECT_EQ(_manager->CurrentLevelUniqueID(), 2);
    EXPECT_FLOAT_EQ(_manager->CurrentLevelInstanceAsLevel->FaucetAnimatorSpeed(), 1.5f);
}

TEST_F(BuiltMapTest, BonusLevelIsBuiltFromTheBonusOrder) {
    _manager->CreateLevel(0, true, 1.f);
    EXPECT_TRUE(_manager->IsBonusLevel());
    EXPECT_EQ(_manager->CurrentLevelUniqueID(), 1001);
    ASSERT_NE(_manager->CurrentLevelInstanceAsBonusLevel, nullptr);
    EXPECT_EQ(_manager->CurrentLevelInstanceAsLevel, nullptr);
    _manager->UnloadLevel();
    EXPECT_EQ(_manager->CurrentLevelInstance, nullptr);
    EXPECT_EQ(_manager->CurrentLevelUniqueID(), -1);
}

TEST_F(BuiltMapTest, DropIsForwardedWithItsSpout) {
    _manager->CreateLevel(1, false, 1.f);
    Level* level = _manager->CurrentLevelInstanceAsLevel;
    ASSERT_NE(level, nullptr);
    std::vector<int> dropped;
    level->Drop.Subscribe([&](const SpoutPoint& spout) { dropped.push_back(spout.Index); });
    level->RaiseDrop(1);
    level->RaiseDrop(0);
    LogCapture log;
    level->RaiseDrop(7);
    EXPECT_EQ(dropped, (std::vector<int>{1, 0}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
