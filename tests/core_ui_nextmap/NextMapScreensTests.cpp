// The next-map screens as the game installs them over the gameplay screen: the task button's
// count and marker, the task popup's header, rows and move-on button, the forced level change,
// and the price button of the purchase mode, which follows the wallet and the price every frame.
#include "tests/core_ui_panels/PanelsFixture.h"

#include "core/ui/kit/GenericExtendedButton.h"
#include "core/ui/nextmap/NextMapAchievementButton.h"
#include "core/ui/nextmap/NextMapAchievementPopup.h"
#include "core/ui/nextmap/NextMapAchievementPopupItem.h"
#include "core/ui/nextmap/NextMapInstaller.h"
#include "core/ui/panels/FinishSuccessPanel.h"
#include "core/ui/panels/GameplayPanel.h"
#include "core/ui/panels/NextMapCurrencyButton.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/nextmap/MoneyTransferPriceHandler.h"
#include "economy/nextmap/NumboAchievementManager.h"
#include "economy/upgrades/UpgradesController.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Platform;

namespace {

// The absent neighbours, but the next-map tasks are prepared and reset with every map as the
// gameplay services do.
class TaskServices : public AbsentServices {
public:
    // Asked anew at each call because the manager does not exist yet when the scene is built. It
    // has to be assigned before a map is prepared or unloaded, since calling an empty
    // std::function throws.
    std::function<NumboAchievementManager*()> Tasks;
    void PrepareNormalLevel(Level&, int linearLevelIndex) override {
        if (NumboAchievementManager* tasks = Tasks()) tasks->Prepare(linearLevelIndex);
    }
    void UnloadMapManagers() override {
        if (NumboAchievementManager* tasks = Tasks()) tasks->Unload();
    }
};

// Fixture for a game with the next-map screens installed. A test first fills in config, then calls
// StartTaskGame(), and from there changes progress through Unlock() and reads the result off the
// widgets through the small helpers. The task manager is owned here, while the services and the
// installed screens reach it through the same getter, so both see one instance.
class NextMapScreensTest : public PanelsFixture {
protected:
    void TearDown() override {
        // The base teardown runs while the task manager is still alive. After it the manager goes
        // before the upgrades controller, whose raw pointer it was given.
        PanelsFixture::TearDown();
        tasks.reset();
        upgrades.reset();
    }
    // The scene as PanelsFixture builds it, with the task services and the next-map installer.
    void StartTaskGame() {
        // Builds with taskServices in place of the plain absent neighbours, so that preparing and
        // unloading a map reaches the task manager.
        const GameplayTestScene scene = GameplayTestScene::Build(taskServices, config);
        levels = scene.Levels;
        controller = scene.Controller;
        manager = scene.Manager;
        manager->specialEditorConfigs = &editor;
        // The manager is made once the configuration is published, as the gameplay services do.
        taskServices.Tasks = [this]() -> NumboAchievementManager* {
            // The first call after the configuration is published creates both objects, and later
            // calls return the same manager. Before that the getter returns null, which the
            // services above accept by doing nothing. The controller pointer is read at creation,
            // so it must already be set.
            if (!tasks && GameConfigs::Instance != nullptr) {
                upgrades = std::make_unique<UpgradesController>();
                tasks = std::make_unique<NumboAchievementManager>(controller, upgrades.get());
            }
            return tasks.get();
        };
        GameScreens::Services screens;
        screens.ScreenLinks = &screenLinks;
        ui = GameScreens::Build(*manager, screens);
        // The installer extends the finished gameplay screen, so it comes after
        // GameScreens::Build(), and it gets the getter, not a manager, because none may exist yet.
        const NextMapInstaller::Installed installed = NextMapInstaller::Install(*ui.Gameplay, taskServices.Tasks);
        button = installed.Button;
        popup = installed.Popup;
        // Lets the game run from its start into the Gameplay state, which the next line insists
        // on.
        Seconds(3.2);
        ASSERT_EQ(manager->CurrentGameState, GameState::Gameplay);
        Frames(2);
        ASSERT_NE(tasks, nullptr);
    }
    std::string Header() const { return popup->achievementProgressText->GetText(); }
    std::string Count() const { return button->progressText->GetText(); }
    bool MoveOnUsable() const { return popup->moveToNextMapButton->Interactable(); }
    // One entry per row in the popup's order, true where the check mark is active, so a test can
    // compare the whole list at once.
    std::vector<bool> Checks() const {
        std::vector<bool> checks;
        for (const auto& ref : popup->PopupItems()) checks.push_back(ref->checkImage->Object().ActiveSelf());
        return checks;
    }
    // A bumper of the level on the board or the sockets: the controller sees it in its next frame.
    void Unlock(MathOperationType operation, int level) {
        // Replaces the highest level reported for the operation; it does not add to it. The value
        // stays until the next Unlock(), also across a retry of the map.
        taskServices.Highest[operation] = level;
        Frame();
    }

