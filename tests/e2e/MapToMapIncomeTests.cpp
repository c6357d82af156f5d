// Grinder income on every map a player reaches in one run of the game: map 1, then NEXT MAP and
// CONTINUE through the real screens into map 2 and map 3; and the other ways into a map (a retry,
// a hard restart, the way back from a bonus level).
#include <gtest/gtest.h>

#include <string>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/Level.h"
#include "core/maps/LevelManager.h"
#include "core/ui/panels/FinishSuccessPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Vector2.h"
#include "platform/scene/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tests/e2e/GameSession.h"

namespace {

using Platform::Vector2;

constexpr int PlentyOfMoney = 2000000000;

UIManager* Ui() { return UIManager::Instance; }
GameplayPanel* Gameplay() { return Ui() != nullptr ? Ui()->gameplayPanel.Get() : nullptr; }
FinishSuccessPanel* FinishSuccess() { return Ui() != nullptr ? Ui()->finishSuccessPanel.Get() : nullptr; }
GameplayController* Controller() {
    return GameManager::Instance != nullptr ? GameManager::Instance->gameplayController.Get() : nullptr;
}
PlayerWallet* Money() { return GameManager::Instance != nullptr ? GameManager::Instance->PlayerWallet.get() : nullptr; }

bool InGameplay() {
    return GameManager::Instance != nullptr && GameManager::Instance->CurrentGameState == GameState::Gameplay &&
           Gameplay() != nullptr && Gameplay()->IsShown();
}
bool OnNormalMap() { return InGameplay() && GameSession::CurrentMap() != nullptr; }

// The middle of a widget on the screen (its pivot may lie on an edge).
Vector2 ScreenPointOf(Platform::SceneObject& object) {
    Vector2 corners[4];
    if (!Platform::RectTransform::Of(object).GetScreenCorners(corners)) return {};
    return (corners[0] + corners[2]) * 0.5f;
}

// Grinder money credited since the map started: the map's own total and the wallet's "Grinder"
// credits both grow.
class GrinderIncome {
public:
    GrinderIncome() {
        if (PlayerWallet* wallet = Money())
            wallet->OnCurrencyChanged.Subscribe(
                this, [this](int32_t, int32_t added, const std::string& source, std::optional<Vector2>,
                             std::optional<Vector2>) {
                    if (source == "Grinder") _credited += added;
                });
    }
    ~GrinderIncome() {
        if (PlayerWallet* wallet = Money()) wallet->OnCurrencyChanged.Unsubscribe(this);
    }
    long long Credited() const { return _credited; }

private:
    long long _credited = 0;
};

// Plays the current map until the grinder has paid something; the failure names the map.
void ExpectGrinderIncomeOnThisMap(const std::string& where) {
    ASSERT_TRUE(OnNormalMap()) << where;
    const int index = GameManager::LinearLevelIndex();
    GrinderIncome income;
    const bool earned = GameSession::RunUntil(
        [&] { return income.Credited() > 0 && GameplayController::TotalEarnedSoftCurrencyAmount() > 0; }, 150.0);
    EXPECT_TRUE(earned) << where << " (level index " << index << "): no grinder income in 150 s";
    EXPECT_EQ(GameManager::LinearLevelIndex(), index) << where;
}

class MapToMapIncome : public testing::Test {
protected:
    void StartGame(const std::string& name) {
        // No bonus map between the maps unless a test puts one there itself.
        ASSERT_TRUE(_session.Start(name, {{"PlayerCurrencyAmount", PlentyOfMoney}, {"IsTutorialCompleted", 1}}, {},
                                   R"({"BonusLevelStartAfterIndex": -1})"));
        ASSERT_TRUE(GameSession::RunUntil(OnNormalMap, 10.0)) << "the first map after the loading screen";
    }
    void TearDown() override { _session.Stop(); }

