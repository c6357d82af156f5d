// The UI manager in the game's start-up and state changes: only the loading screen until its
// wait ends, then the gameplay screen with the level and the wallets' amounts; the finish
// screens and the gold counter's particle holder; the Menu and None states; the mine stage's
// counters; the shop covering the shared HUD; one manager per scene; one initialisation per panel.
#include "tests/core_ui_panels/PanelsFixture.h"

#include "core/ui/hud/CurrencyHudWidget.h"
#include "core/ui/panels/FinishFailPanel.h"
#include "core/ui/panels/FinishSuccessPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/LoadingPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/ui/panels/UIManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "playfield/boardpanel/BoardPanel.h"

using namespace Platform;

namespace {

using PanelsTest = PanelsFixture;

// The names come in the order of AllPanels, so comparing the result with a one-name list checks
// two things at once: the wanted panel is shown, and no other registered panel is.
std::vector<std::string> ShownPanels(const UIManager& manager) {
    std::vector<std::string> shown;
    for (const UIPanel* panel : manager.AllPanels())
        if (panel->IsShown()) shown.push_back(panel->Object().Name());
    return shown;
}

TEST_F(PanelsTest, StartUpShowsOnlyTheLoadingPanelUntilItsWaitEndsThenTheFirstMap) {
    BuildScene();
    ASSERT_NE(ui.Manager, nullptr);
    EXPECT_EQ(UIManager::Instance, ui.Manager);
    // The list is also the complete set for the loops below, so a further panel registered with
    // the manager makes the comparison fail until it is added here.
    const std::vector<UIPanel*> order = {ui.Loading, ui.Gameplay, ui.FinishSuccess, ui.FinishFail};
    EXPECT_EQ(ui.Manager->AllPanels(), order);
    for (UIPanel* panel : order) EXPECT_EQ(panel->CanvasGroup().Alpha, 0.f) << "hidden on creation";

    // One frame runs the start-up that BuildScene only prepared. Together with the 2.9 s after it,
    // 175 frames or about 2.92 s have passed, just short of the wait; the further 0.2 s makes 187
    // frames, about 3.12 s, just beyond it.
    Frame();
    EXPECT_EQ(manager->CurrentGameState, GameState::Loading);
    Seconds(2.9);
    EXPECT_EQ(manager->CurrentGameState, GameState::Loading) << "the loading wait is 3 s of game time";
    EXPECT_EQ(ShownPanels(*ui.Manager), std::vector<std::string>{"LoadingPanel"});
    EXPECT_EQ(ui.Loading->CanvasGroup().Alpha, 1.f);
    // The gameplay screen is left uninitialised during the wait, and each panel in the list is
    // initialised by the time the first map is up.
    EXPECT_FALSE(ui.Gameplay->IsInitialized());

    Seconds(0.2);
    ASSERT_EQ(manager->CurrentGameState, GameState::Gameplay);
    EXPECT_TRUE(ui.Loading->IsLoadingFinished());
    EXPECT_EQ(ShownPanels(*ui.Manager), std::vector<std::string>{"GameplayPanel"});
    for (UIPanel* panel : order) EXPECT_TRUE(panel->IsInitialized()) << panel->Object().Name();
    EXPECT_EQ(ui.Gameplay->CanvasGroup().Alpha, 1.f);
    EXPECT_EQ(ui.Manager->levelText->GetText(), "Level 1");
    // 150 and 7 are the fixture's StartingMoney and StartingIAPMoney, so both counters must be
    // filled before either wallet has changed.
    EXPECT_EQ(ui.Manager->currencyHudWidget->CurrencyAmount(), 150);
    EXPECT_EQ(ui.Manager->iapCurrencyHudWidget->CurrencyAmount(), 7);
    EXPECT_TRUE(ui.Manager->currencyHudWidget->IsSymbolIncreaseUsed());
    EXPECT_FALSE(ui.Manager->iapCurrencyHudWidget->IsSymbolIncreaseUsed());

    // The counters follow the wallets from here on.
    manager->PlayerWallet->AddCurrency(50, "Test");
    EXPECT_EQ(ui.Manager->currencyHudWidget->CurrencyAmount(), 200);
    // The fixture creates gold only when the screens ask for it after the configuration is
    // published. It can be used here because the game has started; right after BuildScene it may
    // still be null.
    gold->PlayerIAPCurrencyWallet().AddCurrency(3, "Test");
    EXPECT_EQ(ui.Manager->iapCurrencyHudWidget->CurrencyAmount(), 10);

    Seconds(5.0);
    EXPECT_EQ(manager->CurrentGameState, GameState::Gameplay) << "the loading screen is shown once per scene";
}

TEST_F(PanelsTest, FinishSuccessSwapsTheScreensPaysTheGoldTwoUnscaledSecondsAfterTheTapAndOnlyOnce) {
    StartGame();
    RectTransform* holder = ui.Manager->iapParticleHolder.Get();
    ASSERT_NE(holder, nullptr);
    // The holder moves between the objects of these two reference transforms. Their pointers are
    // kept so that its parent can be compared again after the map change.
    SceneObject* gameplayParent = &ui.Manager->particleContainerStateGameplayReference->Object();
    SceneObject* finishParent = &ui.Manager->particleContainerStateFinishSuccessReference->Object();
    EXPECT_EQ(holder->Object().Parent(), gameplayParent);

    // State, screens and holder all change inside this call: no frame runs between it and the
    // checks.
    controller->FinishGameplay(true);
    ASSERT_EQ(manager->CurrentGameState, GameState::FinishSuccess);
    EXPECT_FALSE(ui.Gameplay->IsShown());
    EXPECT_EQ(ui.Gameplay->CanvasGroup().Alpha, 0.f) << "the gameplay screen's hide hook ran";
    EXPECT_EQ(ShownPanels(*ui.Manager), std::vector<std::string>{"FinishSuccessPanel"});
    EXPECT_EQ(holder->Object().Parent(), finishParent);
    EXPECT_NE(ui.FinishSuccess->rewardAmountText->GetText().find("25"), std::string::npos)
        << ui.FinishSuccess->rewardAmountText->GetText();

    // The delay runs on unscaled time: it ends even while the game stands still.
    Time::SetTimeScale(0.f);
    Button* next = ui.FinishSuccess->continueButton.Get();
    next->Press();
    // The second tap must not start a second payment, which would end at 57 gold (7 + 25 + 25)
    // instead of 32.
    next->Press();
    EXPECT_FALSE(next->Interactable());
    // 1.9 s and then 0.2 s bracket the delay: at 1.9 s nothing is paid and the finish screen
    // stays, and by 2.1 s the reward is in and the next map is running.
    Seconds(1.9);
    EXPECT_EQ(gold->PlayerIAPCurrencyWallet().CurrencyAmount(), 7);
    EXPECT_EQ(manager->CurrentGameState, GameState::FinishSuccess);
    Seconds(0.2);
    Time::SetTimeScale(1.f);
    EXPECT_EQ(gold->PlayerIAPCurrencyWallet().CurrencyAmount(), 32) << "25 paid once for two taps";
    ASSERT_EQ(manager->CurrentGameState, GameState::Gameplay);
    EXPECT_EQ(GameManager::LinearLevelIndex(), 1);
    // The level index counts from zero and the label from one, so index 1 reads "Level 2".
    EXPECT_EQ(ui.Manager->levelText->GetText(), "Level 2");
    EXPECT_EQ(ui.Manager->iapCurrencyHudWidget->CurrencyAmount(), 32);
    EXPECT_EQ(holder->Object().Parent(), gameplayParent) << "back under the gameplay parent";
    EXPECT_EQ(ShownPanels(*ui.Manager), std::vector<std::string>{"GameplayPanel"});

    // The next showing pays again, its own map's reward.
    controller->FinishGameplay(true);
    EXPECT_TRUE(next->Interactable());
    next->Press();
    Seconds(2.1);
    // The second entry of NextMapIAPCurrencyRewards is 30, so 32 becomes 62. Paying the first
    // map's 25 again would give 57.
    EXPECT_EQ(gold->PlayerIAPCurrencyWallet().CurrencyAmount(), 62);
}

TEST_F(PanelsTest, MenuAndNoneHideEveryTopLevelPanel) {
    bool first = true;
    for (GameState state : {GameState::Menu, GameState::None}) {
        SCOPED_TRACE(static_cast<int>(state));
        // GoogleTest calls SetUp and TearDown once around the whole body, so the second state
        // needs the pair called by hand to get a fresh scene. The first pass skips it because
        // nothing has been built yet, and the last scene is left to the framework's own TearDown.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        StartGame();
        manager->ChangeCurrentGameState(state);
        EXPECT_TRUE(ShownPanels(*ui.Manager).empty());
        EXPECT_EQ(ui.Gameplay->CanvasGroup().Alpha, 0.f);
    }
}

TEST_F(PanelsTest, TheMineStageShowsTheMineCounterAndHidesTheMapButtons) {
    StartGame();
    CanvasGroup* money = ui.Manager->currencyHudWidget->selfCanvasGroup.Get();
    CanvasGroup* mine = ui.Manager->mineCurrencyHudWidget->selfCanvasGroup.Get();
    ASSERT_NE(money, nullptr);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(money->Alpha, 1.f);
    EXPECT_EQ(mine->Alpha, 0.f);
    SceneObject& board = ui.Gameplay->boardPanel->Object();
    SceneObject& nextMap = ui.Gameplay->nextMapCurrencyButton->Object();
    EXPECT_TRUE(board.ActiveSelf());
    EXPECT_TRUE(nextMap.ActiveSelf());

    controller->ChangeCurrentStage(GameplayStage::MineEvent, true);
    EXPECT_EQ(money->Alpha, 0.f);
    EXPECT_EQ(mine->Alpha, 1.f);
    EXPECT_TRUE(ui.Manager->currencyHudWidget->Object().ActiveInHierarchy()) << "only the alphas change";
    EXPECT_TRUE(ui.Manager->mineCurrencyHudWidget->Object().ActiveInHierarchy());
    EXPECT_FALSE(board.ActiveSelf());
    EXPECT_FALSE(nextMap.ActiveSelf());
    // SidePanelActive starts as an empty optional, so this also fails when the call was never
    // made; a plain bool starting at false would pass unnoticed.
    EXPECT_EQ(screenLinks.SidePanelActive, std::optional<bool>(false));

    // The way back reads the same counters, buttons and side panel with the opposite values, so a
    // stage change that hid something for good would be found.
    controller->ChangeCurrentStage(GameplayStage::Numbo, true);
    EXPECT_EQ(money->Alpha, 1.f);
    EXPECT_EQ(mine->Alpha, 0.f);
    EXPECT_TRUE(board.ActiveSelf());
    EXPECT_TRUE(nextMap.ActiveSelf());
    EXPECT_EQ(screenLinks.SidePanelActive, std::optional<bool>(true));
}

// A panel that counts its hooks.
class CountingPanel : public UIPanel {
public:
    int Initializations = 0;
    int Shows = 0;
    int Hides = 0;

protected:
    void OnInitialize() override { ++Initializations; }
    // The base hook still runs, here and in OnHidePanel, so the panel keeps the base's behaviour
    // and the counters only watch it.
    void OnShowPanel() override {
        UIPanel::OnShowPanel();
        ++Shows;
    }
    void OnHidePanel() override {
        UIPanel::OnHidePanel();
        ++Hides;
    }
};

TEST_F(PanelsTest, PanelsInitialiseOnceAndShowAndHideUnconditionally) {
    auto* panel = SceneObject::Create("Panel")->AddComponent<CountingPanel>();
    int shownEvents = 0;
    int hiddenEvents = 0;
    panel->OnPanelShown.Subscribe([&] { ++shownEvents; });
    panel->OnPanelHidden.Subscribe([&] { ++hiddenEvents; });
    GameManager* first = SceneObject::Create("A")->AddComponent<GameManager>();
    GameManager* second = SceneObject::Create("B")->AddComponent<GameManager>();
    // Two different managers are used so that a repeated call leaves a trace: the count must stay
    // at 1, and the panel must keep the manager it was given first.
    panel->Initialize(first);
    panel->Initialize(second);
    EXPECT_EQ(panel->Initializations, 1);
    EXPECT_EQ(panel->GameManager(), first);

    panel->ShowPanel();
    panel->ShowPanel();
    EXPECT_EQ(panel->Shows, 2) << "showing a shown panel runs the hook again";
    EXPECT_EQ(shownEvents, 2);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(panel->CanvasGroup().Interactable);
    EXPECT_TRUE(panel->CanvasGroup().BlocksRaycasts);
    panel->HidePanel();
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(hiddenEvents, 1);
    EXPECT_EQ(panel->CanvasGroup().Alpha, 0.f);
    EXPECT_FALSE(panel->CanvasGroup().Interactable);
    EXPECT_FALSE(panel->CanvasGroup().BlocksRaycasts);
}

TEST_F(PanelsTest, TheShopPanelCoversTheSharedHudAndASecondManagerRemovesItself) {
    // A manager built by hand, with a gameplay screen that has a shop panel.
    SceneObject* root = SceneObject::Create("Screens");
    auto* gameplay = SceneObject::Create("Gameplay", root)->AddComponent<GameplayPanel>();
    auto* shop = SceneObject::Create("Shop", root)->AddComponent<CountingPanel>();
    gameplay->shopPanel = shop;
    SceneObject* hud = SceneObject::Create("Hud", root);
    auto* gm = SceneObject::Create("GameManager")->AddComponent<GameManager>();
    SceneObject* managerObject = SceneObject::Create("UIManager");
    // The object stays inactive while the component is added and its fields are filled, so the
    // manager starts at SetActive(true) with its game manager, gameplay screen and HUD parent in
    // place. On an active object it would start before they were set.
    managerObject->SetActive(false);
    auto* first = managerObject->AddComponent<UIManager>();
    first->gameManager = gm;
    first->gameplayPanel = gameplay;
    first->commonHudParent = hud;
    managerObject->SetActive(true);
    ASSERT_EQ(UIManager::Instance, first);
    EXPECT_EQ(gameplay->CanvasGroup().Alpha, 0.f);

    // The shop is a plain CountingPanel that knows nothing of the HUD, so the HUD must be switched
    // by code that follows the panel being shown and hidden.
    shop->ShowPanel();
    EXPECT_FALSE(hud->ActiveSelf());
    shop->HidePanel();
    EXPECT_TRUE(hud->ActiveSelf());

    SceneObject* secondObject = SceneObject::Create("UIManager2");
    // This object is active, so the new manager finds the existing Instance during AddComponent
    // and its whole object is destroyed at once. The returned component is therefore not to be
    // used.
    secondObject->AddComponent<UIManager>();
    EXPECT_TRUE(secondObject->IsDestroyed());
    EXPECT_EQ(UIManager::Instance, first);
    // The frame gives the removal time to complete, the moment at which a clean-up that did not
    // compare Instance with itself would reset it.
    Frame();
    EXPECT_EQ(UIManager::Instance, first) << "the second one's removal leaves the first in charge";
}

} // namespace
