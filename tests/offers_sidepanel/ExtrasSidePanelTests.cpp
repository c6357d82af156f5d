// The side panel of boosts against the real boost manager: the stage rules (wheel, playfield,
// mine), a boost switched off by its flag, the slide (a tap during it is ignored, the 325-unit
// open position, the arrows) and the outside press, the watch and gold taps with their tapped
// button, the effect event, the claimed boost popups and the buttons' times.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/ui/buttons/CurrencyOrRewardedButton.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/boosts/BoostManager.h"
#include "economy/vault/VaultManager.h"
#include "offers/popups/AutoTapPopupOffer.h"
#include "offers/popups/DoubleMoneyPopupOffer.h"
#include "offers/popups/DoubleSpeedPopupOffer.h"
#include "offers/popups/MoneyPopupOffer.h"
#include "offers/popups/SpecialBumperPopupOffer.h"
#include "offers/sidepanel/ExtrasSidePanel.h"
#include "offers/sidepanel/SideRewardedButton.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/support/GameManagerFixture.h"
#include "tests/support/NeutralGameplayServices.h"
#include "tests/support/UiTestSetup.h"

using namespace Platform;
using State = BoostBase::State;
namespace Ads = KaltroGames::Marketing::Ads;

namespace {

// Runs the panel on a test canvas against a real BoostManager, with the vault, wallet and rewarded
// ads supplied by the fixture. Build wires the services, boosts and panel; each test then calls
// Initialize on the panel before it raises stage events or taps. A watch tap ends in the
// showRewarded stub, which queues the request until the test answers it, while a gold tap draws on
// the fixture's wallet. Slides and boost timers advance only through the frames a test runs, so
// the state right after a call can be told apart from the state after time has passed.
class SidePanelServices : public NeutralGameplayServices {
public:
    // The pointers are not owned and stay null until Build fills them. The getters read them on
    // each call, so the controller can be given the services' address before the boosts exist.
    BoostManager* BoostsManager = nullptr;
    VaultManager* VaultItems = nullptr;
    PlayerWallet* Gold = nullptr;
    BoostManager* Boosts() const override { return BoostsManager; }
    VaultManager* Vault() const override { return VaultItems; }
    PlayerWallet* GoldCurrencyWallet() override { return Gold; }
};

// One rewarded ad the boosts asked for, left unanswered. The test plays the ad's outcome by
// calling Done, so it can look at the state between request and reward.
struct RewardedRequest {
    Ads::RewardedAdCategory Category;
    Ads::RewardedAdSource Source;
    std::string Origin;
    std::function<void(bool)> Done;
};

class ExtrasSidePanelTest : public GameManagerFixture {
protected:
    // The base fixture goes first, and the screen size is set before Build makes a canvas. The
    // config is initialised last, so a test that wants another flag changes it after this and
    // before its own Build call.
    void SetUp() override {
        GameManagerFixture::SetUp();
        Screen::SetSize(UiTestSetup::ScreenWidth, UiTestSetup::ScreenHeight);
        UiEventSystem::ResetForTests();
        Tweens::ResetForTests();
        Input::ResetForTests();
        Input::Install();
        config.Initialize();
    }
    // The scene is cleared first, while the services, vault and wallet are still alive as members
    // of the fixture, so no component outlives what it points to. The base fixture is torn down
    // last, the reverse of SetUp.
    void TearDown() override {
        Scene::Clear(true);
        Tweens::ResetForTests();
        Input::ResetForTests();
        UiEventSystem::ResetForTests();
        Screen::ResetForTests();
        GameManagerFixture::TearDown();
    }

