// The map order: positions past the end repeat from the skip; bad orders fall back safely.
#include <gtest/gtest.h>

#include <vector>

#include "core/config/GameConfigs.h"
#include "core/maps/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

using Platform::LogCapture;
using Platform::LogLevel;

TEST(MapOrder, DefaultOrderRepeatsFromTheStart) {
    const std::vector<int> order{1, 2, 3};
    const int expected[] = {1, 2, 3, 1, 2, 3};
    LogCapture log;
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(LevelManager::OrderId(order, 0, index), expected[index]);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(MapOrder, SkipPositionsAndFaults) {
    struct Case {
        int Length, Skip, Index;
        std::optional<int> Position;
        bool Error;
    };
    const Case cases[] = {
        {10, 3, 9, 9, false},   {10, 3, 10, 3, false}, {10, 3, 16, 9, false}, {10, 3, 17, 3, false},
        {10, 10, 9, 9, false},  // below the length the skip is not read
        {10, 10, 10, 9, true},  // a skip of n is used as n - 1: the last map for ever
        {10, 10, 250, 9, true}, {3, -2, 4, 1, true},  // a negative skip is taken as 0
        {3, 0, -1, 0, true},    // a negative index is taken as 0
        {0, 0, 0, std::nullopt, true},  // empty order: no position, never a modulo by zero
        {1, 0, 2147483647, 0, false},
        {5, 4, 2147483647, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << c.Length << " skip=" << c.Skip << " index=" << c.Index);
        LogCapture log;
        EXPECT_EQ(LevelManager::OrderPosition(c.Length, c.Skip, c.Index), c.Position);
        EXPECT_EQ(log.Count(LogLevel::Error) > 0, c.Error);
    }
}

class MapLookupTest : public testing::Test {
protected:
    void SetUp() override {
        _configs.Initialize();
        for (int id : {1, 2, 1001}) {
            MapDescription d;
            d.Id = id;
            d.Kind = id > 1000 ? MapKind::BonusLevel : MapKind::Level;
            _manager.levelDatas.push_back(LevelData::FromDescription(d));
        }
    }
    GameConfigs _configs;
    LevelManager _manager;
};

TEST_F(MapLookupTest, MissingIdEmptyOrderAndWrongKindFallBackToTheFirstMapOfTheKind) {
    struct Case {
        std::vector<int> Order;
        int Index;
        bool Bonus;
        int ExpectedId;
        bool Error;
    };
    const Case cases[] = {
        {{1, 2}, 1, false, 2, false},
        {{1, 7}, 1, false, 1, true},     // id 7 has no map file
        {{}, 0, false, 1, true},         // empty order
        {{1001}, 0, false, 1, true},     // a bonus map in the normal order
        {{1001, 1002}, 1, true, 1001, true},
        {{1001}, 5, true, 1001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.Index << (c.Bonus ? " bonus" : ""));
        (c.Bonus ? _configs.BonusLevelOrder : _configs.LevelOrder) = c.Order;
        LogCapture log;
        auto data = _manager.FindLevelData(c.Index, c.Bonus);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->ID, c.ExpectedId);
        EXPECT_EQ(log.Count(LogLevel::Error) > 0, c.Error);
    }
}

TEST_F(MapLookupTest, NoMapOfTheKindBuildsNothingWithAnErrorLine) {
    _manager.levelDatas.erase(_manager.levelDatas.begin() + 2); // no bonus map left
    auto* root = Platform::SceneObject::Create("LevelManager");
    auto* manager = root->AddComponent<LevelManager>();
    manager->levelDatas = _manager.levelDatas;
    manager->Initialize();
    LogCapture log;
    manager->CreateLevel(0, true, 1.f);
    EXPECT_GT(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(manager->CurrentLevelInstance, nullptr);
    EXPECT_EQ(manager->CurrentLevelUniqueID(), -1);
    EXPECT_EQ(manager->GetCurrentLevelDataColorHarmony()[0], Platform::Color());
    Platform::Scene::Clear(true);
}
