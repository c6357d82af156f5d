#pragma once
// The popup offer tests' stand-ins: an offer whose kind, stamps and conditions the test sets,
// a panel that shows every offer handed to it at once (as the main popup panel does), and the
// fixture that starts a controller on the simulated clock at 1/8 s frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/config/GameConfigs.h"
#include "offers/popups/PopupOfferBase.h"
#include "offers/popups/PopupOffersController.h"
#include "platform/events/Event.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "tests/support/CleanTestState.h"

namespace PopupTest {

// An outside event the stand-in offers listen to, as the game's offers listen to the managers'.
inline Platform::Event<int>& OutsideEvent() {
    static Platform::Event<int> event;
    return event;
}

class FakeOffer : public PopupOfferBase {
public:
    FakeOffer(::PopupOffersController* controller, std::string key, bool timeBased, std::vector<int> stamps = {})
        : PopupOfferBase(nullptr, controller), key(std::move(key)), timeBased(timeBased), stamps(std::move(stamps)) {
        OutsideEvent().Subscribe(this, [this](int) { RequestPopupShow(); });
    }
    ~FakeOffer() override { OutsideEvent().Unsubscribe(this); }

    std::string_view Key() const override { return key; }
    bool CanBeMissed() const override { return canBeMissed; }
    bool CanShowOnTop() const override { return onTop; }
    bool IsTimeBased() const override { return timeBased; }
    std::span<const int> PopupShowTimeArray() const override { return stamps; }
    void OnUnload() override { ++unloads; }
    void OnLevelChangeReset() override { ++levelResets; }
    void OnUpdate() override {}
    void OnPopupCanBeActivated(double lifeTime) override {
        if (!timeBased) return;
        ++activations;
        if (recordActivationTimes) activationTimes.push_back(lifeTime);
        if (CanShowPopup()) RequestTimeBasedPopup(lifeTime);
    }
    bool CanShowPopup() override { return canShow; }
    void OnOfferIsShown() override { ++shows; }
    void OnOfferClosed(bool isClaimed) override { closes.push_back(isClaimed); }

    std::string key;
    bool timeBased = false;
    std::vector<int> stamps;
    bool onTop = false;
    bool canBeMissed = false;
    bool canShow = true;
    int activations = 0;
    std::vector<double> activationTimes;
    bool recordActivationTimes = true;
    int shows = 0;
    std::vector<bool> closes;
    int levelResets = 0;
    int unloads = 0;
};

class SecondKindOffer : public FakeOffer {
public:
    using FakeOffer::FakeOffer;
};

// Shows every offer handed over at once and remembers the order (showAtOnce false: the panel
// takes the request but shows nothing).
struct FakePanel {
    explicit FakePanel(PopupOffersController& controller) {
        controller.OnPopupShowRequested.Subscribe(this, [this](PopupOfferBase* offer) {
            handed.push_back(offer);
            if (showAtOnce) offer->OfferShown();
        });
    }
    std::vector<PopupOfferBase*> handed;
    bool showAtOnce = true;
};

class ControllerTest : public ::testing::Test {
protected:
    static constexpr double Frame = 0.125; // exact in binary: the clocks add up without drift

    void SetUp() override {
        CleanTestState::Reset();
        config = GameConfigs();
        config.Initialize();
        OutsideEvent().Clear();
    }
    void TearDown() override {
        Platform::Scene::Clear(true);
        GameConfigs::Instance = nullptr;
        Platform::SettingsStore::DeleteAll();
        Platform::Time::UseSimulatedClock(false);
        OutsideEvent().Clear();
    }

    FakeOffer* Add(std::string key, bool timeBased, std::vector<int> stamps = {}) {
        auto offer = std::make_unique<FakeOffer>(controller, std::move(key), timeBased, std::move(stamps));
        FakeOffer* raw = offer.get();
        pending.push_back(std::move(offer));
        return raw;
    }
    // Creates the controller component; offers are added with Add before Start.
    void Create() {
        controller = Platform::SceneObject::Create("Offers")->AddComponent<PopupOffersController>();
        suspensions.clear();
        controller->canShowRewardedAd = [this] { return rewardedReady; };
        controller->setInterstitialAdsSuspended = [this](bool s) { suspensions.push_back(s); };
    }
    void Start() {
        controller->InitializeWithOffers(nullptr, std::move(pending));
        panel = std::make_unique<FakePanel>(*controller);
    }
    static void Run(double seconds) {
        const auto frames = static_cast<int64_t>(seconds / Frame + 0.5);
        for (int64_t i = 0; i < frames; ++i) Platform::FrameLoop::RunFrame(Frame);
    }
    static void RunFrame() { Platform::FrameLoop::RunFrame(Frame); }

    GameConfigs config;
    PopupOffersController* controller = nullptr;
    std::vector<std::unique_ptr<PopupOfferBase>> pending;
    std::unique_ptr<FakePanel> panel;
    bool rewardedReady = false;
    std::vector<bool> suspensions;
};

} // namespace PopupTest