    // The controller with its boosts, and the panel's default look on a canvas.
    void Build() {
        controller = SceneObject::Create("Gameplay")->AddComponent<GameplayController>();
        // The controller keeps the address of the fixture's own services object, so what is
        // assigned to the services below is visible through the controller without setting it
        // again.
        controller->services = &services;
        vault = std::make_unique<VaultManager>(nullptr);
        gold = std::make_unique<PlayerWallet>("PlayerIAPCurrencyAmountKey", 0, 2, false);
        services.VaultItems = vault.get();
        services.Gold = gold.get();
        boosts = SceneObject::Create("Boosts")->AddComponent<BoostManager>();
        // Stands in for showing an ad. The origin arrives as a view and is copied into a string,
        // because the request is read after this call has returned.
        boosts->showRewarded = [this](Ads::RewardedAdCategory category, Ads::RewardedAdSource source,
                                      std::string_view origin, std::function<void(bool)> done) {
            requests.push_back({category, source, std::string(origin), std::move(done)});
        };
        services.BoostsManager = boosts;
        // Runs after the vault, the wallet and the manager itself are in the services, since the
        // controller passed here is the way to all three.
        boosts->Initialize(controller);
        Canvas* canvas = UiTestSetup::MakeCanvas();
        // The panel is only built here, not initialised, so a test can check its first state or
        // change things before it binds the boosts.
        panel = ExtrasSidePanel::Build(RectTransform::Of(canvas->Object()), 0.5f);
        // The press test names what lies under the pointer.
        panel->pointerOverInterface = [this](SceneObject*& hit) {
            hit = underPointer;
            return hit != nullptr;
        };
    }
    // Frames have a fixed length, so a time in seconds becomes a count by division. Callers cut
    // that count to a whole number, which can leave a run up to one frame short and is why times
    // are compared with a tolerance.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) FrameLoop::RunFrame(UiTestSetup::FrameSeconds);
    }
    // One frame with the pointer down and one with it up, so each call is a complete press and the
    // next one starts from a released pointer. The coordinates do not choose the target;
    // underPointer does.
    void Press() {
        Input::FeedPointer(10.f, 10.f, true);
        Frames(1);
        Input::FeedPointer(10.f, 10.f, false);
        Frames(1);
    }
    // Gives the flags in the panel's button order, which is also the order of AllBoosts, so a
    // position in the result is a boost's ButtonIndex.
    std::vector<bool> Visible() const {
        std::vector<bool> visible;
        for (const auto& button : panel->AllSideRewardedButtons()) visible.push_back(button->IsVisible());
        return visible;
    }

    SidePanelServices services;
    GameplayController* controller = nullptr;
    BoostManager* boosts = nullptr;
    ExtrasSidePanel* panel = nullptr;
    SceneObject* underPointer = nullptr;
    std::unique_ptr<VaultManager> vault;
    std::unique_ptr<PlayerWallet> gold;
    std::vector<RewardedRequest> requests;
};

// The state is checked in three steps, because each call adds its own part: Build leaves the group
// transparent and deaf to input, Initialize binds the boosts, and SetActiveState shows the panel.
TEST_F(ExtrasSidePanelTest, StartsInactiveAndClosedAndBindsTheFiveButtonsInBoostOrder) {
    Build();
    const CanvasGroup* group = panel->canvasGroup.Get();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Alpha, 0.f);
    EXPECT_FALSE(group->Interactable);
    EXPECT_FALSE(group->BlocksRaycasts);
    EXPECT_FALSE(panel->IsPanelOpen);

    panel->Initialize(*controller);
    ASSERT_TRUE(panel->IsInitialized);
    // The position is compared with both the boost list and ButtonIndex. The effect event sends
    // only that index, so a button out of order would stand for the wrong boost.
    for (int i = 0; i < 5; ++i) {
        SideRewardedButton* button = panel->AllSideRewardedButtons()[i].Get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Boost, boosts->AllBoosts()[i]);
        EXPECT_EQ(button->Boost->ButtonIndex(), i);
        EXPECT_TRUE(button->readyStateContainer->Object().ActiveSelf()) << "Ready";
        EXPECT_EQ(button->currencyOrRewardedButton->CurrencyPrice, 10) << "the first gold price";
    }
    // The open position lies 325 units to the left at the same height: a closed x of 100 would
    // give an open x of -225.
    const Vector3 closed = panel->ClosedPosition();
    EXPECT_FLOAT_EQ(panel->OpenPosition().x, closed.x - 325.f);
    EXPECT_FLOAT_EQ(panel->OpenPosition().y, closed.y);

    panel->SetActiveState(true);
    EXPECT_EQ(group->Alpha, 1.f);
    EXPECT_TRUE(group->BlocksRaycasts);
}

