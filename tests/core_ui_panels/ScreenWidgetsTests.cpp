// The screens' small pieces on their own: the ad-break notice, the settings popup, the bonus
// level's hint and the loading screen's wait.
#include <gtest/gtest.h>

#include <string>

#include "core/game/GameManager.h"
#include "core/ui/kit/UiTheme.h"
#include "core/ui/panels/AdBreakWidget.h"
#include "core/ui/panels/BonusLevelPanel.h"
#include "core/ui/panels/LoadingPanel.h"
#include "core/ui/panels/NoAdsButton.h"
#include "core/ui/panels/SettingsPopup.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/routine/Routines.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

namespace {

// Each test gets a bare canvas with no game around it: widgets are created under root, driven by
// FrameLoop frames and read back through their fields. A test that needs a GameManager, such as
// the settings one, adds it itself.
class ScreenWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::Reset();
        Routines::ResetForTests();
        Tweens::ResetForTests();
        Input::ResetForTests();
        Input::Install();
        SceneObject* canvasObject = SceneObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        root = &RectTransform::Of(*canvasObject);
    }
    void TearDown() override {
        // The scene goes first, while the routines and tweens its widgets started are still there,
        // and only then are those emptied. The stored settings are deleted because the settings
        // test writes the sound and vibration switches, which could otherwise carry over into a
        // later test in the same process.
        Scene::Clear(true);
        Routines::ResetForTests();
        Tweens::ResetForTests();
        Input::ResetForTests();
        SettingsStore::DeleteAll();
        Time::UseSimulatedClock(false);
    }
    void Seconds(double seconds) {
        // Runs whole frames of 1/60 s: 0.5 gives 30 frames and 0.05 gives 3. The 1e-9 margin
        // absorbs the rounding of the repeated addition, so a sum that lands just below the target
        // does not add one frame too many.
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) FrameLoop::RunFrame(1.0 / 60.0);
    }

    RectTransform* root = nullptr;
};

TEST_F(ScreenWidgetsTest, TheAdBreakNoticePopsInWithThePlainAmountWobblesOnceAndPopsOut) {
    AdBreakWidget* widget = AdBreakWidget::Create(*root);
    CanvasGroup* group = widget->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Alpha, 0.f);
    EXPECT_FALSE(group->BlocksRaycasts);

    widget->ShowInfo(1500);
    EXPECT_EQ(widget->rewardAmountText->GetText(), "1500 <sprite=0>") << "plain decimal, not abbreviated";
    Seconds(0.5);
    EXPECT_EQ(group->Alpha, 1.f);
    EXPECT_TRUE(widget->IsAttentionRunning());
    // The count is taken once the pop-in has settled and serves as the baseline. A second show
    // that started another wobble without ending the first would leave the count higher after its
    // own pop-in is over.
    const int sequencesWithOneWobble = Tweens::ActiveCount();
    widget->ShowInfo(1500);
    Seconds(0.5);
    EXPECT_TRUE(widget->IsAttentionRunning());
    EXPECT_EQ(Tweens::ActiveCount(), sequencesWithOneWobble) << "a second show leaves one wobble running";

    widget->HideInfo();
    Seconds(0.5);
    EXPECT_EQ(group->Alpha, 1.f) << "the notice stays 0.6 s before it goes";
    // The two waits add up to 1.1 s after HideInfo: at 0.5 s the notice is still held, and by 1.1
    // s it must be gone. The rotation check below shows that the wobble, wherever it was in its
    // swing, left the content at zero.
    Seconds(0.6);
    EXPECT_EQ(group->Alpha, 0.f);
    EXPECT_FALSE(widget->IsAttentionRunning());
    EXPECT_FLOAT_EQ(widget->contentTransform->LocalRotation(), 0.f);
}

