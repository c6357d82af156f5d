// The bonus map files: the number objects, operation objects and final number they describe
// and the faults in them (one error line, the entry left out or the default kept); and every
// shipped bonus map built into its stage and played with the real player at 30 frames a
// second: its route wins without a send-back, a careless straight path from the start to the
// final object meets a larger number, and a route around every object reaches the final
// object too small.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/maps/MapDescriptionReader.h"
#include "platform/log/Log.h"
#include "tests/stages_bonus/BonusRulesFixture.h"

using Platform::Vector2;
using Platform::Vector3;

namespace {

TEST(BonusMapFile, ObjectsAndTheirFaultsAreRead) {
    Platform::LogCapture log;
    const auto d = MapDescriptionReader::ReadText(R"({
        "id": 1900, "kind": "BonusLevel", "mainPlayerStartNumber": 3, "finishPoint": [1, 2], "finalNumber": 40,
        "numberObjects": [
            {"position": [1, 5], "number": 4},
            {"position": [2, 6]},
            {"position": [3, 7], "number": 4294967296},
            7,
            {"position": [4, 8], "number": -2}
        ],
        "operationObjects": [
            {"position": [0, 9], "operation": "Multiplication", "number": 3},
            {"position": [0, 10], "number": 1500},
            {"position": [0, 11], "operation": "Division", "number": 2},
            {"number": 5}
        ]})",
                                                  "bonus.json");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->MainPlayerStartNumber, 3);
    EXPECT_EQ(d->FinalNumber, 40);
    EXPECT_FLOAT_EQ(d->FinishPoint.y, 2.f);
    ASSERT_EQ(d->NumberObjects.size(), 2u);
    EXPECT_EQ(d->NumberObjects[0].Number, 4);
    EXPECT_FLOAT_EQ(d->NumberObjects[0].Position.x, 1.f);
    EXPECT_EQ(d->NumberObjects[1].Number, -2);
    EXPECT_EQ(d->NumberObjects[1].Index, 1);
    ASSERT_EQ(d->OperationObjects.size(), 3u);
    EXPECT_EQ(d->OperationObjects[0].Kind, BonusOperationKind::Multiplication);
    EXPECT_EQ(d->OperationObjects[1].Kind, BonusOperationKind::Addition) << "Addition unless told";
    EXPECT_EQ(d->OperationObjects[1].Number, 1500);
    EXPECT_EQ(d->OperationObjects[2].Kind, BonusOperationKind::Addition) << "an unknown kind keeps the default";
    for (const char* field : {"numberObjects.number\" is missing", "numberObjects.number\" is out of range",
                              "numberObjects\" has an entry that is not an object",
                              "operationObjects.operation\" is not Addition or Multiplication",
                              "operationObjects.position"})
        EXPECT_TRUE(log.Contains(field, Platform::LogLevel::Error)) << field;
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 5);
}

// A route through a map: field points from the start on.
struct ShippedMap {
    int id;
    std::vector<Vector2> win, lose;
};

const ShippedMap ShippedMaps[] = {
    {1001, {{0, 40}, {-7, 36}, {-7, 10}, {-3, 7}, {0, 1}}, {{0, 40}, {11, 38}, {11, 3}, {0, 1}}},
    {1002, {{-9, 40}, {-9, 18}, {-5, 11}, {3, 8}, {9, 1}}, {{-9, 40}, {-12, 36}, {-12, 3}, {9, 1}}},
    {1003, {{9, 40}, {9, 18}, {5, 11}, {-3, 8}, {-9, 1}}, {{9, 40}, {12, 36}, {12, 3}, {-9, 1}}},
    {1004, {{0, 40}, {5, 34}, {6, 27}, {0, 20}, {-6, 14}, {-5, 7}, {0, 1}}, {{0, 40}, {11, 38}, {11, 3}, {0, 1}}},
};

class ShippedBonusMapTest : public BonusRulesFixture {
protected:
    static constexpr float ThirtyFrames = 1.f / 30.f;

    void Load(int id) {
        const auto read = MapDescriptionReader::ReadFile(std::string(GAME_DATA_DIR) + "/maps/" + std::to_string(id) + ".json");
        ASSERT_TRUE(read.has_value());
        description = *read;
        ASSERT_EQ(description.Kind, MapKind::BonusLevel);
        ASSERT_FALSE(description.NumberObjects.empty());
        ASSERT_FALSE(description.OperationObjects.empty());
        Build();
        ends.clear();
        player->OnMovementEnded.Subscribe([this](bool back) { ends.push_back(back); });
    }
    // A route drawn densely (as the finger does), played until the map ends or the player stops.
    void Play(const std::vector<Vector2>& route) {
        std::vector<Vector3> points;
        for (size_t i = 0; i + 1 < route.size(); ++i)
            for (int s = 0; s < 20; ++s) {
                const float t = s / 20.f;
                points.emplace_back(route[i].x + (route[i + 1].x - route[i].x) * t,
                                    route[i].y + (route[i + 1].y - route[i].y) * t, 0.f);
            }
        points.emplace_back(route.back().x, route.back().y, 0.f);
        Draw(points);
        for (int i = 0; i < 30 * 60 && finishes.empty() && ends.empty(); ++i) Frames(1, ThirtyFrames);
    }

    std::vector<bool> ends;
};

TEST_F(ShippedBonusMapTest, EveryMapIsWonAlongItsRouteAtThirtyFrames) {
    for (const ShippedMap& map : ShippedMaps) {
        SCOPED_TRACE(map.id);
        TearDown();
        SetUp();
        Load(map.id);
        const int start = rules->MainPlayerNumber();
        Play(map.win);
        EXPECT_TRUE(ends.empty()) << "never sent back, never stopped short";
        ASSERT_EQ(finishes, std::vector<bool>{true}) << "ended with " << rules->MainPlayerNumber();
        EXPECT_GE(rules->MainPlayerNumber(), description.FinalNumber);
        EXPECT_GT(rules->MainPlayerNumber(), start);
        // Every object on the way was taken: only those off the route are still live.
        EXPECT_LT(rules->baseNumboControllers.size(), rules->BaseNumboControllersCopy().size() - 2);
    }
}

TEST_F(ShippedBonusMapTest, ACarelessStraightPathMeetsALargerNumber) {
    for (const ShippedMap& map : ShippedMaps) {
        SCOPED_TRACE(map.id);
        TearDown();
        SetUp();
        Load(map.id);
        Play({description.StartPoint, description.FinishPoint});
        EXPECT_TRUE(finishes.empty()) << "the final object is never reached";
        ASSERT_FALSE(ends.empty());
        EXPECT_TRUE(ends.front()) << "sent back";
    }
}

TEST_F(ShippedBonusMapTest, ARouteAroundEveryObjectReachesTheFinalObjectTooSmall) {
    for (const ShippedMap& map : ShippedMaps) {
        SCOPED_TRACE(map.id);
        TearDown();
        SetUp();
        Load(map.id);
        const int start = rules->MainPlayerNumber();
        Play(map.lose);
        ASSERT_EQ(finishes, std::vector<bool>{false});
        EXPECT_EQ(rules->MainPlayerNumber(), start) << "nothing touched on the way";
    }
}

} // namespace