// The rows run one after another on the same panel, so each starts from what the row before left
// behind. The start event hides the panel and its buttons, and the end event applies the rule of
// the stage arrived at.
TEST_F(ExtrasSidePanelTest, TheStagesShowTheirButtonsAndTheMineEventKeepsThemAllHidden) {
    Build();
    panel->Initialize(*controller);
    struct Row {
        GameplayStage From, To;
        std::vector<bool> Visible;
    };
    // Positions 2 and 4 are the start count and auto tap boosts, the two shown at the wheel. The
    // playfield shows 0 to 3, so only position 2 appears in both, and the mine event shows none.
    const std::vector<Row> rows{
        {GameplayStage::Numbo, GameplayStage::Wheel, {false, false, true, false, true}},
        {GameplayStage::Wheel, GameplayStage::Numbo, {true, true, true, true, false}},
        {GameplayStage::Numbo, GameplayStage::MineEvent, {false, false, false, false, false}},
        {GameplayStage::MineEvent, GameplayStage::Numbo, {true, true, true, true, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.To));
        controller->OnStageChangeStart.Raise(row.From, row.To);
        EXPECT_FALSE(panel->Object().ActiveSelf()) << "the panel goes while the stage changes";
        EXPECT_EQ(Visible(), (std::vector<bool>(5, false)));
        controller->OnStageChangeEnd.Raise(row.From, row.To);
        EXPECT_TRUE(panel->Object().ActiveSelf()) << "back in every stage";
        EXPECT_EQ(Visible(), row.Visible);
    }
    // A hidden button takes no room and no taps.
    controller->OnStageChangeEnd.Raise(GameplayStage::Numbo, GameplayStage::Wheel);
    // The speed button serves as the sample because the wheel stage, raised just before, hides it
    // while the playfield shows it.
    SideRewardedButton* speed = panel->speedRewardedButton.Get();
    EXPECT_TRUE(speed->layoutElement->IgnoreLayout());
    EXPECT_FALSE(speed->canvasGroup->BlocksRaycasts);
    EXPECT_EQ(speed->canvasGroup->Alpha, 0.f);
    // The last stage event was the wheel's, yet the playfield's set comes back, so Prepare does
    // not depend on the stage that was announced last.
    panel->Prepare();
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, true, false})) << "Prepare is the playfield's rule";
    EXPECT_FALSE(speed->layoutElement->IgnoreLayout());
}

// A stage rule hides a button through its canvas group and layout, while the flag deactivates the
// whole object. The test checks ActiveSelf, so a stage change that only restored visibility could
// not pass for a working button.
TEST_F(ExtrasSidePanelTest, ABoostSwitchedOffByItsFlagKeepsItsButtonDeactivatedWhateverTheStage) {
    config.SideRewardSpeedActive = false;
    Build();
    panel->Initialize(*controller);
    SideRewardedButton* speed = panel->speedRewardedButton.Get();
    EXPECT_FALSE(speed->IsEnabled);
    EXPECT_FALSE(speed->Object().ActiveSelf());
    // Arriving at the playfield is the case that counts, since its rule would otherwise show the
    // speed button.
    controller->OnStageChangeStart.Raise(GameplayStage::Wheel, GameplayStage::Numbo);
    controller->OnStageChangeEnd.Raise(GameplayStage::Wheel, GameplayStage::Numbo);
    EXPECT_FALSE(speed->Object().ActiveSelf());
    EXPECT_TRUE(panel->moneyRewardedButton->Object().ActiveSelf());
}

