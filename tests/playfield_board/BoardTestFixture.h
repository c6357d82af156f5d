/*
 * Puts fakes owned by the fixture behind the global service pointers before a board exists, and
 * removes them after the scene is cleared. A test calls MakeBoard, sets the saved text and then
 * calls LoadData; Cell, Piece and Layout read the board made last and must not be used before
 * there is one. The pointer helpers feed the input and then run a frame, which gives the scene its
 * chance to react. The service flags and the configuration are plain members that a test may
 * change between steps, and a change lasts until the test sets them again.
 */
#pragma once
// Shared set-up for the merge-board tests: a clean scene on a 1080 x 1920 screen with one
// screen-space canvas, an in-memory settings store emptied per test, a published
// configuration, recording test doubles of the board's and the sockets' services, and helpers
// that build a board, feed the pointer and run frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/wallet/PlayerWallet.h"
#include "playfield/board/BoardServices.h"
#include "playfield/board/BoardSlotController.h"
#include "playfield/board/BoardSlotManager.h"
#include "playfield/sockets/SlotServices.h"
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Physics.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/support/UiTestSetup.h"

namespace BoardTesting {

constexpr MathOperationType Add = MathOperationType::Addition;
constexpr MathOperationType Mul = MathOperationType::Multiplication;

class FakeBoardServices : public BoardServices {
public:
    bool TutorialCompleted = true;
    bool BonusLevel = false;
    // Names in the order of the calls. They are stored as strings because a string_view does not
    // own its text and may dangle once the call has returned.
    std::vector<std::string> Events;
    std::vector<std::string> Sounds;

    bool IsTutorialCompleted() override { return TutorialCompleted; }
    bool IsBonusLevel() override { return BonusLevel; }
    // The interface as it is at the input's pointer (the sockets' double below says "never").
    bool IsPointerOverUIObject() override {
        return Platform::UiEventSystem::IsPointerOverUIObject(Platform::Input::PointerPosition());
    }
    void SendEvent(std::string_view eventName) override { Events.emplace_back(eventName); }
    void PlaySound(std::string_view clipName) override { Sounds.emplace_back(clipName); }
    void DoHaptic(Platform::HapticPreset) override {}
};

class QuietSlotServices : public SlotServices {
public:
    // Answers "not rewarded" before returning, so no test waits for an ad. Calling an empty
    // std::function throws, hence the check.
    void ShowRewarded(std::string_view, std::function<void(bool)> completion) override {
        if (completion) completion(false);
    }
    bool IsRewardedAdsReady() override { return false; }
    void RequestShopClick() override {}
    void ButtonTapped(std::string_view) override {}
    bool IsPointerOverUIObject() override { return false; }
    void PlaySound(std::string_view) override {}
    void DoHaptic(Platform::HapticPreset) override {}
    float SoftCurrencyMultiplierForLevel() override { return 1.f; }
    float GoldCurrencyMultiplierForLevel() override { return 1.f; }
    // Not owned: SetUp points it at the fixture's _money, and it is null until then.
    PlayerWallet* Money = nullptr;
    PlayerWallet* MoneyWallet() override { return Money; }
    PlayerWallet* GoldWallet() override { return nullptr; }
};

class BoardTest : public ::testing::Test {
public:
    void SetUp() override {
        using namespace Platform;
        UiTestSetup::Begin();
        Input::ResetForTests();
        Physics::ResetForTests();
        Physics::Install();
        SettingsStore::DeleteAll();
        Tweens::ResetForTests();
        TagsAndLayers::DefineGameLayers();
        // A piece's level is an index into these lists, counted from 0: an addition piece of level
        // 2 stands for 4, which is why the drag ghost of a "+2" piece reads "+4". They are filled
        // in before Initialize is called.
        _configs.AddOperationNumbersList = {1.f, 2.f, 4.f, 8.f};
        _configs.MultiplyOperationNumbersList = {1.5f, 2.f};
        _configs.Initialize();
        // The global pointers refer to members of this fixture, so TearDown must reset them before
        // the fixture is destroyed.
        BoardServices::Instance = &_services;
        _money = std::make_unique<PlayerWallet>("PlayerCurrencyAmount", 1000, 0, false);
        _slotServices.Money = _money.get();
        SlotServices::Instance = &_slotServices;
        MakeScreen();
    }

