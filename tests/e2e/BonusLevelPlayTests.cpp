// The bonus level in a headless game through the real screens and the pointer: with the remote
// values putting a bonus map after map index 0, NEXT MAP and CONTINUE lead from the first map
// into the bonus map; a path drawn with the pointer along the map's winning route takes the
// player's number through its objects to the final object, the success screen's CONTINUE
// credits the number to the money wallet ("BonusLevel") and map index 1 follows. After map
// index 1 the next bonus map is lost on a path that reaches the final object with too small a
// number: the fail screen's CONTINUE pays nothing. The analytics reports hold it all.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/game/GameManager.h"
#include "core/game/GameState.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/LevelManager.h"
#include "core/ui/panels/FinishFailPanel.h"
#include "core/ui/panels/FinishSuccessPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/LoadingPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "stages/bonus/BonusLevelNumboManager.h"
#include "stages/bonus/DrawController.h"
#include "stages/bonus/MainPlayerController.h"
#include "tests/e2e/GameSession.h"

namespace {

using Platform::Vector2;
using Platform::Vector3;

constexpr int PlentyOfMoney = 2000000000;

UIManager* Ui() { return UIManager::Instance; }
GameplayPanel* Gameplay() { return Ui() != nullptr ? Ui()->gameplayPanel.Get() : nullptr; }
FinishSuccessPanel* FinishSuccess() { return Ui() != nullptr ? Ui()->finishSuccessPanel.Get() : nullptr; }
FinishFailPanel* FinishFail() { return Ui() != nullptr ? Ui()->finishFailPanel.Get() : nullptr; }
GameplayController* Controller() {
    return GameManager::Instance != nullptr ? GameManager::Instance->gameplayController.Get() : nullptr;
}
PlayerWallet* Money() { return GameManager::Instance != nullptr ? GameManager::Instance->PlayerWallet.get() : nullptr; }
BonusLevelNumboManager* Rules() { return Platform::Scene::FindComponent<BonusLevelNumboManager>(true); }
int CurrentMapId() {
    GameplayController* c = Controller();
    return c != nullptr && c->levelManager != nullptr ? c->levelManager->CurrentLevelUniqueID() : -1;
}

bool InPlay() {
    return GameManager::Instance != nullptr && GameManager::Instance->CurrentGameState == GameState::Gameplay;
}
bool OnNormalMap() { return InPlay() && GameSession::CurrentMap() != nullptr; }
bool OnBonusMap() {
    return InPlay() && GameManager::Instance->IsInBonusLevel && Rules() != nullptr && Rules()->IsInitialized &&
           Rules()->drawController.Get() != nullptr && Rules()->drawController->IsActive;
}

Vector2 ScreenPointOf(Platform::SceneObject& object) {
    Vector2 corners[4];
    if (!Platform::RectTransform::Of(object).GetScreenCorners(corners)) return {};
    return (corners[0] + corners[2]) * 0.5f;
}
Vector2 ScreenPointOf(const Vector2& field) {
    const Vector3 p = Platform::Camera::Main()->WorldToScreenPoint(Vector3(field.x, field.y, 0.f));
    return {p.x, p.y};
}

bool TapButton(Platform::Button* button, int waitBefore = 30) {
    if (button == nullptr || !button->Object().ActiveInHierarchy()) return false;
    Platform::ScriptedInput tap;
    tap.Wait(waitBefore).Tap(ScreenPointOf(button->Object())).Wait(2);
    return GameSession::Play(tap);
}

// NEXT MAP on the HUD (with money for any price), the success screen, CONTINUE.
bool NextMapThroughTheScreens() {
    Money()->SetExactCurrency(PlentyOfMoney);
    NextMapCurrencyButton* next = Gameplay()->nextMapCurrencyButton.Get();
    if (next == nullptr || next->button.Get() == nullptr) return false;
    if (!GameSession::RunUntil([&] { return next->button->IsInteractable(); }, 2.0)) return false;
    Platform::ScriptedInput tap;
    tap.Tap(ScreenPointOf(next->button->Object())).Wait(2);
    if (!GameSession::Play(tap)) return false;
    if (!GameSession::RunUntil([] { return FinishSuccess() != nullptr && FinishSuccess()->IsShown(); }, 5.0)) return false;
    return TapButton(FinishSuccess()->continueButton.Get());
}

// Routes through each shipped bonus map (field points from its start): one that wins, one
// that reaches the final object touching nothing.
struct Routes {
    std::vector<Vector2> win, lose;
};
const std::map<int, Routes>& BonusRoutes() {
    static const std::map<int, Routes> routes{
        {1001, {{{0, 40}, {-7, 36}, {-7, 10}, {-3, 7}, {0, 1}}, {{0, 40}, {11, 38}, {11, 3}, {0, 1}}}},
        {1002, {{{-9, 40}, {-9, 18}, {-5, 11}, {3, 8}, {9, 1}}, {{-9, 40}, {-12, 36}, {-12, 3}, {9, 1}}}},
        {1003, {{{9, 40}, {9, 18}, {5, 11}, {-3, 8}, {-9, 1}}, {{9, 40}, {12, 36}, {12, 3}, {-9, 1}}}},
        {1004, {{{0, 40}, {5, 34}, {6, 27}, {0, 20}, {-6, 14}, {-5, 7}, {0, 1}}, {{0, 40}, {11, 38}, {11, 3}, {0, 1}}}},
    };
    return routes;
}

// The route drawn with the pointer: a press at its first point, a drag through the others.
bool DrawWithThePointer(const std::vector<Vector2>& route) {
    if (route.empty()) return false;
    Platform::ScriptedInput draw;
    draw.Press(ScreenPointOf(route.front())).Wait(2);
    for (size_t i = 1; i < route.size(); ++i) draw.DragTo(ScreenPointOf(route[i]), 12);
    draw.Wait(2).Release().Wait(2);
    return GameSession::Play(draw);
}

class BonusLevelPlay : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_session.Start("bonus_level_play", {{"IsTutorialCompleted", 1}}, {},
                                   R"({"BonusLevelStartAfterIndex": 0})"));
        ASSERT_TRUE(GameSession::RunUntil(OnNormalMap, 15.0)) << "the first map";
        ASSERT_TRUE(GameSession::RunUntil(
            [] { return Ui()->loadingPanel && !Ui()->loadingPanel->IsShown(); }, 10.0));
    }
    void TearDown() override { _session.Stop(); }

    // Into the bonus map after the current normal map; its routes.
    const Routes* IntoBonusMap() {
        if (!NextMapThroughTheScreens()) {
            ADD_FAILURE() << "NEXT MAP and CONTINUE did not play";
            return nullptr;
        }
        if (!GameSession::RunUntil(OnBonusMap, 10.0)) {
            ADD_FAILURE() << "no bonus map with its rules after the finish screen";
            return nullptr;
        }
        GameSession::RunUntil([] { return false; }, 0.5); // the camera settles
        auto it = BonusRoutes().find(CurrentMapId());
        if (it == BonusRoutes().end()) {
            ADD_FAILURE() << "no route for bonus map " << CurrentMapId();
            return nullptr;
        }
        return &it->second;
    }

    GameSession _session;
};