// IsPanelOpen changes at the start of a slide, while the position needs frames to follow. The
// checks therefore come in pairs: the flag right after the press and the position after 30 frames.
TEST_F(ExtrasSidePanelTest, TheToggleSlidesOnceAtATimeAndAPressOutsideClosesThePanel) {
    Build();
    panel->Initialize(*controller);
    panel->SetActiveState(true);
    Button* toggle = panel->toggleButton.Get();
    Transform& container = panel->panelContainerRect->GetTransform();
    const Vector3 closed = container.LocalPosition();
    // closeArrow is the arrow shown at the closed position and openArrow the one shown at the open
    // position; they change places with each slide.
    EXPECT_TRUE(panel->closeArrow->ActiveSelf());
    EXPECT_FALSE(panel->openArrow->ActiveSelf());

    toggle->Press();
    EXPECT_TRUE(panel->IsPanelOpen) << "open from the slide's start";
    EXPECT_FALSE(toggle->Interactable());
    // Called directly because the toggle is not interactable during the slide. This reaches the
    // panel's own guard, which has to hold without the button's.
    panel->ToggleContainerPanelVisibility();
    EXPECT_TRUE(panel->IsPanelOpen) << "a tap during the slide does not reverse it";
    Frames(30);
    EXPECT_FALSE(panel->IsSliding());
    EXPECT_TRUE(toggle->Interactable());
    EXPECT_FLOAT_EQ(container.LocalPosition().x, closed.x - 325.f);
    EXPECT_TRUE(panel->openArrow->ActiveSelf());
    EXPECT_FALSE(panel->closeArrow->ActiveSelf());

    // A press on one of its buttons leaves it open; one anywhere else closes it.
    underPointer = &panel->moneyRewardedButton->currencyOrRewardedButton->Object();
    Press();
    EXPECT_TRUE(panel->IsPanelOpen);
    // The panel's own object counts as inside too, so a press between its buttons does not close
    // it.
    underPointer = &panel->Object();
    Press();
    EXPECT_TRUE(panel->IsPanelOpen);
    // An object that is not part of the panel's hierarchy counts as outside, even though the
    // pointer is over something of the interface.
    SceneObject* elsewhere = SceneObject::Create("OtherButton");
    underPointer = elsewhere;
    Press();
    EXPECT_FALSE(panel->IsPanelOpen);
    Frames(30);
    EXPECT_FLOAT_EQ(container.LocalPosition().x, closed.x);
    EXPECT_TRUE(panel->closeArrow->ActiveSelf());
    underPointer = nullptr;
    Press();
    EXPECT_FALSE(panel->IsPanelOpen) << "a closed panel ignores presses";

    // Inactive, even an open panel ignores presses.
    toggle->Press();
    Frames(30);
    // Deactivating the panel does not close it: the open flag survives, and the press that follows
    // leaves it as it is.
    panel->SetActiveState(false);
    Press();
    EXPECT_TRUE(panel->IsPanelOpen);
}