    void MakeScreen() {
        _canvas = UiTestSetup::MakeCanvas();
        _screen = &Platform::RectTransform::Of(_canvas->Object());
    }
    // A fresh screen for the next case of a table (templates are kept).
    void ResetScene() {
        Platform::Scene::Clear(false);
        // Saved boards and the trash answer go too, so a case must store its texts after this
        // call. Service flags and configuration are not reset here; a table test that changes them
        // has to put them back itself.
        Platform::SettingsStore::DeleteAll();
        MakeScreen();
        // The old board went with the scene. Cell, Piece and Layout would dereference null until
        // MakeBoard is called again.
        _board = nullptr;
    }

    void TearDown() override {
        using namespace Platform;
        // The scene goes first, while the service instances are still set, so anything that runs
        // as objects are destroyed can still reach them.
        Scene::Clear(true);
        BoardServices::Instance = nullptr;
        SlotServices::Instance = nullptr;
        GameConfigs::Instance = nullptr;
        Tweens::ResetForTests();
        UiEventSystem::ResetForTests();
        Input::ResetForTests();
        Physics::ResetForTests();
        SettingsStore::DeleteAll();
        Screen::ResetForTests();
    }

    // A board of rows x columns cells under the given area (the whole screen by default), initialised.
    BoardSlotManager* MakeBoard(int rows = 3, int columns = 5, Platform::RectTransform* area = nullptr) {
        BoardSlotManager::Look look;
        look.Rows = rows;
        look.Columns = columns;
        _board = BoardSlotManager::Create(area != nullptr ? *area : *_screen, look);
        // Initialising does not put the saved pieces on the board; tests call LoadData for that
        // once the saved text is in place.
        _board->Initialize(nullptr);
        return _board;
    }
    // There is no null check, so the index must be that of an existing cell.
    BoardSlotControllerBase& Cell(int i) { return *_board->GetBoardSlotControllerAtIndex(i); }
    DraggableNumber* Piece(int i) { return Cell(i).ActiveDraggableObject.Get(); }
    // The fallback text tells a missing key from a stored empty text.
    static std::string SavedText() { return Platform::SettingsStore::GetString(BoardSlotManager::DataKey, "<absent>"); }
    // Changes the store only; the board keeps its pieces until the next LoadData.
    static void SetSavedText(const std::string& text) { Platform::SettingsStore::SetString(BoardSlotManager::DataKey, text); }

    // "+2" for an addition piece of level 2, "%1" multiplication, "-" an empty cell.
    std::string Layout() {
        std::string out;
        for (int i = 0; i < _board->CellCount(); ++i) {
            if (i > 0) out += ' ';
            const DraggableNumber* p = Piece(i);
            // A piece with a one-digit level takes two characters and a space separates the cells,
            // so tests can compare a prefix: the first three cells fill 8 characters when all hold
            // pieces, as in "+2 +2 %1".
            out += p == nullptr ? "-" : (p->Operation == Add ? "+" : "%") + std::to_string(p->Level);
        }
        return out;
    }

    static void Frame() { UiTestSetup::Frames(1); }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    static Platform::Vector2 ScreenPointOf(const Platform::Component& component) {
        Platform::Vector2 point;
        Platform::RectTransform::Of(component.Object()).GetScreenPoint(point);
        return point;
    }
    // One frame each: the pointer goes down at a point, moves (held), comes up.
    static void PressAt(Platform::Vector2 at) {
        Platform::Input::FeedPointer(at, true);
        Frame();
    }
    // The feed is the same as in PressAt. What makes it a move is that the pointer was already
    // down in the frame before, so call it after PressAt.
    static void MoveTo(Platform::Vector2 at) {
        Platform::Input::FeedPointer(at, true);
        Frame();
    }
    static void ReleaseAt(Platform::Vector2 at) {
        Platform::Input::FeedPointer(at, false);
        Frame();
    }
    static void Drag(Platform::Vector2 from, Platform::Vector2 to) {
        PressAt(from);
        MoveTo(to);
        ReleaseAt(to);
    }

    GameConfigs _configs;
    FakeBoardServices _services;
    QuietSlotServices _slotServices;
    std::unique_ptr<PlayerWallet> _money;
    // These point at objects owned by the scene and are invalid once the scene has been cleared;
    // MakeScreen and MakeBoard set them anew.
    Platform::Canvas* _canvas = nullptr;
    Platform::RectTransform* _screen = nullptr;
    BoardSlotManager* _board = nullptr;
};

} // namespace BoardTesting