// The burst is the widget's own effect, played at the end of every pop-out (also one without a
// show before it), cleared by the next show, and gone with the widget.
TEST_F(ScreenWidgetsTest, TheAdBreakNoticeBurstsItsRewardParticlesWhenItHasPoppedOut) {
    AdBreakWidget* widget = AdBreakWidget::Create(*root);
    ParticleSystem* burst = widget->rewardParticle.Get();
    ASSERT_NE(burst, nullptr) << "the default look has a burst";
    EXPECT_FALSE(burst->IsPlaying());

    widget->HideInfo();
    // The burst has to begin between 0.9 s and 1.1 s after HideInfo, which brackets the end of the
    // pop-out. The further 0.05 s is three frames, time for the playing effect to emit its first
    // particles.
    Seconds(0.9);
    EXPECT_FALSE(burst->IsPlaying()) << "not before the pop-out has ended";
    Seconds(0.2);
    EXPECT_TRUE(burst->IsPlaying()) << "a pop-out without a show still bursts";
    Seconds(0.05);
    EXPECT_GT(burst->ParticleCount(), 0);

    widget->ShowInfo(25);
    EXPECT_EQ(burst->ParticleCount(), 0) << "a new show clears the burst";
    EXPECT_FALSE(burst->IsPlaying());

    // The Ref is taken before the destruction because it reads as null once its object is gone,
    // where the raw burst pointer would dangle. Two frames are run since the removal need not be
    // complete when Destroy returns.
    const Ref<ParticleSystem> burstRef(burst);
    widget->Object().Destroy();
    Seconds(2.0 / 60.0);
    EXPECT_EQ(burstRef.Get(), nullptr) << "the burst's object dies with the widget";
}

TEST_F(ScreenWidgetsTest, TheNoAdsButtonAppliesEachLookOnceAndRaisesItsClickOnlyOnceInitialized) {
    SceneObject* object = SceneObject::Create("NoAds", &root->Object());
    auto* button = object->AddComponent<Button>();
    NoAdsButton* noAds = NoAdsButton::Attach(*button);
    CanvasGroup* group = noAds->canvasGroup.Get();
    ASSERT_NE(group, nullptr);
    int clicks = 0;
    // The count hangs on the widget's own event, not on the button, so it tells whether a press is
    // passed on, and that is the link Initialize makes.
    noAds->OnClick.Subscribe([&] { ++clicks; });
    button->Press();
    EXPECT_EQ(clicks, 0) << "placed but not initialised: the tap is not bound";
    EXPECT_EQ(noAds->CurrentState, NoAdsButton::State::None);
    EXPECT_EQ(group->Alpha, 1.f) << "it keeps the look it was placed with";

    noAds->Initialize();
    EXPECT_TRUE(noAds->IsInitialized);
    EXPECT_EQ(noAds->CurrentState, NoAdsButton::State::Hidden);
    struct Row {
        NoAdsButton::State State;
        float Alpha;
        bool Interactable, Blocks;
    };
    // Initialize has already left the state at Hidden, so the first row sets the current state
    // again. Waiting differs from Available in Interactable alone: it stays visible and still
    // blocks raycasts. The last row returns to Hidden, which makes the Waiting that follows a real
    // change.
    for (const Row& row : {Row{NoAdsButton::State::Hidden, 0.f, false, false},
                           Row{NoAdsButton::State::Available, 1.f, true, true},
                           Row{NoAdsButton::State::Waiting, 1.f, false, true},
                           Row{NoAdsButton::State::Hidden, 0.f, false, false}}) {
        SCOPED_TRACE(static_cast<int>(row.State));
        noAds->SetState(row.State);
        EXPECT_EQ(group->Alpha, row.Alpha);
        EXPECT_EQ(group->Interactable, row.Interactable);
        EXPECT_EQ(group->BlocksRaycasts, row.Blocks);
    }
    const int looks = noAds->AppliedLookCount();
    noAds->SetState(NoAdsButton::State::Waiting);
    // Alpha is altered by hand as a probe: were the look applied a second time, Waiting would put
    // it back to 1.
    group->Alpha = 0.5f;
    noAds->SetState(NoAdsButton::State::Waiting);
    EXPECT_EQ(noAds->AppliedLookCount(), looks + 1) << "Waiting twice applies the look once";
    EXPECT_EQ(group->Alpha, 0.5f);
    noAds->SetState(static_cast<NoAdsButton::State>(7));
    EXPECT_EQ(noAds->AppliedLookCount(), looks + 1) << "an unknown state changes no look";

    noAds->SetState(NoAdsButton::State::Available);
    button->Press();
    EXPECT_EQ(clicks, 1);
    // Initialising again puts the button back to Hidden, so it has to be made Available before the
    // press. With a doubled handler this press would take clicks from 1 to 3.
    noAds->Initialize();
    EXPECT_EQ(noAds->CurrentState, NoAdsButton::State::Hidden);
    noAds->SetState(NoAdsButton::State::Available);
    button->Press();
    EXPECT_EQ(clicks, 2) << "a second Initialize binds no second handler";
}

