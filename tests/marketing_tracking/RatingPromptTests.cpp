// The rating prompt: the native manager's once-per-session, until-shown rule on the dummy
// platform; the review flow of the store platform with its five-star panel tapped through
// the pointer (any answer completes it); a failing request; the switch; a call before the
// manager is ready; the facade's level rule; and a flow still open when the game restarts.
#include "marketing/Native/NativeManager.h"
#include "marketing/adapters/GoogleNativePlatform.h"
#include "marketing/adapters/LocalReviewService.h"
#include "marketing/adapters/ReviewFlowPanel.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/marketing_tracking/TrackingFixture.h"

using namespace KaltroGames::Marketing;
using KaltroGames::Marketing::Native::GoogleNativePlatform;
using KaltroGames::Marketing::Native::LocalReviewService;
using KaltroGames::Marketing::Native::NativeManager;
using KaltroGames::Marketing::Native::ReviewFlowPanel;

namespace {

// The helpers walk from the facade's native manager to its platform and on to the review panel,
// and give null as soon as a link is missing. They look everything up afresh on each call, because
// Start replaces the whole chain.
class RatingPromptTest : public TrackingTest {
protected:
    void TearDown() override {
        // The failure text is set through a static call and isn't tied to one facade, so it is
        // cleared here to keep it from reaching the next test.
        LocalReviewService::SetRequestFailure("");
        TrackingTest::TearDown();
    }
    static NativeManager* Native() { return MarketingManager::Native(); }
    static GoogleNativePlatform* Store() {
        // The cast gives null when the manager runs on another kind of platform, such as the dummy
        // one.
        return Native() != nullptr ? dynamic_cast<GoogleNativePlatform*>(Native()->NativePlatform()) : nullptr;
    }
    static ReviewFlowPanel* Panel() {
        GoogleNativePlatform* store = Store();
        return store != nullptr && store->ReviewManager() != nullptr ? &store->ReviewManager()->Panel() : nullptr;
    }
    // The panel needn't be up as soon as the request returns, so this runs up to 60 frames one at
    // a time. It looks before each frame, and a panel already shown costs none.
    static bool WaitForPanel() {
        for (int i = 0; i < 60; ++i) {
            if (Panel() != nullptr && Panel()->IsShown()) return true;
            RunFrames(1);
        }
        return false;
    }
};

TEST_F(RatingPromptTest, TheDummyPlatformStoresTheFlagOnceAndForGood) {
    Start({}, true);
    Platform::LogCapture log;
    Native()->TryShowRateUsPopup();
    EXPECT_TRUE(NativeManager::IsRateUsPopupShown());
    EXPECT_EQ(Platform::SettingsStore::GetInt("IsRateUsPopupShown", 0), 1);
    EXPECT_TRUE(log.Contains("Store Review Popup requested.", Platform::LogLevel::Info));

    // The new manager has a fresh session attempt, so only the stored flag can stop this request.
    // The log is cleared to drop the line from the first run.
    Start({}, true);
    log.Clear();
    Native()->TryShowRateUsPopup();
    EXPECT_FALSE(log.Contains("Store Review Popup requested."));
}

TEST_F(RatingPromptTest, AnyAnswerOnThePanelCompletesTheFlow) {
    struct Case {
        const char* what;
        int button;
    };
    // Buttons 0 to 4 are the stars from left to right, so 4 is the fifth star.
    for (const Case c : {Case{"one star", 0}, Case{"five stars", 4}, Case{"not now", ReviewFlowPanel::NotNowIndex}}) {
        // Without this the flag stored by the previous case would keep the panel from showing in
        // the next one.
        Platform::SettingsStore::DeleteAll();
        Start();
        ASSERT_NE(Store(), nullptr) << "the store's review flow is the found platform";
        Native()->TryShowRateUsPopup();
        ASSERT_TRUE(WaitForPanel()) << c.what;
        EXPECT_FALSE(NativeManager::IsRateUsPopupShown()) << "not before the answer";
        Platform::Vector2 point;
        ASSERT_TRUE(Panel()->ButtonScreenPoint(c.button, point)) << c.what;
        Tap(point);
        EXPECT_FALSE(Panel()->IsShown()) << c.what;
        EXPECT_TRUE(NativeManager::IsRateUsPopupShown()) << c.what;
        EXPECT_FALSE(Store()->HasPendingCompletion()) << c.what;
    }
}

TEST_F(RatingPromptTest, AFailingRequestLeavesTheFlagUnsetAndUsesUpTheSession) {
    // Set before Start, so the failure is in place whenever the service first looks at it.
    LocalReviewService::SetRequestFailure("the review service is unavailable");
    Start();
    Platform::LogCapture log;
    Native()->TryShowRateUsPopup();
    RunFrames(30);
    EXPECT_TRUE(log.Contains("Android show rate us failed : RequestReviewFlow!", Platform::LogLevel::Error));
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_FALSE(Platform::SettingsStore::HasKey("IsRateUsPopupShown"));

    // The service works again from here, so the silence that follows can only come from the
    // session's attempt being used up.
    LocalReviewService::SetRequestFailure("");
    log.Clear();
    Native()->TryShowRateUsPopup();
    RunFrames(30);
    EXPECT_FALSE(log.Contains("Store Review Popup requested."));
    EXPECT_FALSE(Panel()->IsShown());
    // A later session tries again.
    Start();
    Native()->TryShowRateUsPopup();
    EXPECT_TRUE(WaitForPanel());
}

TEST_F(RatingPromptTest, SwitchedOffNothingIsRequestedOrLogged) {
    Start([](MarketingConfigs& c) { c.EnableRateUsPopup = false; }, true);
    Platform::LogCapture log;
    Native()->TryShowRateUsPopup();
    EXPECT_FALSE(NativeManager::IsRateUsPopupShown());
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(RatingPromptTest, ACallBeforeTheManagerIsReadyKeepsTheAttempt) {
    MarketingConfigs configs = OpenConfigs();
    GameStatus status;
    NativeManager manager;
    // If this early call used up the session's attempt, the call after Initialize would do nothing
    // and the last check would fail.
    manager.TryShowRateUsPopup();
    EXPECT_FALSE(manager.IsRateUsPopupTriedToBeShownInSession());
    manager.Initialize(status, configs);
    ASSERT_TRUE(manager.IsInitialized());
    manager.TryShowRateUsPopup();
    EXPECT_TRUE(NativeManager::IsRateUsPopupShown());
}

TEST_F(RatingPromptTest, TheLevelRuleNeedsTheLifetimeAndTheSessionLevel) {
    struct Case {
        // This value only labels the case in the failure message; firstPrepared drives the loop.
        int sessionStart;
        int firstPrepared; // the levels prepared from here on, one per step
        int shownAt;
    };
    // Lifetime level 5 and session level 2.
    for (const Case c : {Case{4, 4, 5}, Case{5, 5, 6}, Case{1, 1, 5}}) {
        Platform::SettingsStore::DeleteAll();
        Start(
            [](MarketingConfigs& m) {
                m.RateUsPopupDisplayLogic = DisplayLogic::LevelBased;
                m.RateUsPopupRequiredLifetimeLevel = 5;
                m.RateUsPopupRequiredSessionLevel = 2;
            },
            true);
        GameStatus* status = MarketingManager::GameStatus();
        int shownAt = -1;
        // A shownAt of -1 means not shown yet. If the prompt hasn't come by level 8, the -1 stays
        // and the check fails.
        for (int level = c.firstPrepared; level <= 8 && shownAt < 0; ++level) {
            status->LevelPrepared(level, std::to_string(100 + level));
            // Looked up straight after LevelPrepared, so the level noted is the one whose
            // preparation brought the prompt.
            if (NativeManager::IsRateUsPopupShown()) shownAt = level;
            status->LevelStarted(level, std::to_string(100 + level));
            status->LevelFinished(level, std::to_string(100 + level), true);
            status->LevelUnloaded(level, std::to_string(100 + level));
        }
        EXPECT_EQ(shownAt, c.shownAt) << "session from " << c.sessionStart;
    }
}

TEST_F(RatingPromptTest, AFlowStillOpenWhenTheGameRestartsStoresNothing) {
    Start();
    Native()->TryShowRateUsPopup();
    ASSERT_TRUE(WaitForPanel());
    // The point is worked out while the facade lives, since Panel() can't reach the panel without
    // the manager.
    ReviewFlowPanel* panel = Panel();
    Platform::Vector2 point;
    ASSERT_TRUE(panel->ButtonScreenPoint(4, point));
    // The facade goes first (the scene's objects stay a moment), then the scene.
    _facade.reset();
    Tap(point);
    Stop();
    // A few more frames give any late completion the chance to run before the flag is checked.
    RunFrames(3);
    EXPECT_FALSE(Platform::SettingsStore::HasKey("IsRateUsPopupShown"));
}

} // namespace
