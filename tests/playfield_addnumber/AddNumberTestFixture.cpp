/*
 * Builds the small world in which the add-number tests run and takes it apart again. Set-up clears
 * the shared state, fills and publishes the configuration, starts the marketing facade, and lastly
 * makes the wallets and installs the fake services as the global instance. Advertisements do not
 * finish by themselves: each request waits in a queue until a test completes it with or without a
 * reward. Time moves only when a test runs frames.
 */
#include "tests/playfield_addnumber/AddNumberTestFixture.h"

#include <algorithm>

#include "platform/random/Random.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/MarketingTestState.h"

namespace Marketing = KaltroGames::Marketing;

void FakeBoardPanelServices::FinishRewarded(bool rewardEarned) {
    // On failure the assertion leaves this function, so front() is never called on an empty queue.
    ASSERT_FALSE(PendingRewarded.empty());
    // Moved out and erased before it is called, so a completion that requests another
    // advertisement can add to the queue without disturbing this one.
    auto completion = std::move(PendingRewarded.front());
    PendingRewarded.erase(PendingRewarded.begin());
    completion(rewardEarned);
}

bool FakeBoardPanelServices::Called(const std::string& call) const {
    return std::find(Calls.begin(), Calls.end(), call) != Calls.end();
}

void AddNumberTest::SetUp() {
    MarketingTestState::Reset();
    Platform::Tweens::ResetForTests();
    // A fixed seed makes the random draws the same on every run.
    Platform::Random::Seed(12345);

    _configs.AddOperationNumbersList = {1.f, 2.f, 4.f, 8.f, 16.f, 32.f, 64.f, 128.f};
    _configs.MultiplyOperationNumbersList = {1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f};
    _configs.AddNumberButtonPriceMultiplier = {10, 20, 35, 50};
    _configs.Initialize();

    _marketingConfigs.UseDummyPlatforms = true;
    _marketingConfigs.RewardedDummyFakeLoadDuration = 0.f;
    _marketingConfigs.InterstitialPreludeDuration = 0.f;
    _marketing = std::make_unique<Marketing::MarketingManager>(_marketingConfigs);
    Marketing::MarketingManager::Initialize();
    RunFrames(1); // readiness is cached from the first frame

    _money = std::make_unique<PlayerWallet>("PlayerCurrencyAmount", 0, 0, false);
    _gold = std::make_unique<PlayerWallet>("PlayerIAPCurrencyAmountKey", 0, 2, false);
    _services.Money = _money.get();
    _services.Gold = _gold.get();
    BoardPanelServices::Instance = &_services;
}

void AddNumberTest::TearDown() {
    // The services are withdrawn first. The scene is then cleared while the wallets and the
    // marketing facade still exist, so components being destroyed do not outlive what they use.
    BoardPanelServices::Instance = nullptr;
    Platform::Scene::Clear(true);
    Platform::Tweens::ResetForTests();
    _marketing.reset();
    MarketingTestState::Clear();
}

void AddNumberTest::RunFrames(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) Platform::FrameLoop::RunFrame(seconds);
}

void AddNumberTest::SetMarketingRewardedReady(bool ready) {
    // Readiness is the reverse of suspension, and the frame below lets the change take effect
    // before the caller goes on.
    Marketing::MarketingManager::Ads()->SetRewardedAdsSuspended(!ready);
    RunFrames(1);
}

Platform::RectTransform& AddNumberTest::MakeRoot(float width, float height) {
    Platform::SceneObject* root = Platform::SceneObject::Create("Root");
    Platform::RectTransform& rect = Platform::RectTransform::Of(*root);
    rect.SetSizeDelta({width, height});
    return rect;
}