    TaskServices taskServices;
    std::unique_ptr<UpgradesController> upgrades;
    std::unique_ptr<NumboAchievementManager> tasks;
    NextMapAchievementButton* button = nullptr;
    NextMapAchievementPopup* popup = nullptr;
};

TEST_F(NextMapScreensTest, TwoOfFiveTasksReadTwoOfFiveOnTheButtonAndInThePopup) {
    // Selects the task mode. Like the other settings it is written before StartTaskGame(), which
    // builds the game from config.
    config.NextMapBehaviourType = 1;
    StartTaskGame();
    EXPECT_TRUE(button->Object().ActiveSelf()) << "the task mode shows the task button";
    EXPECT_FALSE(ui.Gameplay->nextMapCurrencyButton->Object().ActiveSelf()) << "and not the price button";
    EXPECT_EQ(Count(), "0/5");
    EXPECT_EQ(Header(), "Level Tasks (0/5)");
    ASSERT_EQ(popup->PopupItems().size(), 5u);
    EXPECT_EQ(popup->PopupItems()[3]->achievementText->GetText(), "Upgrade speed to level 3");

    Unlock(MathOperationType::Addition, 3);
    // Together with the line before, this meets the first two of the five default tasks, so the
    // count goes from 0/5 to 2/5 and the first two rows get their check.
    Unlock(MathOperationType::Multiplication, 3);
    EXPECT_EQ(Count(), "2/5");
    EXPECT_EQ(Header(), "Level Tasks (2/5)");
    EXPECT_EQ(Checks(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FLOAT_EQ(popup->PopupItems()[0]->progressFillImage->FillAmount(), 1.f);
    EXPECT_FALSE(MoveOnUsable());
    EXPECT_FALSE(button->notificationImage->Object().ActiveSelf());

    // A tap opens the popup; it can be closed at any time without a forced level change.
    button->button->Press();
    ASSERT_TRUE(popup->IsShown());
    EXPECT_TRUE(popup->closeButton->Object().ActiveSelf());
    popup->closeButton->Press();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(manager->CurrentGameState, GameState::Gameplay);

    // The map again: five fresh rows, the old ones gone and let go of their tasks.
    const Ref<NextMapAchievementPopupItem> oldRow = popup->PopupItems()[0];
    // Highest still reports level 3 for both operations, so the fresh tasks reach 2/5 again
    // without a new Unlock().
    manager->RetryGameplay();
    Frames(2);
    EXPECT_EQ(popup->PopupItems().size(), 5u);
    EXPECT_FALSE(oldRow) << "destroyed";
    EXPECT_EQ(Count(), "2/5") << "the counters start again and the bumpers still standing count at once";
    EXPECT_EQ(Checks(), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(NextMapScreensTest, WithAForcedLevelChangeThePopupOpensItselfOnceAllAreAchieved) {
    config.NextMapBehaviourType = 1;
    config.EnableNextMapAchievementForcedLevelChange = true;
    // Two entries joined by an ampersand make two tasks, which a level 1 Addition and a level 1
    // Multiplication bumper fulfil.
    config.NextMapAchievementsPerLevel = "1*1 & 2*1";
    StartTaskGame();
    Unlock(MathOperationType::Addition, 1);
    EXPECT_FALSE(popup->IsShown()) << "one of two";
    Unlock(MathOperationType::Multiplication, 1);
    ASSERT_TRUE(popup->IsShown()) << "all achieved: it opens by itself";
    EXPECT_FALSE(popup->closeButton->Object().ActiveSelf()) << "the player can only move on";
    EXPECT_TRUE(MoveOnUsable());
    EXPECT_TRUE(popup->moveToNextMapButton->IsInteractable());
    EXPECT_TRUE(button->notificationImage->Object().ActiveSelf());
    popup->moveToNextMapButton->Press();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(manager->CurrentGameState, GameState::FinishSuccess);
}

TEST_F(NextMapScreensTest, WithoutAForcedChangeMoveOnWaitsForEveryTaskAndNothingOpensByItself) {
    config.NextMapBehaviourType = 1;
    config.NextMapAchievementsPerLevel = "1*1 & 2*1";
    StartTaskGame();
    button->button->Press();
    ASSERT_TRUE(popup->IsShown());
    EXPECT_FALSE(MoveOnUsable());
    // The popup holds the button by a more general type; the image for the disabled look belongs
    // to GenericExtendedButton, so the cast is needed to reach it.
    auto* moveOn = dynamic_cast<GenericExtendedButton*>(popup->moveToNextMapButton.Get());
    ASSERT_NE(moveOn, nullptr);
    EXPECT_TRUE(moveOn->DeactiveImage->Object().ActiveSelf()) << "it looks disabled";
    popup->moveToNextMapButton->Press();
    EXPECT_EQ(manager->CurrentGameState, GameState::Gameplay) << "a disabled move-on does nothing";
    // The popup is still open here, so the button has to be enabled in place and not just when the
    // popup is next shown.
    Unlock(MathOperationType::Addition, 1);
    Unlock(MathOperationType::Multiplication, 1);
    EXPECT_TRUE(MoveOnUsable()) << "enabled while the popup is open";
    EXPECT_TRUE(popup->closeButton->Object().ActiveSelf());
    popup->closeButton->Press();
    // A few frames pass so that an opening that came late would be noticed.
    Frames(3);
    EXPECT_FALSE(popup->IsShown()) << "no forced opening";
    button->button->Press();
    popup->moveToNextMapButton->Press();
    EXPECT_EQ(manager->CurrentGameState, GameState::FinishSuccess);
}

TEST_F(NextMapScreensTest, TheMarkerWigglesOnceAllAreAchievedAndIsBackInItsPoseWhenHidden) {
    config.NextMapBehaviourType = 1;
    config.NextMapAchievementsPerLevel = "1*1";
    StartTaskGame();
    Transform& marker = button->notificationImage->GetTransform();
    // Taken before the task is achieved, while the marker is still at rest; the later angles are
    // measured against it.
    const Quaternion rest = marker.LocalRotation();
    Unlock(MathOperationType::Addition, 1);
    ASSERT_TRUE(button->notificationImage->Object().ActiveSelf());
    EXPECT_TRUE(button->IsWiggling());
    Seconds(0.4); // past the scale-up, inside the turn
    EXPECT_GT(marker.LocalScale().x, 1.2f);
    EXPECT_GT(Quaternion::Angle(marker.LocalRotation(), rest), 1.f);
    // A long stretch, so that an animation that plays through once and stops would have been
    // caught.
    Seconds(11.f);
    EXPECT_TRUE(button->IsWiggling()) << "it loops";
    Seconds(0.5);
    // Prepare() hides the marker and must also put its scale and rotation back. A wiggle stopped
    // halfway would leave the marker enlarged or tilted for its next appearance, so the pose is
    // compared with the one at rest.
    button->Prepare();
    EXPECT_FALSE(button->notificationImage->Object().ActiveSelf());
    EXPECT_FALSE(button->IsWiggling());
    EXPECT_NEAR(marker.LocalScale().x, 1.f, 1e-4f) << "completed, not cut off";
    EXPECT_LT(Quaternion::Angle(marker.LocalRotation(), rest), 0.01f);
}

TEST_F(NextMapScreensTest, ThePriceButtonFollowsTheWalletAndThePriceEveryFrame) {
    // One short of the price of 1000, so a single unit decides between locked and active. The
    // behaviour type keeps its default, which gives the purchase mode.
    config.StartingMoney = 999;
    StartTaskGame();
    NextMapCurrencyButton* next = ui.Gameplay->nextMapCurrencyButton.Get();
    ASSERT_TRUE(next->Object().ActiveSelf());
    EXPECT_FALSE(button->Object().ActiveSelf()) << "the purchase mode has no task button";
    ASSERT_EQ(next->Price(), 1000);
    EXPECT_FALSE(next->button->Interactable());
    EXPECT_TRUE(next->lockedStateContainer->Object().ActiveSelf());
    EXPECT_FALSE(next->activeStateContainer->Object().ActiveSelf());

    // 999 + 1 = 1000 covers the price exactly. No frame runs before the checks, so the button has
    // to react to the credit itself.
    manager->PlayerWallet->AddCurrency(1, "Test");
    EXPECT_TRUE(next->button->Interactable()) << "in the same frame";
    EXPECT_FALSE(next->lockedStateContainer->Object().ActiveSelf());
    EXPECT_TRUE(next->activeStateContainer->Object().ActiveSelf());
    // Taken after the credit, so a rebuild caused by that change is already in the baseline.
    const int builds = next->TextBuildCount();
    Frames(30);
    EXPECT_EQ(next->TextBuildCount(), builds) << "the labels are rebuilt on a change only";

    // A carried amount that doubles the price: the next frame shows it.
    manager->MoneyTransferPriceHandler->InitializeData("500_2");
    // 600 is past the 500 in the data, and the price goes from 1000 to 2 * 1000 = 2000. The wallet
    // still holds 1000, so the button locks again.
    manager->MoneyTransferPriceHandler->HandleMoneyTransfer(600);
    Frame();
    EXPECT_EQ(next->Price(), 2000);
    EXPECT_FALSE(next->button->Interactable());
    // One change of price costs one rebuild, although the button checks the price in every frame.
    EXPECT_EQ(next->TextBuildCount(), builds + 1);
    for (const auto& text : next->priceTexts) EXPECT_NE(text->GetText().find("2k"), std::string::npos) << text->GetText();
    // The press on the locked button must neither buy nor end the map.
    next->button->Press();
    EXPECT_EQ(manager->CurrentGameState, GameState::Gameplay);
}

} // namespace
