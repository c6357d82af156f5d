/*
 * Builds the game world that the offer tests run in and drives its clock by hand. SetUp puts the
 * marketing facade and a recording store in place before the gameplay scene is built, then pumps
 * frames until the game is in play. A test next fills the neighbours in services and calls
 * StartOffers, after which each show request lands in handed, in order. The scene owns the objects
 * behind the raw pointers kept here, so none of them may be used after TearDown clears it.
 */
#include "tests/offers_popupoffers/OfferFixture.h"

#include "core/game/GameManager.h"
#include "marketing/Ads/AdsManager.h"
#include "marketing/InAppPurchase/InAppPurchaseManager.h"
#include "marketing/InAppPurchase/NonConsumableIAPProduct.h"
#include "marketing/MarketingManager.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "playfield/board/BoardSlotManager.h"
#include "tests/support/GameplayTestScene.h"

using KaltroGames::Marketing::MarketingManager;
using KaltroGames::Marketing::InAppPurchase::IAPProduct;

namespace OfferTesting {

void RecordingStore::OnInitializeProductData(IAPProduct& product) {
    product.Initialize(IAPProduct::IAPPlatformData("No Ads", "", "$2.99", "USD", 2.99, [] { return true; },
                                                   [] { return std::string(); }, [] { return std::string(); }));
}

void OfferTest::SetUp() {
    GameManagerFixture::SetUp();
    config.FaucetProbabilityOfGoldOreDrop = 0.f;
    // The marketing facade on its test platforms (a rewarded advertisement ready at once), a
    // no-ads product and a store that records what it is asked.
    marketing.reset();
    marketingAsset.UseDummyPlatforms = true;
    marketingAsset.RewardedDummyFakeLoadDuration = 0.f;
    marketingAsset.InterstitialPreludeDuration = 0.f;
    auto noAds = std::make_shared<KaltroGames::Marketing::InAppPurchase::NonConsumableIAPProduct>();
    noAds->SetProductID("com.numberdrop.noads");
    marketingAsset.NoAdsProduct = noAds;
    marketing = std::make_unique<MarketingManager>(marketingAsset);
    auto recording = std::make_unique<RecordingStore>();
    // The raw pointer is taken before the move, which leaves recording null; the marketing side
    // owns the store from then on.
    store = recording.get();
    MarketingManager::InAppPurchase()->SetPlatformForTests(std::move(recording));
    BoardServices::Instance = &boardServices;

    const GameplayTestScene scene = GameplayTestScene::Build(services, config);
    manager = scene.Manager;
    controller = scene.Controller;
    levels = scene.Levels;
    // This first frame publishes config, so values the game must start with are set above it;
    // later changes go through Live().
    Frame();
    manager->InitializeAfterLoading();
    manager->PrepareGameplay();
    ASSERT_NE(levels->CurrentLevelInstanceAsLevel, nullptr);
    // The wait is capped at ten frames, so an advertisement that never loads fails the assertion
    // below instead of hanging the run.
    for (int i = 0; i < 10 && !MarketingManager::Ads()->IsRewardedAdsReady(); ++i) Frame();
    ASSERT_TRUE(MarketingManager::Ads()->IsRewardedAdsReady());
    ASSERT_TRUE(MarketingManager::InAppPurchase()->IsInitialized());
    ASSERT_EQ(manager->CurrentGameState, GameState::Gameplay);
    ASSERT_EQ(controller->CurrentStage, GameplayStage::Numbo);
}

void OfferTest::TearDown() {
    offers = nullptr;
    Platform::Scene::Clear(true);
    BoardServices::Instance = nullptr;
    GameManagerFixture::TearDown();
}

void OfferTest::Frame() { Platform::FrameLoop::RunFrame(1.0 / 60.0); }

void OfferTest::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

// Steps of 1/8 s are exact in binary, so the clock gathers no rounding error. The length is
// rounded to whole steps: 0.3 gives 2.4 + 0.5, cut to 2 frames, or 0.25 s.
void OfferTest::RunSeconds(double seconds) {
    const int frames = static_cast<int>(seconds * 8.0 + 0.5);
    for (int i = 0; i < frames; ++i) Platform::FrameLoop::RunFrame(0.125);
}

void OfferTest::StartOffers() {
    offers = Platform::SceneObject::Create("PopupOffers")->AddComponent<PopupOffersController>();
    // Subscribed before Initialize so that no request raised during it is lost. With
    // panelShowsAtOnce false the offer is only recorded, and the test calls OfferShown itself.
    offers->OnPopupShowRequested.Subscribe([this](PopupOfferBase* offer) {
        handed.push_back(offer);
        if (panelShowsAtOnce) offer->OfferShown();
    });
    offers->Initialize(controller);
    ASSERT_TRUE(offers->IsInitialized());
}

BoardSlotManager* OfferTest::MakeBoard(int rows, int columns) {
    Platform::SceneObject* root = Platform::SceneObject::Create("BoardRoot");
    Platform::RectTransform& rect = Platform::RectTransform::Of(*root);
    rect.SetSizeDelta({1080.f, 800.f});
    BoardSlotManager::Look look;
    look.Rows = rows;
    look.Columns = columns;
    BoardSlotManager* board = BoardSlotManager::Create(rect, look);
    board->Initialize(controller);
    services.Board = board;
    return board;
}

// Reads the keys through the recorded pointers, so the offers must still exist; the returned
// strings are copies.
std::vector<std::string> OfferTest::HandedKeys() const {
    std::vector<std::string> keys;
    for (const PopupOfferBase* offer : handed) keys.emplace_back(offer->Key());
    return keys;
}

void OfferTest::SetRewardedReady(bool ready) {
    MarketingManager::Ads()->SetRewardedAdsSuspended(!ready);
    Frame();
}

} // namespace OfferTesting