    // NEXT MAP on the HUD tapped (with the wallet topped up so every price is affordable); true
    // once the finish screen shows.
    static bool TapNextMap() {
        Money()->SetExactCurrency(PlentyOfMoney);
        NextMapCurrencyButton* next = Gameplay()->nextMapCurrencyButton.Get();
        if (next == nullptr || next->button.Get() == nullptr) return false;
        if (!GameSession::RunUntil([&] { return next->button->IsInteractable(); }, 2.0)) {
            ADD_FAILURE() << "NEXT MAP stays disabled with " << Money()->CurrencyAmount();
            return false;
        }
        Platform::ScriptedInput tap;
        tap.Tap(ScreenPointOf(next->button->Object())).Wait(2);
        if (!GameSession::Play(tap)) {
            ADD_FAILURE() << "the NEXT MAP tap did not play";
            return false;
        }
        return FinishScreenShows();
    }
    static bool FinishScreenShows() {
        const bool shown =
            GameSession::RunUntil([] { return FinishSuccess() != nullptr && FinishSuccess()->IsShown(); }, 5.0);
        if (!shown) ADD_FAILURE() << "the finish screen does not show";
        return shown;
    }
    // CONTINUE on the finish screen tapped; true once the game is back in play.
    static bool TapContinue() {
        Platform::ScriptedInput tap;
        tap.Wait(30).Tap(ScreenPointOf(FinishSuccess()->continueButton->Object())).Wait(2);
        if (!GameSession::Play(tap)) {
            ADD_FAILURE() << "the CONTINUE tap did not play";
            return false;
        }
        const bool back = GameSession::RunUntil(InGameplay, 10.0);
        if (!back)
            ADD_FAILURE() << "not back in play after CONTINUE: state " << static_cast<int>(GameManager::Instance->CurrentGameState)
                          << ", gameplay screen shown " << Gameplay()->IsShown() << ", finish shown " << FinishSuccess()->IsShown();
        return back;
    }
    static bool TapIntoNextMap() {
        const int index = GameManager::LinearLevelIndex();
        if (!TapNextMap() || !TapContinue()) return false;
        EXPECT_EQ(GameManager::LinearLevelIndex(), index + 1);
        return OnNormalMap() && GameManager::LinearLevelIndex() == index + 1;
    }

    GameSession _session;
};

TEST_F(MapToMapIncome, EveryMapPaysAfterTheScreensMoveOn) {
    StartGame("map_to_map");
    ExpectGrinderIncomeOnThisMap("map 1");
    ASSERT_TRUE(TapIntoNextMap()) << "from map 1 to map 2";
    ExpectGrinderIncomeOnThisMap("map 2 after NEXT MAP");
    ASSERT_TRUE(TapIntoNextMap()) << "from map 2 to map 3";
    ExpectGrinderIncomeOnThisMap("map 3 after NEXT MAP");
    ASSERT_TRUE(TapIntoNextMap()) << "from map 3 on";
    ExpectGrinderIncomeOnThisMap("the map after map 3");
}

TEST_F(MapToMapIncome, RetryRestartAndTheWayBackFromABonusLevelPay) {
    StartGame("map_ways_in");
    ExpectGrinderIncomeOnThisMap("map 1");

    GameManager::Instance->RetryGameplay();
    ASSERT_TRUE(GameSession::RunUntil(OnNormalMap, 5.0));
    ExpectGrinderIncomeOnThisMap("map 1 after a retry");

    GameManager::Instance->HardRestart();
    ASSERT_TRUE(GameSession::RunUntil([] { return GameManager::Instance == nullptr || !OnNormalMap(); }, 2.0));
    ASSERT_TRUE(GameSession::RunUntil(OnNormalMap, 15.0)) << "the map again after the scene reload";
    ExpectGrinderIncomeOnThisMap("map 1 after a hard restart");

    // A bonus level after map 1, won, and the normal map after it.
    GameConfigs::Instance->BonusLevelStartAfterIndex = 0;
    ASSERT_TRUE(TapNextMap());
    ASSERT_TRUE(TapContinue());
    ASSERT_TRUE(GameManager::Instance->IsInBonusLevel) << "the bonus level follows map 1";
    ASSERT_EQ(GameSession::CurrentMap(), nullptr) << "a bonus level is not a normal map";
    GameConfigs::Instance->BonusLevelStartAfterIndex = -1;
    Controller()->FinishGameplay(true);
    ASSERT_TRUE(FinishScreenShows());
    ASSERT_TRUE(TapContinue());
    ASSERT_TRUE(OnNormalMap()) << "the normal map after the bonus level";
    ExpectGrinderIncomeOnThisMap("map 2 after the bonus level");
}

} // namespace