TEST_F(ScreenWidgetsTest, TheSettingsTogglesWriteTheStoredSwitchesAndTheCloseButtonHides) {
    SceneObject* managerObject = SceneObject::Create("GameManager");
    auto* gm = managerObject->AddComponent<GameManager>();
    SceneObject* popupObject = SceneObject::Create("Settings", &root->Object());
    auto* popup = popupObject->AddComponent<SettingsPopup>();
    auto makeButton = [&](const char* name) { return SceneObject::Create(name, popupObject)->AddComponent<Button>(); };
    auto makeToggle = [&](const char* name) { return SceneObject::Create(name, popupObject)->AddComponent<Toggle>(); };
    popup->closeButton = makeButton("Close");
    popup->privacyPolicyButton = makeButton("Privacy");
    popup->soundToggle = makeToggle("Sound");
    popup->vibrationToggle = makeToggle("Vibration");
    // Vibration is stored as off before the popup is set up, while sound is left unset, so the two
    // toggles cover both sources: a stored value and the default. With both unset, a popup that
    // ignored the store would pass.
    SettingsStore::SetInt("IsVibrationEnabled", 0);

    popup->Initialize(gm);
    popup->HidePanel();
    popup->ShowPanel();
    EXPECT_TRUE(popup->soundToggle->IsOn()) << "sound on by default";
    EXPECT_FALSE(popup->vibrationToggle->IsOn()) << "from the stored switch";
    EXPECT_FALSE(GameManager::IsVibrationEnabled()) << "setting the toggle writes the same value back";

    popup->soundToggle->SetIsOn(false);
    EXPECT_FALSE(GameManager::IsSoundEnabled());
    popup->vibrationToggle->SetIsOn(true);
    EXPECT_TRUE(GameManager::IsVibrationEnabled());

    popup->closeButton->Press();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(popup->CanvasGroup().Alpha, 0.f);
}

TEST_F(ScreenWidgetsTest, TheBonusHintGoesAtTheFirstPressAndTheOverlayStays) {
    BonusLevelPanel* bonus = BonusLevelPanel::Create(*root);
    CanvasGroup* group = bonus->GetComponent<CanvasGroup>();
    EXPECT_FALSE(bonus->IsActive());
    EXPECT_EQ(group->Alpha, 0.f);
    // A full press and release, each given one frame to be seen, happen while the panel is
    // inactive. The release matters: with the pointer still held, the press further down would not
    // be a new one.
    Input::FeedPointer(100.f, 100.f, true);
    Seconds(1.0 / 60.0);
    Input::FeedPointer(100.f, 100.f, false);
    Seconds(1.0 / 60.0);
    bonus->SetActiveState(true);
    EXPECT_TRUE(bonus->hintText->Enabled()) << "a press while inactive leaves the hint";
    EXPECT_EQ(group->Alpha, 1.f);
    EXPECT_TRUE(group->BlocksRaycasts);

    Input::FeedPointer(100.f, 100.f, true);
    Seconds(1.0 / 60.0);
    EXPECT_FALSE(bonus->hintText->Enabled());
    EXPECT_TRUE(bonus->IsActive());
    EXPECT_EQ(group->Alpha, 1.f);
}

TEST_F(ScreenWidgetsTest, TheLoadingScreenFinishesOnceAfterItsWaitAndFillsItsBar) {
    SceneObject* object = SceneObject::Create("Loading", &root->Object());
    auto* loading = object->AddComponent<LoadingPanel>();
    auto* fill = SceneObject::Create("Fill", object)->AddComponent<Image>();
    fill->SetType(ImageType::Filled);
    loading->progressFill = fill;
    loading->loadingDuration = 1.f;
    int finished = 0;
    loading->OnLoadingFinished.Subscribe([&] { ++finished; });
    loading->ShowPanel();
    Seconds(0.5);
    EXPECT_EQ(finished, 0);
    // Half of the one-second wait has passed, so the bar should be part of the way; the loose
    // bounds leave its exact curve free.
    EXPECT_GT(fill->FillAmount(), 0.3f);
    EXPECT_LT(fill->FillAmount(), 1.f);
    loading->ShowPanel();  // a second show does not start a second wait
    // Counted from the first show 1.1 s have passed, from the second only 0.6 s, so a restarted
    // wait would not have finished here. A second wait running beside the first would end at 1.5 s
    // and is caught by the last two seconds.
    Seconds(0.6);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.f);
    Seconds(2.0);
    EXPECT_EQ(finished, 1);
}

} // namespace
