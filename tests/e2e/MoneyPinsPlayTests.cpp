// The money offer pins in a headless game through the real screens and the pointer: a
// returning player (first-play tutorial done) on the shipped configuration, which has the pins
// on; the remote values only shorten the waits (first pin after 5 s, ripe 3 s later) and hold the
// time-based popups back. A pin stands on a bought empty socket, ripens, and the script taps it
// where the camera shows it; the money popup opens, the script taps its late decline button, and
// the wallet grows by the amount the popup showed, with "MoneyOffer". The socket is free again.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/wallet/PlayerWallet.h"
#include "offers/panels/MoneyPopupOfferPanel.h"
#include "offers/panels/NoThanksButton.h"
#include "offers/pins/MoneyOffersPinController.h"
#include "offers/pins/MoneyOffersPinManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "tests/e2e/GameSession.h"

namespace {

MoneyOffersPinManager* Pins() {
    SceneGameplayServices* services = GameSession::Services();
    return services != nullptr ? services->moneyOffersPinManager : nullptr;
}

MoneyPopupOfferPanel* ShownMoneyPanel() {
    for (MoneyPopupOfferPanel* panel : Platform::Scene::FindComponents<MoneyPopupOfferPanel>(true))
        if (panel != nullptr && panel->IsShown) return panel;
    return nullptr;
}

bool TapAt(const Platform::Vector2& point) {
    Platform::ScriptedInput tap;
    tap.Tap(point).Wait(3);
    return GameSession::Play(tap);
}

struct Credit {
    int32_t Added;
    std::string Source;
};

class MoneyPinsPlay : public testing::Test {
protected:
    void TearDown() override { _session.Stop(); }
    GameSession _session;
};

TEST_F(MoneyPinsPlay, ARipePinTappedRaisesTheMoneyPopupWhoseDeclinePaysTheShownAmount) {
    ASSERT_TRUE(_session.Start("money_pins_play", {{"IsTutorialCompleted", 1}}, {},
                               R"({"MoneyOffersPinControllerFirstSpawnDuration": 5,
                                   "MoneyOffersPinControllerToBecomeReadyDuration": 3,
                                   "MoneyOffersPinControllerDisappearanceDuration": 60,
                                   "TimeBasedPopupSessionSafeDuration": 3600,
                                   "FaucetProbabilityOfGoldOreDrop": 0})"));
    ASSERT_TRUE(GameSession::RunUntil([] { return Pins() != nullptr && Pins()->IsInitialized(); }, 20.0))
        << "the shipped configuration switches the pins on";
    ASSERT_TRUE(GameConfigs::Current().EnabledMoneyOffersPinControllers);
    ASSERT_TRUE(GameSession::RunUntil([] { return Pins()->HasPin(); }, 30.0)) << "a pin on a bought empty socket";
    MoneyOffersPinController* pin = Pins()->ActivePin();
    SlotControllerBase* socket = pin->OccupiedSlotController();
    ASSERT_NE(socket, nullptr);
    EXPECT_FALSE(socket->CanAttach());
    ASSERT_TRUE(GameSession::RunUntil(
        [] { return Pins()->ActivePin() != nullptr &&
                    Pins()->ActivePin()->CurrentState() == MoneyOffersPinController::State::Disappear; },
        15.0))
        << "the pin ripens";

    std::vector<Credit> credits;
    PlayerWallet* wallet = GameManager::Instance->PlayerWallet.get();
    ASSERT_NE(wallet, nullptr);
    wallet->OnCurrencyChanged.Subscribe(
        [&credits](int32_t, int32_t added, const std::string& source, auto, auto) { credits.push_back({added, source}); });
    // The amount the tapped pin asks for (its raw offer may have grown since it ripened).
    std::vector<int> requested;
    Pins()->OnRequestMoneyOfferPopup.Subscribe([&requested](int amount) { requested.push_back(amount); });

    // The pin where the camera shows it; a ball passing in front may take a press, so a few tries.
    for (int attempt = 0; attempt < 5 && ShownMoneyPanel() == nullptr; ++attempt) {
        if (Pins()->ActivePin() == nullptr) break;
        const Platform::Vector3 screen =
            Platform::Camera::Main()->WorldToScreenPoint(Pins()->ActivePin()->GetTransform().Position());
        ASSERT_TRUE(TapAt({screen.x, screen.y}));
        GameSession::RunUntil([] { return ShownMoneyPanel() != nullptr; }, 1.0);
    }
    MoneyPopupOfferPanel* panel = ShownMoneyPanel();
    ASSERT_NE(panel, nullptr) << "the tapped pin raises the money popup";
    EXPECT_FALSE(Pins()->HasPin());
    EXPECT_TRUE(socket->CanAttach()) << "the pin gives its socket back";
    ASSERT_EQ(requested.size(), 1u);
    const int shownOnPin = requested.front();
    EXPECT_GE(shownOnPin, GameConfigs::Current().MoneyOffersPinControllerMinRewardAmount);
    EXPECT_LE(shownOnPin, GameConfigs::Current().MoneyOffersPinControllerMaxRewardAmount);

    NoThanksButton* decline = panel->noThanksButton.Get();
    ASSERT_NE(decline, nullptr);
    ASSERT_TRUE(GameSession::RunUntil([decline] { return !decline->IsFadeInAnimationActive(); }, 10.0))
        << "the decline button fades in late";
    GameSession::RunUntil([] { return false; }, 0.2);
    Platform::Vector2 point;
    Platform::RectTransform::Of(decline->Object()).GetScreenPoint(point);
    credits.clear();
    ASSERT_TRUE(TapAt(point));
    ASSERT_TRUE(GameSession::RunUntil([&credits] {
        for (const Credit& c : credits)
            if (c.Source == "MoneyOffer") return true;
        return false;
    }, 3.0)) << "the declined money popup pays";
    int32_t paid = 0;
    for (const Credit& c : credits)
        if (c.Source == "MoneyOffer") paid += c.Added;
    EXPECT_EQ(paid, shownOnPin) << "the plain amount, as the pin and the popup showed it";
    if (panel->noThanksButtonText) {
        EXPECT_NE(panel->noThanksButtonText->GetText().find(std::to_string(shownOnPin)), std::string::npos)
            << panel->noThanksButtonText->GetText();
    }
    EXPECT_FALSE(panel->IsShown);
}

} // namespace
