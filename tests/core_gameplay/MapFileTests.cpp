// Map files: every shipped map reads cleanly and stands inside its rectangle; a built map has
// its pieces as scene objects; bad files are error lines with defaults, never a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/maps/LevelManager.h"
#include "core/maps/MapDescriptionReader.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

using Platform::LogCapture;
using Platform::LogLevel;

namespace {
// The file name is the id itself, so 1001 gives "<folder>/1001.json". The tests below pass ids
// only, and a map renamed on disk stops being found here.
std::string MapPath(int id) { return MapDescriptionReader::DefaultFolder() + "/" + std::to_string(id) + ".json"; }
} // namespace

// Runs the same checks on maps 1 to 3 and takes its limits from the map's own rectangle. Ten
// sockets is a lower bound: a map with more passes, one with nine fails.
TEST(MapFiles, NormalMapsReadCleanlyWithTenSocketsInsideTheRectangle) {
    for (int id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        // The capture has to exist before the read, because the reader reports its faults through
        // the log and not through its return value. A map can come back and still have logged
        // errors.
        LogCapture log;
        auto map = MapDescriptionReader::ReadFile(MapPath(id));
        // An ASSERT, since the lines below dereference the optional. It leaves the whole test
        // function, so a map that fails here also keeps the later ids from being checked.
        ASSERT_TRUE(map.has_value());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(map->Id, id);
        EXPECT_EQ(map->Kind, MapKind::Level);
        // Both camera values are the same in the three normal maps and are written here as plain
        // numbers. Changing the camera of one shipped map means changing this test too.
        EXPECT_FLOAT_EQ(map->DistanceCam, -80.f);
        EXPECT_FLOAT_EQ(map->HeightCam, 21.f);
        EXPECT_GE(map->Sockets.size(), 10u);
        for (size_t i = 0; i < map->Sockets.size(); ++i) {
            // A socket's Index is its place in the list, counted from 0. Bricks refer to sockets
            // by that number, so a gap or another order would make them cover the wrong one.
            EXPECT_EQ(map->Sockets[i].Index, static_cast<int>(i));
            EXPECT_TRUE(map->RectBoundary.Contains(map->Sockets[i].Position)) << "socket " << i;
        }
        // The two loops below would pass without checking anything if their lists were empty, so
        // the lists are first required to hold something.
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

// Compares chosen fields of chosen pairs, not whole maps: spout count for 1 and 2, grinder count
// for 1 and 3, backgrounds for neighbours. An edit that gives maps 1 and 2 the same number of
// spouts fails here even if they differ elsewhere.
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

// The table holds two kinds of fault. Text that is not a map object, or has no usable id or kind,
// gives no map. A bad value in another field still gives a map, with that field at its default or
// the bad list entry gone.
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
        // Only asks for some error line, not an exact number, so the reader may report a fault in
        // more than one line here. The later tables are stricter and count the lines.
        EXPECT_GT(log.Count(LogLevel::Error), 0);
        if (!map) continue;
        // A default-built description is the yardstick, so a changed default in the struct needs
        // no change here. Every map that reads goes through the same checks: fields its row did
        // not touch are at their defaults anyway, and the one it did touch must have gone back to
        // its own.
        const MapDescription defaults;
        EXPECT_FLOAT_EQ(map->HeightCam, defaults.HeightCam);
        EXPECT_FLOAT_EQ(map->RectBoundary.width, defaults.RectBoundary.width);
        EXPECT_EQ(map->Materials.Wall, defaults.Materials.Wall);
        // A row with 0 slots is kept and given 5. For the cases without plinko rows the loop has
        // nothing to visit.
        for (const auto& row : map->PlinkoRows) EXPECT_EQ(row.Slots, 5);
        if (!map->Sockets.empty()) {
            EXPECT_EQ(map->Sockets.size(), 1u); // the bad entry is dropped, the good one kept
            // Numbering follows the entries that were kept. Of [1] and [2, 3] the first lacks a
            // coordinate and is dropped, so the second becomes socket 0 and not 1.
            EXPECT_EQ(map->Sockets[0].Index, 0);
        }
    }
}