TEST_F(BonusLevelPlay, AWinningPathPaysThePlayersNumberAndALosingOnePaysNothing) {
    // Won: the route through the objects, the success screen, CONTINUE.
    const Routes* routes = IntoBonusMap();
    ASSERT_NE(routes, nullptr);
    const int firstBonus = CurrentMapId();
    const int startNumber = Rules()->MainPlayerNumber();
    ASSERT_TRUE(DrawWithThePointer(routes->win));
    ASSERT_TRUE(GameSession::RunUntil([] { return FinishSuccess()->IsShown(); }, 30.0))
        << "map " << firstBonus << ": no win; the player's number is " << Rules()->MainPlayerNumber();
    const int won = Rules()->MainPlayerNumber();
    EXPECT_GT(won, startNumber);
    const int before = Money()->CurrencyAmount();
    ASSERT_TRUE(TapButton(FinishSuccess()->continueButton.Get()));
    ASSERT_TRUE(GameSession::RunUntil(OnNormalMap, 10.0)) << "the normal map after the bonus map";
    EXPECT_EQ(GameManager::LinearLevelIndex(), 1);
    EXPECT_FALSE(GameManager::Instance->IsInBonusLevel);
    EXPECT_EQ(Money()->CurrencyAmount(), before + won);
    std::vector<std::string> lines = _session.AnalyticsLines();
    EXPECT_TRUE(GameSession::HasLine(lines, {"bonus_level_started"}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"bonus_level_completed"}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"\"transaction\"", "\"money\"", "\"source\":\"BonusLevel\"",
                                             ("\"amount\":" + std::to_string(won) + ",").c_str()}));

    // Lost: the next bonus map, reached with the start number; the fail screen, CONTINUE.
    routes = IntoBonusMap();
    ASSERT_NE(routes, nullptr);
    ASSERT_TRUE(DrawWithThePointer(routes->lose));
    ASSERT_TRUE(GameSession::RunUntil([] { return FinishFail() != nullptr && FinishFail()->IsShown(); }, 30.0))
        << "map " << CurrentMapId() << ": no loss";
    const int lostWith = Rules()->MainPlayerNumber();
    const int beforeLoss = Money()->CurrencyAmount();
    ASSERT_TRUE(TapButton(FinishFail()->continueButton.Get()));
    ASSERT_TRUE(GameSession::RunUntil(OnNormalMap, 10.0));
    EXPECT_EQ(GameManager::LinearLevelIndex(), 2);
    EXPECT_EQ(Money()->CurrencyAmount(), beforeLoss) << "a lost bonus map with " << lostWith << " pays nothing";
    lines = _session.AnalyticsLines();
    EXPECT_TRUE(GameSession::HasLine(lines, {"bonus_level_failed"}));
    int bonusCredits = 0;
    for (const auto& line : lines) bonusCredits += line.find("\"source\":\"BonusLevel\"") != std::string::npos ? 1 : 0;
    EXPECT_EQ(bonusCredits, 1) << "only the won bonus map paid";
}

} // namespace