TEST_F(ExtrasSidePanelTest, WatchAndGoldTapsStartTheirBoostAndSendTheBoostsKeyAsATappedButton) {
    // The facade on its test platforms, started, so the tapped button reaches analytics.
    marketing.reset();
    // The flag is set before the manager is constructed from the asset, and the fixture's earlier
    // manager has already been released, so the two never exist side by side.
    marketingAsset.UseDummyPlatforms = true;
    marketing = std::make_unique<KaltroGames::Marketing::MarketingManager>(marketingAsset, false);
    KaltroGames::Marketing::MarketingManager::Initialize();
    Frames(1);
    Build();
    panel->Initialize(*controller);
    SpeedBoost* speed = boosts->SpeedBoost();
    // The capture begins after the marketing start-up and the panel's initialisation, so the lines
    // found below come from the taps.
    LogCapture log;
    // The second argument picks the way to pay: true asks for a rewarded ad, false takes gold.
    panel->OnBoostButtonClicked(speed, true);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Category, Ads::RewardedAdCategory::Booster);
    EXPECT_EQ(requests[0].Source, Ads::RewardedAdSource::NormalLevel);
    EXPECT_EQ(requests[0].Origin, "SideReward_Speed");
    EXPECT_TRUE(log.Contains("button_tapped")) << "the tap is sent at once";
    EXPECT_TRUE(log.Contains("SideReward_Speed"));
    EXPECT_EQ(speed->CurrentState, State::Ready) << "nothing before the reward";
    // Granting the reward starts the boost and swaps the button's containers within this call; no
    // frame runs before the checks.
    requests[0].Done(true);
    EXPECT_EQ(speed->CurrentState, State::InUse);
    EXPECT_FALSE(panel->speedRewardedButton->readyStateContainer->Object().ActiveSelf());
    EXPECT_TRUE(panel->speedRewardedButton->inUseStateContainer->Object().ActiveSelf());

    // Gold: nothing without the price in the wallet, the boost with it.
    MoneyBoost* money = boosts->MoneyBoost();
    panel->OnBoostButtonClicked(money, false);
    EXPECT_EQ(money->CurrentState, State::Ready);
    // 15 gold less the first price of 10 leaves 5. The price then rises to 20, so the amount left
    // would not pay for a second start.
    gold->AddCurrency(15, "Test");
    panel->OnBoostButtonClicked(money, false);
    EXPECT_EQ(money->CurrentState, State::InUse);
    EXPECT_EQ(gold->CurrencyAmount(), 5);
    EXPECT_EQ(panel->moneyRewardedButton->currencyOrRewardedButton->CurrencyPrice, 20) << "the next gold price";
}

// Claimed starts need neither an ad nor gold, which leaves the effect as the only cause of the
// event. The boosts are started in index order, so the list also proves the order of the events.
TEST_F(ExtrasSidePanelTest, ABoostsEffectRaisesTheButtonIndexForTheHudsCard) {
    Build();
    panel->Initialize(*controller);
    std::vector<int> shown;
    panel->OnShowPowerUpWidget.Subscribe([&](int index) { shown.push_back(index); });
    ASSERT_TRUE(boosts->StartCountBoost()->StartBoostAsClaimed());
    ASSERT_TRUE(boosts->AutoTapBoost()->StartBoostAsClaimed());
    EXPECT_EQ(shown, (std::vector<int>{2, 4}));
    // Eleven seconds carry the start count boost past its effect into its cooldown, so an event
    // raised at the end of the effect would show up as an extra entry.
    Frames(static_cast<int>(11.0 / UiTestSetup::FrameSeconds));
    EXPECT_EQ(boosts->StartCountBoost()->CurrentState, State::Cooldown);
    EXPECT_EQ(shown, (std::vector<int>{2, 4})) << "the effect's end raises nothing";
}

TEST_F(ExtrasSidePanelTest, AClaimedBoostPopupStartsItsBoostAndOtherOffersNothing) {
    Build();
    panel->Initialize(*controller);
    DoubleSpeedPopupOffer speedOffer(controller, nullptr);
    DoubleMoneyPopupOffer moneyOffer(controller, nullptr);
    SpecialBumperPopupOffer bumperOffer(controller, nullptr);
    AutoTapPopupOffer autoTapOffer(controller, nullptr);
    MoneyPopupOffer plainMoney(controller, nullptr);
    // The offer's type alone decides the boost. The plain money offer is the near miss: it must
    // not be taken for the double money one, and a null offer gives null too.
    EXPECT_EQ(panel->BoostForOffer(&speedOffer), boosts->SpeedBoost());
    EXPECT_EQ(panel->BoostForOffer(&moneyOffer), boosts->MoneyBoost());
    EXPECT_EQ(panel->BoostForOffer(&bumperOffer), boosts->SpecialBumperBoost());
    EXPECT_EQ(panel->BoostForOffer(&autoTapOffer), boosts->AutoTapBoost());
    EXPECT_EQ(panel->BoostForOffer(&plainMoney), nullptr);
    EXPECT_EQ(panel->BoostForOffer(nullptr), nullptr);
    panel->TryRewardFromPopup(nullptr); // no offer: nothing

    // A claim while the boost is cooling down starts nothing and writes the boost's error line.
    SpeedBoost* speed = boosts->SpeedBoost();
    ASSERT_TRUE(speed->StartBoostAsClaimed());
    // Long enough for the effect to end and the cooldown to begin. The assertion below stops the
    // test if that is not so, as the refusal would then prove nothing.
    Frames(static_cast<int>(10.5 / UiTestSetup::FrameSeconds));
    ASSERT_EQ(speed->CurrentState, State::Cooldown);
    LogCapture log;
    // The offer still maps to its boost during the cooldown. The refusal comes from
    // StartBoostAsClaimed, not from the lookup.
    EXPECT_EQ(panel->BoostForOffer(&speedOffer), speed);
    EXPECT_FALSE(speed->StartBoostAsClaimed());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(speed->CurrentState, State::Cooldown);
}

