// The mystery box on a real merge board, with the game's hooks replaced by recorders: the
// rewarded request is held until the test answers it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "playfield/mysterybox/MysteryBoxGenerator.h"
#include "playfield/mysterybox/MysteryBoxUI.h"
#include "tests/playfield_board/BoardTestFixture.h"

using namespace BoardTesting;

namespace {

// Runs a mystery box generator on a board of three cells and checks a box from its spawn, through
// the tap and the rewarded request, to its opening, its expiry or the unloading of the map. SetUp
// shortens the cycle to 1 s and the stand time to 2 s, then wires the generator's hooks to fields
// of the fixture before initialising it. A tap on the box's cell reaches showRewarded, which
// records the origin and parks the completion in Pending. Nothing is granted until a test calls
// that completion, so frames can pass, or the generator can go away, between request and answer.
class MysteryBoxTest : public BoardTest {
public:
    void SetUp() override {
        BoardTest::SetUp();
        _configs.MysteryBoxSpawnCycleDuration = 1.f;
        _configs.MysteryBoxStandDuration = 2.f;
        MakeBoard(1, 3);
        auto* object = Platform::SceneObject::Create("MysteryBox");
        _generator = object->AddComponent<MysteryBoxGenerator>();
        _generator->boardSlotManager = _board;
        _generator->mysteryBoxUITemplate = MysteryBoxUI::CreateTemplate();
        // The hooks read the fixture's fields at each call, so a test can change HighestAdd,
        // HighestMul or CanCountDown after SetUp and the generator sees the new value.
        _generator->highestItemLevelForOperation = [this](MathOperationType op) {
            return op == Add ? HighestAdd : HighestMul;
        };
        _generator->canCountDown = [this] { return CanCountDown; };
        _generator->showRewarded = [this](std::string_view origin, std::function<void(bool)> completion) {
            Requests.emplace_back(origin);
            // There is room for one completion only: a further request replaces the one held here,
            // so a test that needs an older one must move it out first.
            Pending = std::move(completion);
        };
        _generator->buttonTapped = [this](std::string_view origin) { Taps.emplace_back(origin); };
        _generator->Initialize();
    }


    // Runs frames until the first box stands (at most two seconds).
    DraggableNumber* WaitForBox() {
        // The loop stops on the very frame the box appears, so callers can check values as they
        // are at the spawn. It returns null if none came in 120 frames, hence the ASSERT_NE in
        // tests that go on to use the box.
        for (int i = 0; i < 120 && _generator->Box() == nullptr; ++i) Frame();
        return _generator->Box();
    }
    void Answer(bool earned) {
        auto completion = std::move(Pending);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly. Doing
        // this before the call also keeps a new request made inside the completion from being
        // wiped.
        Pending = nullptr;
        // A failed ASSERT here leaves only Answer, not the test that called it.
        ASSERT_TRUE(completion);
        completion(earned);
    }

    MysteryBoxGenerator* _generator = nullptr;
    int HighestAdd = -1;
    int HighestMul = -1;
    bool CanCountDown = true;
    std::vector<std::string> Requests;
    std::vector<std::string> Taps;
    std::function<void(bool)> Pending;
};

} // namespace

TEST(MysteryBoxContent, LevelIsTheDrawAboveTheBestPieceNeverBelowTheMinimum) {
    struct Case {
        int draw, highest, minLevel, expected;
    };
    // The expected level is draw plus highest, raised to the minimum and to 0: -3 + 10 gives 7, -3
    // + -1 gives -4 and so the minimum 2, and -3 + 0 with a minimum of -5 gives 0.
    const Case cases[] = {
        {-3, -1, 2, 2},      // no piece of the operation anywhere: the minimum
        {0, -1, 2, 2},       //
        {-3, 10, 2, 7},      // three below the best
        {0, 10, 2, 10},      // as good as the best
        {-1, 2, -5, 1},      // a negative minimum still gives a level of 0 or more
        {-3, 0, -5, 0},      //
        {INT32_MAX, INT32_MAX, 2, INT32_MAX}, // configured extremes do not wrap
    };
    for (const Case& c : cases)
        EXPECT_EQ(MysteryBoxGenerator::ContentLevel(c.draw, c.highest, c.minLevel), c.expected)
            << c.draw << " + " << c.highest << " min " << c.minLevel;
}

TEST_F(MysteryBoxTest, WithNoPieceOfItsOperationABoxHoldsLevelTwo) {
    // The content is random, so it is drawn repeatedly; both highest levels are still -1, which
    // makes the level 2 whichever operation comes up.
    for (int i = 0; i < 20; ++i) {
        const auto [operation, level] = _generator->GetRandomMysteryBoxContent();
        EXPECT_TRUE(operation == Add || operation == Mul);
        EXPECT_EQ(level, 2);
    }
}

