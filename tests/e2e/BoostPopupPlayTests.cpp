// A boost popup in a headless game through the real screens and the pointer: a returning
// player (tutorial done) plays until the popup offers' quiet period is over and the money boost's
// first stamp comes; the double-money popup scales in over its blocker; the script taps the
// popup's watch part and then the test advertisement's reward button is pressed. The boost runs, the side
// panel's money button shows the time left, and the analytics file holds the popup's shown,
// claim and accepted lines.
#include <gtest/gtest.h>

#include <string>

#include "core/game/GameManager.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "economy/boosts/BoostManager.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/MarketingManager.h"
#include "marketing/dummy/RewardedDummyPanel.h"
#include "offers/panels/DoubleMoneyPopupOfferPanel.h"
#include "offers/panels/PopupOffersMainPanel.h"
#include "offers/sidepanel/ExtrasSidePanel.h"
#include "offers/sidepanel/SideRewardedButton.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/e2e/GameSession.h"

namespace {

using KaltroGames::Marketing::MarketingManager;

PopupOffersMainPanel* MainPanel() { return Platform::Scene::FindComponent<PopupOffersMainPanel>(); }

DoubleMoneyPopupOfferPanel* MoneyPopup() {
    PopupOffersMainPanel* main = MainPanel();
    return main != nullptr ? main->doubleMoneyPopupOfferPanel.Get() : nullptr;
}

Platform::Vector2 CentreOf(Platform::RectTransform& rect) {
    Platform::Vector2 point;
    rect.GetScreenPoint(point);
    return point;
}

class BoostPopupPlay : public testing::Test {
protected:
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

TEST_F(BoostPopupPlay, AWatchedBoostPopupStartsTheBoostAndTheSidePanelShowsItsTime) {
    // A short quiet period and an early first stamp for the money boost; the game starts on the
    // playfield.
    ASSERT_TRUE(_session.Start("boost_popup_play", {{"IsTutorialCompleted", 1}}, {},
                               R"({"TimeBasedPopupSessionSafeDuration": 5, "MoneyBoosterPopupTimeStamps": [10, 400],
                                   "WheelSystemEnabled": false})"));
    ASSERT_TRUE(GameSession::RunUntil([] { return MainPanel() != nullptr && MainPanel()->IsInitialized; }, 15.0))
        << "the main popup panel is initialised one frame after the gameplay screen";
    ASSERT_TRUE(GameSession::RunUntil([] { return MoneyPopup() != nullptr && MoneyPopup()->IsShown; }, 60.0))
        << "the double-money popup after the quiet period";
    EXPECT_TRUE(MainPanel()->IsInputBlockerActive());
    DoubleMoneyPopupOfferPanel* popup = MoneyPopup();
    EXPECT_EQ(popup->valueText.Get()->GetText(), "10 secs");
    BoostManager* boosts = GameSession::Services()->boostManager;
    ASSERT_NE(boosts, nullptr);
    EXPECT_EQ(boosts->MoneyBoost()->CurrentState, BoostBase::State::Ready);

    // After the show animation, the watch part (wide at first) and the advertisement's reward.
    CurrencyOrRewardedButton* claim = popup->currencyOrRewardedButton.Get();
    ASSERT_NE(claim, nullptr);
    ASSERT_EQ(claim->ActivePart, CurrencyOrRewardedButton::PartKind::Rewarded);
    Platform::RectTransform* watch = claim->rewardedPart.container.Get();
    ASSERT_NE(watch, nullptr);
    GameSession::RunUntil([] { return false; }, 0.6); // the 0.4 s show animation
    Platform::ScriptedInput tapWatch;
    tapWatch.Tap(CentreOf(*watch)).Wait(2);
    ASSERT_TRUE(GameSession::Play(tapWatch));
    auto& ad = MarketingManager::Ads()->RewardedPanel();
    ASSERT_TRUE(GameSession::RunUntil([&ad] { return ad.IsShown(); }, 5.0)) << "the test advertisement";
    // The test advertisement's reward button, pressed the way the other play tests press it.
    ad.GetReward();
    ASSERT_TRUE(GameSession::RunUntil([] { return !MoneyPopup()->IsShown; }, 2.0))
        << "the claim closes the popup (waiting: " << popup->IsAwaitingReward() << ")";
    EXPECT_FALSE(MainPanel()->IsInputBlockerActive());
    EXPECT_TRUE(boosts->MoneyBoost()->IsInUse()) << "the claimed popup started the money boost";
    ExtrasSidePanel* side = Platform::Scene::FindComponent<ExtrasSidePanel>();
    ASSERT_NE(side, nullptr);
    SideRewardedButton* money = side->moneyRewardedButton.Get();
    ASSERT_NE(money, nullptr);
    ASSERT_TRUE(GameSession::RunUntil([money] {
        const Platform::Text* text = money->inUseInfoText.Get();
        return text != nullptr && text->Object().ActiveInHierarchy() && !text->GetText().empty();
    }, 2.0)) << "the side panel shows the boost's time";
    const std::string time = money->inUseInfoText.Get()->GetText();
    EXPECT_TRUE(time.ends_with(" s")) << time;

    const std::vector<std::string> lines = _session.AnalyticsLines();
    EXPECT_TRUE(GameSession::HasLine(lines, {"popup_shown", "PopupOffer_DoubleMoney"}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"button_tapped", "PopupOffer_DoubleMoney_Claim"}));
    EXPECT_TRUE(GameSession::HasLine(lines, {"popup_accepted", "PopupOffer_DoubleMoney"}));
}

} // namespace