// A brick's "socket" names one of the map's sockets (read before it), or none; anything else is
// one error line naming the field, and that brick covers none.
TEST(MapFiles, ABrickCoversOneOfTheMapsSocketsOrNone) {
    struct Case {
        const char* Bricks;
        // The expected Socket of each brick in the order read, with -1 for a brick that covers
        // none. Its length is also the number of bricks that must survive.
        std::vector<int> Sockets; // per brick read
        int Errors;
    };
    const Case cases[] = {
        {R"({"position": [0, 0], "socket": 1})", {1}, 0},
        {R"({"position": [0, 0]})", {-1}, 0},
        {R"({"position": [0, 0], "socket": 2})", {-1}, 1},  // the map has two sockets
        {R"({"position": [0, 0], "socket": -1})", {-1}, 1},
        {R"({"position": [0, 0], "socket": "1"})", {-1}, 1},
        {R"({"position": [0, 0], "socket": 1.5})", {-1}, 1},
        {R"({"position": [0, 0], "socket": 99999999999})", {-1}, 1},
        {R"({"position": [0, 0], "socket": 0}, {"position": [4, 0], "socket": 0})", {0, -1}, 1}, // taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bricks);
        // The fixed part declares two sockets, so 0 and 1 are the valid numbers and 2 is the first
        // one past the end. The case text goes inside the brackets of the list, which lets one
        // case hold two bricks separated by a comma.
        const std::string text = std::string(R"({"id": 4, "kind": "Level", "sockets": [{"position": [0, 0]},)") +
                                 R"( {"position": [6, 0]}], "bricks": [)" + c.Bricks + "]}";
        LogCapture log;
        auto map = MapDescriptionReader::ReadText(text, "maps/4.json");
        ASSERT_TRUE(map.has_value());
        // The count is exact, and it is an ASSERT because the first record is read next. In the
        // last case both bricks ask for socket 0: the first keeps it, the second gets -1, and that
        // makes one error.
        ASSERT_EQ(log.Count(LogLevel::Error), c.Errors);
        if (c.Errors > 0) {
            // The quotes are part of the searched text, so the message has to give the full field
            // path in quotes. A message that only mentions a brick or a socket does not pass.
            EXPECT_NE(log.Records().at(0).Message.find("\"bricks.socket\""), std::string::npos);
        }
        ASSERT_EQ(map->Bricks.size(), c.Sockets.size()) << "the brick itself is kept";
        for (size_t i = 0; i < c.Sockets.size(); ++i) EXPECT_EQ(map->Bricks[i].Socket, c.Sockets[i]) << i;
    }
    // Map 2 ships a brick over one of its sockets.
    auto two = MapDescriptionReader::ReadFile(MapPath(2));
    ASSERT_TRUE(two);
    int covering = 0;
    for (const BrickPoint& b : two->Bricks)
        if (b.Socket >= 0) {
            ++covering;
            // The size is cast to int so that both sides are signed. Compared as unsigned values,
            // a negative Socket would turn into a huge number.
            EXPECT_LT(b.Socket, static_cast<int>(two->Sockets.size()));
        }
    EXPECT_EQ(covering, 1);
}