TEST_F(MysteryBoxTest, SpawnsOnTheFirstFreeCellClosedAndTimedAfterTheCycle) {
    _board->CreateDraggableNumber(Add, 0, false);
    _board->CreateDraggableNumber(Add, 1, false);
    // Taken after both pieces are placed, so that the later comparison can differ only through the
    // box.
    const std::string saved = SavedText();
    Frames(30);
    EXPECT_EQ(_generator->Box(), nullptr) << "half the cycle";
    DraggableNumber* box = WaitForBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Piece(2), box) << "the only free cell is the last one";
    EXPECT_FALSE(box->IsSaveable);
    EXPECT_FALSE(box->CanBeDragged);
    EXPECT_FALSE(box->CanBeMerged);
    EXPECT_FALSE(box->CanBeRecycable);
    EXPECT_FALSE(box->CanBeDraggedToBoard);
    EXPECT_TRUE(box->IsTimeDestructed());
    // The timer counts down and is back at the full cycle on the frame of the spawn.
    EXPECT_FLOAT_EQ(_generator->Timer(), _configs.MysteryBoxSpawnCycleDuration);
    EXPECT_EQ(SavedText(), saved) << "a closed box is never saved";
    ASSERT_NE(_generator->Display(), nullptr);
    // Half a second of the 2 s stand time passes, so the display should be near three quarters
    // full.
    Frames(30);
    EXPECT_NEAR(_generator->Display()->FillAmount(), box->DestructionLeftPercentage(), 0.02f);
    EXPECT_LT(_generator->Display()->FillAmount(), 1.f);
    EXPECT_TRUE(_generator->Display()->AreRaysTurning());
}

TEST_F(MysteryBoxTest, AFullBoardHoldsTheTimerAtZeroUntilACellFrees) {
    for (int i = 0; i < 3; ++i) _board->CreateDraggableNumber(Add, i, false);
    // Two full cycles: the timer has to stop at 0 and not run on below it.
    Frames(120);
    EXPECT_EQ(_generator->Box(), nullptr);
    EXPECT_FLOAT_EQ(_generator->Timer(), 0.f);
    Cell(1).DestroyActiveDraggableObject();
    // One frame is enough because the timer already rests at 0; no new cycle has to pass.
    Frame();
    ASSERT_NE(_generator->Box(), nullptr) << "the spawn is tried again every frame";
    EXPECT_EQ(Piece(1), _generator->Box());
}

TEST_F(MysteryBoxTest, TimerStandsStillWhenItMayNotCountOrTheGeneratorIsOff) {
    CanCountDown = false; // a popup offer, a bonus level or the tutorial
    Frames(120);
    EXPECT_EQ(_generator->Box(), nullptr);
    EXPECT_FLOAT_EQ(_generator->Timer(), 1.f);
    // Counting is allowed again before the generator is switched off, so the next wait tests the
    // active state alone.
    CanCountDown = true;
    _generator->SetActiveState(false);
    Frames(120);
    EXPECT_EQ(_generator->Box(), nullptr);
    _generator->SetActiveState(true);
    EXPECT_NE(WaitForBox(), nullptr);
}

TEST_F(MysteryBoxTest, AnEarnedRewardOpensTheBoxIntoASavedPiece) {
    // Both operations get the same best level, so the bounds of 2 to 5 below hold whichever one
    // the box draws.
    HighestMul = 5;
    HighestAdd = 5;
    DraggableNumber* box = WaitForBox();
    ASSERT_NE(box, nullptr);
    // Copied before the box opens, to show that opening changes neither the operation nor the
    // level.
    const MathOperationType operation = box->Operation;
    const int level = box->Level;
    EXPECT_GE(level, 2);
    EXPECT_LE(level, 5);
    Cell(0).OnClick();
    EXPECT_EQ(Requests, (std::vector<std::string>{"MysteryBox"}));
    EXPECT_EQ(Taps, (std::vector<std::string>{"MysteryBox"}));
    EXPECT_TRUE(box->IsDestructTimePaused);
    // A second tap while the advertisement is out asks for no second one.
    Cell(0).OnClick();
    EXPECT_EQ(Requests.size(), 1u);
    // Three seconds, longer than the whole 2 s stand time, so an unpaused box would have vanished.
    Frames(180);
    EXPECT_EQ(Piece(0), box) << "the stand time waits during the advertisement";

    Answer(true);
    // The generator lets go of the box, while the same object stays in its cell as an ordinary
    // piece.
    EXPECT_EQ(_generator->Box(), nullptr);
    EXPECT_EQ(_generator->Cell(), nullptr);
    EXPECT_EQ(Piece(0), box);
    EXPECT_TRUE(box->IsSaveable && box->CanBeDragged && box->CanBeMerged && box->CanBeRecycable &&
                box->CanBeDraggedToBoard);
    EXPECT_FALSE(box->IsTimeDestructed());
    EXPECT_EQ(box->Operation, operation);
    EXPECT_EQ(box->Level, level);
    // The saved text marks addition with "+" and multiplication with "%", followed by the level,
    // as in "+4".
    const std::string expected = std::string(operation == Add ? "+" : "%") + std::to_string(level);
    EXPECT_NE(SavedText().find(expected), std::string::npos) << SavedText();
    Frames(240);
    EXPECT_EQ(Piece(0), box) << "an opened piece stays";
    // The cell is no longer the box's: a tap on it asks for nothing.
    Cell(0).OnClick();
    EXPECT_EQ(Requests.size(), 1u);
}