TEST_F(ExtrasSidePanelTest, TheButtonsShowTheFlooredTimeLeftAndTheShrinkingFill) {
    struct Row {
        float Seconds;
        const char* Text;
    };
    // The text rounds down and is clamped to what an int can hold: 12.7 gives 12, while negative
    // times and NaN give 0. 3e9 and infinity stop at 2147483647, because converting a float
    // outside the int range is undefined in C++.
    for (const Row& row : {Row{12.7f, "12 s"}, Row{0.4f, "0 s"}, Row{0.f, "0 s"}, Row{-3.f, "0 s"},
                           Row{std::numeric_limits<float>::quiet_NaN(), "0 s"}, Row{3e9f, "2147483647 s"},
                           Row{std::numeric_limits<float>::infinity(), "2147483647 s"}}) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(SideRewardedButton::TimeLeftText(row.Seconds), row.Text);
    }

    Build();
    panel->Initialize(*controller);
    MoneyBoost* money = boosts->MoneyBoost();
    SideRewardedButton* button = panel->moneyRewardedButton.Get();
    ASSERT_TRUE(money->StartBoostAsClaimed());
    Frames(static_cast<int>(5.0 / UiTestSetup::FrameSeconds));
    // Five seconds left sits right on a whole second, where a tiny timing difference decides
    // between two texts. The label is therefore compared with the text for the boost's own time,
    // not with a fixed string.
    EXPECT_EQ(button->inUseInfoText->GetText(), SideRewardedButton::TimeLeftText(money->CurrentStateLeftTime));
    EXPECT_NEAR(button->inUseFillImage->FillAmount(), money->CurrentStateLeftProgress, 1e-5f);
    // Half of the 10 s effect has run, so the fill has shrunk from 1 to about 0.5.
    EXPECT_NEAR(button->inUseFillImage->FillAmount(), 0.5f, 0.01f);
    // Into the 30 s cooldown: 17.3 s in, 12.7 s left shows 12 s.
    Frames(static_cast<int>((5.0 + 17.3) / UiTestSetup::FrameSeconds));
    ASSERT_EQ(money->CurrentState, State::Cooldown);
    EXPECT_TRUE(button->cooldownStateContainer->Object().ActiveSelf());
    EXPECT_FALSE(button->inUseStateContainer->Object().ActiveSelf());
    EXPECT_EQ(button->cooldownInfoText->GetText(), SideRewardedButton::TimeLeftText(money->CurrentStateLeftTime));
    // The first 5 s of that run finish the effect and the other 17.3 s fall in the cooldown: 30 -
    // 17.3 = 12.7. The tolerance of 0.05 stays well clear of 12 and 13, which makes the fixed text
    // below reliable.
    EXPECT_NEAR(money->CurrentStateLeftTime, 12.7f, 0.05f);
    EXPECT_EQ(button->cooldownInfoText->GetText(), "12 s");
    EXPECT_NEAR(button->cooldownFillImage->FillAmount(), money->CurrentStateLeftProgress, 1e-5f);
}

} // namespace