// A number far out of range inside a vector or size must be stopped at the reader, with the file
// and field named, instead of becoming an infinite float in the built map.
TEST(MapFiles, NumbersInVectorsAndSizesAreHeldToTheSameRangeAsSingleNumbers) {
    struct Case {
        const char* Text;
        // The field path the error line must carry in quotes. For a value inside a list entry it
        // joins the list and the member, as in "walls.position", without the entry's number.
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
        // A vector with one bad component is still one fault and one line: [1e300, 0] must not be
        // reported once for the vector and again for the number.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.Records().at(0).Message;
        EXPECT_NE(line.find("maps/4.json"), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("\"") + c.Field + "\""), std::string::npos) << line;
        // The word sets this fault apart from a value of the wrong type, which the reader also
        // reports with the file and the field.
        EXPECT_NE(line.find("range"), std::string::npos) << line;

        const MapDescription defaults;
        // A wall with a bad position or size is dropped whole, not kept with a default in the bad
        // part. The single fields below go back to their defaults instead.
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
    // Both ends belong to the range: -1e6 and 1e6 read without an error, while -1000001 in the
    // table above is refused. A float holds 1e6 exactly, so the values come back unchanged.
    auto edge = MapDescriptionReader::ReadText(
        R"({"id": 4, "kind": "Level", "walls": [{"position": [-1e6, 1e6], "size": [1e6, 0.5]}]})", "edge");
    ASSERT_TRUE(edge.has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_EQ(edge->Walls.size(), 1u);
    EXPECT_FLOAT_EQ(edge->Walls[0].Position.x, -1e6f);
    EXPECT_FLOAT_EQ(edge->Walls[0].Size.x, 1e6f);
}

// A plinko row's slots share its width by their ratios (1 each when absent) and stand on its
// bottom or top; a share that is not a positive number, or a list of the wrong length, is one
// error line and 1, so the row never divides its width by 0.
TEST(MapFiles, PlinkoRowsReadTheirSlotsSharesAndAlignment) {
    struct Case {
        const char* Row;
        // Bad shares are counted one by one, so [0, 0, 0] gives three lines and [2, -1, 2] gives
        // one and keeps both 2s. A list of the wrong length is a single fault that discards the
        // list: [1, 2] for 3 slots becomes 1, 1, 1 and not 1, 2, 1.
        int Errors;
        std::vector<float> Ratios;
        PlinkoAlignment Alignment;
    };
    const Case cases[] = {
        {R"("slots": 3)", 0, {1.f, 1.f, 1.f}, PlinkoAlignment::Bottom},
        {R"("slots": 3, "ratios": [1, 2, 1], "alignment": "Top")", 0, {1.f, 2.f, 1.f}, PlinkoAlignment::Top},
        {R"("slots": 3, "ratios": [0.5, 1.5, 1], "alignment": "Bottom")", 0, {0.5f, 1.5f, 1.f}, PlinkoAlignment::Bottom},
        {R"("slots": 3, "ratios": [0, 0, 0])", 3, {1.f, 1.f, 1.f}, PlinkoAlignment::Bottom},
        {R"("slots": 3, "ratios": [2, -1, 2])", 1, {2.f, 1.f, 2.f}, PlinkoAlignment::Bottom},
        {R"("slots": 3, "ratios": [2, "wide", 2])", 1, {2.f, 1.f, 2.f}, PlinkoAlignment::Bottom},
        {R"("slots": 3, "ratios": [1, 2])", 1, {1.f, 1.f, 1.f}, PlinkoAlignment::Bottom},
        {R"("slots": 2, "ratios": 2)", 1, {1.f, 1.f}, PlinkoAlignment::Bottom},
        {R"("slots": 2, "alignment": "Sideways")", 1, {1.f, 1.f}, PlinkoAlignment::Bottom},
        {R"("slots": 2, "alignment": 1)", 1, {1.f, 1.f}, PlinkoAlignment::Bottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Row);
        const std::string text =
            std::string(R"({"id": 4, "kind": "Level", "plinkoRows": [{"position": [0, 0], "width": 8, )") + c.Row + "}]}";
        LogCapture log;
        auto map = MapDescriptionReader::ReadText(text, "maps/4.json");
        ASSERT_TRUE(map.has_value());
        EXPECT_EQ(log.Count(LogLevel::Error), c.Errors);
        // The loop looks at every captured record, not just the first, because a row may log
        // several. With no records it passes, and the count above has already settled that case.
        for (const auto& record : log.Records()) {
            const bool named = record.Message.find("\"plinkoRows.ratios\"") != std::string::npos ||
                               record.Message.find("\"plinkoRows.alignment\"") != std::string::npos;
            EXPECT_TRUE(named) << record.Message;
        }
        ASSERT_EQ(map->PlinkoRows.size(), 1u) << "the row itself is kept";
        // Compares length and values exactly, which works because the shares used here are exact
        // as floats. They are stored as written and not scaled to a sum of 1: [1, 2, 1] stays as
        // it is, with the middle slot taking 2 of 4 parts.
        EXPECT_EQ(map->PlinkoRows[0].Ratios, c.Ratios);
        EXPECT_EQ(map->PlinkoRows[0].Alignment, c.Alignment);
    }
    // The shipped rows: one share per slot, standing on their bottoms.
    for (int id : {1, 2, 3}) {
        auto map = MapDescriptionReader::ReadFile(MapPath(id));
        ASSERT_TRUE(map);
        for (const PlinkoRowPoint& row : map->PlinkoRows) {
            // Holds whether or not the file lists ratios, since the reader fills in a 1 for each
            // slot when they are absent. Code that walks the slots can therefore index Ratios by
            // slot number.
            EXPECT_EQ(row.Ratios.size(), static_cast<size_t>(row.Slots));
            EXPECT_EQ(row.Alignment, PlinkoAlignment::Bottom);
        }
    }
}

// A spout's "pipe" makes it a pipe spout: its points after the tip, the drop direction along
// the pipe. Anything wrong with it is one error line naming the field, and a plain spout.
TEST(MapFiles, APipeSpoutReadsItsPointsOrStaysAPlainSpout) {
    LogCapture log;
    auto good = MapDescriptionReader::ReadText(
        R"({"id": 4, "kind": "Level", "spouts": [{"position": [0, 40], "direction": [0, -1],
            "pipe": [[0, 40], [-2, 41], [-4, 43]]}]})",
        "maps/4.json");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_EQ(good->Spouts.size(), 1u);
    // The first pipe point repeats the tip at (0, 40) and still counts as one of the three. It is
    // kept in the list and passed over only when the direction is worked out.
    ASSERT_EQ(good->Spouts[0].Pipe.size(), 3u);
    EXPECT_FLOAT_EQ(good->Spouts[0].Pipe[2].y, 43.f);
    // Away from the first point that is not the tip: (2, -1), whatever "direction" said.
    EXPECT_NEAR(good->Spouts[0].Direction.x, 2.f / std::sqrt(5.f), 1e-6f);
    EXPECT_NEAR(good->Spouts[0].Direction.y, -1.f / std::sqrt(5.f), 1e-6f);

    // Thirty-three points from [0, 50] to [32, 50]. Each is valid and they all differ, so their
    // number is the only thing left to refuse.
    std::string tooMany = "[";
    for (int i = 0; i < 33; ++i) tooMany += std::string(i > 0 ? ", " : "") + "[" + std::to_string(i) + ", 50]";
    tooMany += "]";
    // Each text breaks a different rule: not a list, no points, too many points, a point with one
    // number, a number out of range, no point apart from the tip and so no direction, and an
    // object in place of the list.
    const std::string bad[] = {"5", "[]", tooMany, "[[1, 41], [2]]", "[[1, 41], [1e300, 0]]", "[[0, 40], [0, 40]]",
                               R"({"x": 1})"};
    for (const std::string& pipe : bad) {
        SCOPED_TRACE(pipe);
        LogCapture faults;
        auto map = MapDescriptionReader::ReadText(
            R"({"id": 4, "kind": "Level", "spouts": [{"position": [0, 40], "direction": [1, -1], "pipe": )" + pipe +
                "}]}",
            "maps/4.json");
        ASSERT_TRUE(map.has_value());
        ASSERT_EQ(faults.Count(LogLevel::Error), 1);
        EXPECT_NE(faults.Records().at(0).Message.find("\"spouts.pipe\""), std::string::npos)
            << faults.Records().at(0).Message;
        ASSERT_EQ(map->Spouts.size(), 1u) << "the spout is kept";
        // A pipe is taken whole or not at all. In [[1, 41], [2]] the first point is good, but it
        // must not stay behind as a pipe of one point.
        EXPECT_TRUE(map->Spouts[0].Pipe.empty());
        // The spout falls back to its own direction, [1, -1] made unit length, so x is sqrt(0.5),
        // about 0.707. This also shows that no pipe point was used: from (1, 41) to the tip the x
        // would be about -0.707.
        EXPECT_NEAR(map->Spouts[0].Direction.x, std::sqrt(0.5f), 1e-6f);
    }

    // Map 3 ships a pipe spout that drops into its field.
    auto three = MapDescriptionReader::ReadFile(MapPath(3));
    ASSERT_TRUE(three);
    ASSERT_FALSE(three->Spouts.empty());
    EXPECT_FALSE(three->Spouts[0].Pipe.empty());
    // For a unit vector an x above 0.5 means the pipe throws to the right, more than 30 degrees
    // away from straight down.
    EXPECT_GT(three->Spouts[0].Direction.x, 0.5f);
    for (const auto& p : three->Spouts[0].Pipe) EXPECT_TRUE(three->RectBoundary.Contains(p));
}