TEST_F(MysteryBoxTest, ClosingWithoutRewardKeepsTheStandTimeItHadWhenTapped) {
    DraggableNumber* box = WaitForBox();
    ASSERT_NE(box, nullptr);
    Frames(30);
    // Read before the tap, with about 1.5 s left; the 60 frames that follow would take a full
    // second off it if the pause did not hold.
    const float left = box->DestructionTimeLeft();
    Cell(0).OnClick();
    Frames(60);
    Answer(false);
    EXPECT_EQ(_generator->Box(), box);
    // The tolerance is far below one frame's 1/60 s, so even a single frame counted during the
    // pause fails.
    EXPECT_NEAR(box->DestructionTimeLeft(), left, 1e-4f);
    EXPECT_FALSE(box->IsDestructTimePaused);
    EXPECT_FALSE(box->IsSaveable);
    // It may be asked again, and it still vanishes when its time runs out.
    Cell(0).OnClick();
    EXPECT_EQ(Requests.size(), 2u);
    Answer(false);
    // 2.5 s, more than the roughly 1.5 s the box still has.
    Frames(150);
    EXPECT_EQ(Piece(0), nullptr);
    EXPECT_EQ(_generator->Box(), nullptr);
    EXPECT_EQ(_generator->Cell(), nullptr);
}

TEST_F(MysteryBoxTest, ALateCompletionGrantsAndTouchesNothing) {
    // The map unloads while the advertisement is out.
    ASSERT_NE(WaitForBox(), nullptr);
    Cell(0).OnClick();
    // Pending still holds the completion after the unload, so the answer below arrives for a box
    // that no longer exists.
    _generator->Unload();
    Frame();
    EXPECT_EQ(Piece(0), nullptr) << "the box went with the map";
    const std::string saved = SavedText();
    Answer(true);
    EXPECT_EQ(SavedText(), saved);
    EXPECT_EQ(Piece(0), nullptr);
    EXPECT_EQ(_generator->Box(), nullptr);

    // A new box stands; an answer meant for an older one leaves it closed.
    _generator->SetTimer(0.f);
    DraggableNumber* box = WaitForBox();
    ASSERT_NE(box, nullptr);
    Cell(0).OnClick();
    ASSERT_TRUE(Pending);
    // Moved out and called directly later, so it stays tied to the old box while a new one stands.
    auto stale = std::move(Pending);
    _generator->Unload();
    _generator->SetTimer(0.f);
    DraggableNumber* next = WaitForBox();
    ASSERT_NE(next, nullptr);
    stale(true);
    EXPECT_FALSE(next->IsSaveable) << "the stale reward did not open the new box";
    // An old answer must not leave the generator waiting either, or the new box could not be asked
    // for.
    EXPECT_FALSE(_generator->IsRewardedPending());

    // The generator itself is gone when the answer comes.
    ASSERT_NE(_generator->Cell(), nullptr);
    // Tapped through the generator's own cell, so the test does not depend on where the new box
    // spawned.
    _generator->Cell()->OnClick();
    ASSERT_TRUE(Pending);
    auto orphan = std::move(Pending);
    _generator->Object().Destroy();
    Frame();
    // The completion runs after its generator was destroyed, so it must notice that before using
    // it. The check below reads the box itself, which therefore has to outlive the generator's
    // object.
    orphan(true);
    EXPECT_FALSE(next->IsSaveable);
}