// Gives each test a fresh manager on a scene object, with the shipped maps loaded. A test picks a
// map with CreateLevel by its position in the order, not by its id, and then reads the built level
// through the manager's Current members.
class BuiltMapTest : public testing::Test {
protected:
    void SetUp() override {
        // The configs come first because the manager takes its level orders from them, although
        // nothing here hands them over. They are a member of the fixture, so they are still there
        // while TearDown clears the scene.
        _configs.Initialize();
        _root = Platform::SceneObject::Create("LevelManager");
        _manager = _root->AddComponent<LevelManager>();
        // This capture ends with SetUp and covers only the loading of the maps. Tests that care
        // about log lines open their own.
        LogCapture log;
        _manager->Initialize();
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    // The fixture holds its objects by raw pointer and deletes none of them, so clearing the scene
    // is what keeps one test's objects out of the next. _root and _manager must not be used after
    // this.
    void TearDown() override { Platform::Scene::Clear(true); }
    GameConfigs _configs;
    Platform::SceneObject* _root = nullptr;
    LevelManager* _manager = nullptr;
};

TEST_F(BuiltMapTest, MapOneHasItsSpoutsSocketsAndGrinders) {
    // Seven is the three normal maps plus the four bonus maps, 1001 to 1004.
    ASSERT_GE(_manager->levelDatas.size(), 7u);
    // Position 0 of the normal order is map 1, since positions count from 0 and the ids from 1.
    // The last argument is the rate of fire that the spouts share.
    _manager->CreateLevel(0, false, 3.f);
    Level* level = _manager->CurrentLevelInstanceAsLevel;
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(_manager->IsBonusLevel());
    EXPECT_EQ(_manager->CurrentLevelUniqueID(), 1);
    EXPECT_EQ(level->LevelUniqueID, 1);
    EXPECT_TRUE(level->IsInitialized);
    EXPECT_EQ(level->Object().Parent(), _root);

    // The file is read a second time, apart from the manager, so the built level is compared with
    // what the file says and not with copied numbers. Moving a socket in the map needs no change
    // here.
    auto file = MapDescriptionReader::ReadFile(MapPath(1));
    ASSERT_TRUE(file);
    // The counts are ASSERTs because the loop below uses the file's indices to ask the level for
    // its objects.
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
    // An index past the end gives null instead of an error, and so does -1 below. Callers may ask
    // for an object without checking the index, but must check the result.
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
    // The level is fetched again from the manager, because the local pointer still refers to the
    // one built first.
    ASSERT_NE(_manager->CurrentLevelInstanceAsLevel, nullptr);
    EXPECT_EQ(_manager->CurrentLevelUniqueID(), 2);
    // The rate of 3 divided by map 2's two spouts gives 1.5 for each.
    EXPECT_FLOAT_EQ(_manager->CurrentLevelInstanceAsLevel->FaucetAnimatorSpeed(), 1.5f);
}

// The flag chooses the order, so the same position 0 that gives map 1 in the normal order gives
// 1001 here. Only the pointer of the matching kind is set. After unloading, the instance is null
// and the id is -1, the value that stands for no level.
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
    // Position 1 is map 2, whose two spouts make 0 and 1 the valid indices. Spout 7 does not
    // exist.
    _manager->CreateLevel(1, false, 1.f);
    Level* level = _manager->CurrentLevelInstanceAsLevel;
    ASSERT_NE(level, nullptr);
    std::vector<int> dropped;
    // The handler keeps a reference to the local vector, so it may only run while this test does.
    // It receives the spout's description and records the index from it.
    level->Drop.Subscribe([&](const SpoutPoint& spout) { dropped.push_back(spout.Index); });
    level->RaiseDrop(1);
    level->RaiseDrop(0);
    // Opened after the two good drops, so the single error counted below belongs to the bad index
    // alone.
    LogCapture log;
    level->RaiseDrop(7);
    // Drops arrive in the order they were raised, 1 before 0, and the unknown spout reaches no
    // subscriber.
    EXPECT_EQ(dropped, (std::vector<int>{1, 0}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// An obstacle may take the plinko table ("large") and have a marker; a wormhole has a capture
// range, a door offset and its exits, each with its throw direction and cone ("exit" is the
// one-exit form). A bad value is one error line naming the field, and its default; a wormhole
// left without any exit is left out.
TEST(MapFiles, ObstaclesAndWormholesReadTheirNewFields) {
    LogCapture clean;
    auto map = MapDescriptionReader::ReadText(
        R"({"id": 4, "kind": "Level",
            "obstacles": [{"position": [0, 0]}, {"position": [4, 0], "large": true, "marker": true}],
            "wormholes": [{"entry": [1, 2], "radius": 1.5, "exit": [3, 4]},
                          {"entry": [0, 9], "captureRange": 3, "doorOffset": 0.4,
                           "exits": [{"position": [5, 5], "direction": [3, 4], "cone": 0},
                                     {"position": [-5, 5]}]}]})",
        "maps/4.json");
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(clean.Count(LogLevel::Error), 0);
    ASSERT_EQ(map->Obstacles.size(), 2u);
    EXPECT_FALSE(map->Obstacles[0].Large);
    EXPECT_FALSE(map->Obstacles[0].Marker);
    EXPECT_TRUE(map->Obstacles[1].Large);
    EXPECT_TRUE(map->Obstacles[1].Marker);
    ASSERT_EQ(map->Wormholes.size(), 2u);
    const WormholePoint& one = map->Wormholes[0];
    ASSERT_EQ(one.Exits.size(), 1u);
    EXPECT_FLOAT_EQ(one.Exits[0].Position.y, 4.f);
    EXPECT_FLOAT_EQ(one.Exits[0].Direction.y, -1.f) << "the default throw: down";
    EXPECT_FLOAT_EQ(one.Exits[0].Cone, 30.f);
    EXPECT_FLOAT_EQ(one.CaptureRange, 2.5f);
    // Without a "doorOffset" the doors take the wormhole's radius, 1.5 here, and not a fixed
    // number. The second wormhole gives its own 0.4.
    EXPECT_FLOAT_EQ(one.DoorOffset, 1.5f) << "the radius when not given";
    const WormholePoint& two = map->Wormholes[1];
    EXPECT_EQ(two.Index, 1);
    EXPECT_FLOAT_EQ(two.CaptureRange, 3.f);
    EXPECT_FLOAT_EQ(two.DoorOffset, 0.4f);
    ASSERT_EQ(two.Exits.size(), 2u);
    // [3, 4] has length 5, so the stored direction is (0.6, 0.8). Code that uses an exit can rely
    // on a unit vector.
    EXPECT_FLOAT_EQ(two.Exits[0].Direction.x, 0.6f) << "normalised";
    EXPECT_FLOAT_EQ(two.Exits[0].Direction.y, 0.8f);
    // A cone of 0 is a valid value, a throw without spread, and must not be taken for a missing
    // one and turned into 30.
    EXPECT_FLOAT_EQ(two.Exits[0].Cone, 0.f);

    struct Case {
        const char* Text;
        const char* Field;
        // How many wormholes remain after the fault. It is 0 for the obstacle rows, which have
        // none, and for wormholes left without an exit.
        size_t Wormholes; // read
        size_t Exits;     // of the first wormhole read
    };
    const Case cases[] = {
        {R"("obstacles": [{"position": [0, 0], "large": 1}])", "obstacles.large", 0, 0},
        {R"("obstacles": [{"position": [0, 0], "marker": "yes"}])", "obstacles.marker", 0, 0},
        {R"("wormholes": [{"entry": [0, 0], "exit": [1, 1], "captureRange": 0}])", "wormholes.captureRange", 1, 1},
        {R"("wormholes": [{"entry": [0, 0], "exit": [1, 1], "doorOffset": -1}])", "wormholes.doorOffset", 1, 1},
        {R"("wormholes": [{"entry": [0, 0], "exits": [{"position": [1, 1], "cone": 400}]}])", "wormholes.exits.cone", 1, 1},
        {R"("wormholes": [{"entry": [0, 0], "exits": [{"position": [1, 1], "direction": [0, 0]}]}])",
         "wormholes.exits.direction", 1, 1},
        {R"("wormholes": [{"entry": [0, 0], "exits": [{"position": [1]}, {"position": [2, 2]}]}])",
         "wormholes.exits.position", 1, 1},
        {R"("wormholes": [{"entry": [0, 0], "exits": "north"}])", "wormholes.exits", 0, 0},
        {R"("wormholes": [{"entry": [0, 0], "exits": []}])", "wormholes", 0, 0},
        {R"("wormholes": [{"entry": [0, 0]}])", "wormholes", 0, 0},
        {R"("wormholes": [{"entry": [0, 0], "exits": [{"position": "far"}]}])", "wormholes.exits.position", 0, 0},
        {R"("wormholes": [{"entry": [0, 0], "exit": [9, 9], "exits": [{"position": [1, 1]}]}])", "wormholes.exit", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        LogCapture log;
        auto read = MapDescriptionReader::ReadText(std::string(R"({"id": 4, "kind": "Level", )") + c.Text + "}", "maps/4.json");
        ASSERT_TRUE(read.has_value());
        // A wormhole lost because its only exit is bad logs the exit's fault and nothing more. The
        // line that names "wormholes" itself is for one that had no exit to read, such as an empty
        // list.
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << "one line for one fault";
        EXPECT_NE(log.Records().at(0).Message.find(std::string("\"") + c.Field + "\""), std::string::npos)
            << log.Records().at(0).Message;
        ASSERT_EQ(read->Wormholes.size(), c.Wormholes);
        // Without a wormhole there is nothing to index below, and for these rows the error line
        // was the whole check.
        if (c.Wormholes == 0) continue;
        const WormholePoint& w = read->Wormholes[0];
        const WormholePoint defaults;
        EXPECT_FLOAT_EQ(w.CaptureRange, defaults.CaptureRange);
        // No row sets a radius, so the door offset that follows from it equals the struct's
        // default, both where "doorOffset" is absent and where -1 was refused.
        EXPECT_FLOAT_EQ(w.DoorOffset, defaults.DoorOffset);
        ASSERT_EQ(w.Exits.size(), c.Exits);
        EXPECT_FLOAT_EQ(w.Exits[0].Cone, 30.f);
        EXPECT_FLOAT_EQ(w.Exits[0].Direction.y, -1.f);
        // The readable exits in the table have equal coordinates, such as [1, 1] or [2, 2], so one
        // comparison serves all the rows.
        EXPECT_FLOAT_EQ(w.Exits[0].Position.x, w.Exits[0].Position.y);
    }
}

// The shipped maps' obstacles and wormhole as the map builds them: map 2's obstacles with their
// marks, map 3's wormhole with its doors and an exit turned away from its throw.
TEST_F(BuiltMapTest, TheShippedObstaclesAndWormholeStandWithTheirParts) {
    _manager->CreateLevel(1, false, 1.f);
    Level* two = _manager->CurrentLevelInstanceAsLevel;
    ASSERT_NE(two, nullptr);
    ASSERT_FALSE(two->Obstacles().empty());
    // Finds a direct child by name and gives null when there is none. It does not search deeper,
    // so the checks below go down one level at a time, from the wormhole to its entry or exit and
    // then to the parts.
    auto child = [](const Platform::SceneObject& parent, const std::string& name) -> Platform::SceneObject* {
        for (const auto& c : parent.Children())
            if (c->Name() == name) return c.get();
        return nullptr;
    };
    for (const ObstaclePoint& o : two->Obstacles()) {
        EXPECT_NE(child(two->Object(), "Obstacle_" + std::to_string(o.Index)), nullptr);
        // Compares two booleans, so it fails both when a marked obstacle has no marker object and
        // when an unmarked one has been given one.
        EXPECT_EQ(child(two->Object(), "ObstacleMarker_" + std::to_string(o.Index)) != nullptr, o.Marker);
    }

    _manager->CreateLevel(2, false, 1.f);
    Level* three = _manager->CurrentLevelInstanceAsLevel;
    ASSERT_NE(three, nullptr);
    ASSERT_EQ(three->Wormholes().size(), 1u);
    const WormholePoint& w = three->Wormholes()[0];
    Platform::SceneObject* hole = child(three->Object(), "Wormhole_0");
    ASSERT_NE(hole, nullptr);
    Platform::SceneObject* entry = child(*hole, "Entry");
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(child(*entry, "LeftDoor"), nullptr);
    EXPECT_NE(child(*entry, "RightDoor"), nullptr);
    EXPECT_FLOAT_EQ(entry->GetTransform().Position().x, w.Entry.x);
    ASSERT_FALSE(w.Exits.empty());
    for (size_t k = 0; k < w.Exits.size(); ++k) {
        Platform::SceneObject* exit = child(*hole, "Exit_" + std::to_string(k));
        ASSERT_NE(exit, nullptr) << k;
        EXPECT_NE(child(*exit, "VentCap"), nullptr);
        EXPECT_NE(child(*exit, "SpawnPoint"), nullptr);
        // An exit is turned so that its up axis is the reverse of the throw. For the default throw
        // straight down, (0, -1), up is (0, 1) and the exit stands upright. The sign is flipped
        // below to compare with the direction in the map.
        const Platform::Vector3 up = exit->GetTransform().Up();
        EXPECT_NEAR(-up.x, w.Exits[k].Direction.x, 1e-5f) << "up points away from the throw";
        EXPECT_NEAR(-up.y, w.Exits[k].Direction.y, 1e-5f);
    }
}
