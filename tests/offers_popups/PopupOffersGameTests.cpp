// The game's own offers as the gameplay controller's services create them: every kind once in
// the list order (the gold shop before the bundles), one bundle offer per catalogue bundle with
// ids from 1, and no handler left on a destroyed offer when the controller goes (a scene
// reload): the gameplay controller's, the wheel stage's and the gold wallet's events.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <unistd.h>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/SceneGameplayServices.h"
#include "core/maps/LevelManager.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/boosts/BoostManager.h"
#include "economy/shop/GameIAPManager.h"
#include "marketing/InAppPurchase/IAPBundle.h"
#include "offers/popups/AutoTapPopupOffer.h"
#include "offers/popups/DoubleMoneyPopupOffer.h"
#include "offers/popups/DoubleSpeedPopupOffer.h"
#include "offers/popups/GoldShopPopupOffer.h"
#include "offers/popups/IAPBundlePopupOffer.h"
#include "offers/popups/MineNewNumberPopupOffer.h"
#include "offers/popups/MoneyPopupOffer.h"
#include "offers/popups/NewNumberPopupOffer.h"
#include "offers/popups/NewWheelPopupOffer.h"
#include "offers/popups/NoAdsPopupOffer.h"
#include "offers/popups/OfflineIncomePopupOffer.h"
#include "offers/popups/PermanentStartCountPopupOffer.h"
#include "offers/popups/PopupOffersController.h"
#include "offers/popups/SpecialBumperPopupOffer.h"
#include "platform/routine/Routines.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"
#include "playfield/bumpers/BumperController.h"
#include "stages/wheel/WheelStageBuilder.h"
#include "stages/wheel/WheelSystemManager.h"
#include "tests/support/CleanTestState.h"

using Platform::SettingsStore;

namespace {

// Builds a small gameplay scene with the game's real services, a wheel stage and a catalogue of
// two bundles, then checks the offers that come out of it. SetUp only creates and connects the
// components; each test calls Initialize on the gameplay controller itself, so it can change the
// wiring first. One test checks the classes, order and ids of the offers made that way. The other
// compares subscriber counts on shared events before a second offers controller exists, while it
// lives and after it is destroyed.
class PopupOffersGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::ResetPlayfield();
        TagsAndLayers::DefineGameLayers();
        // The process id in the name keeps test processes running at the same time from opening
        // the same store file. A file left behind under that name is removed first, so the test
        // starts with empty settings.
        _storePath = (std::filesystem::temp_directory_path() / ("popups_" + std::to_string(::getpid()) + ".db")).string();
        std::filesystem::remove(_storePath);
        ASSERT_TRUE(SettingsStore::Open(_storePath));
        _configs.Initialize();
        auto* root = Platform::SceneObject::Create("Gameplay");
        _levels = root->AddComponent<LevelManager>();
        _services = root->AddComponent<SceneGameplayServices>();
        _services->boostManager = root->AddComponent<BoostManager>();
        _services->bumperTemplate = BumperController::CreateTemplate();
        _services->wheelSystemManager = Kaltro::Tallix::WheelSystem::WheelStageBuilder::Build();
        _catalogue = root->AddComponent<GameIAPManager>();
        // Two bundles are the fewest that can show one offer per bundle with ids that count up.
        for (const char* id : {"bundle.one", "bundle.two"}) {
            auto bundle = std::make_shared<KaltroGames::Marketing::InAppPurchase::IAPBundle>();
            bundle->SetProductID(id);
            _catalogue->bundleProducts.push_back(bundle);
        }
        _services->gameIAPManager = _catalogue;
        // The offers controller sits on its own scene object, apart from the gameplay root, and
        // gets the catalogue here because its bundle offers are made from it during
        // initialization.
        _offers = Platform::SceneObject::Create("Offers")->AddComponent<PopupOffersController>();
        _offers->gameIAPManager = _catalogue;
        _services->popupOffersController = _offers;
        _controller = root->AddComponent<GameplayController>();
        _controller->levelManager = _levels;
        _controller->services = _services;
    }
    void TearDown() override {
        // The scene goes first, while the store is still open and the configs still exist. The
        // store is closed before its file is removed.
        Platform::Scene::Clear(true);
        // The catalogue's start-up still waiting for the store: its routine is freed here, as a
        // next frame would.
        Platform::Routines::ResetForTests();
        SettingsStore::Close();
        std::filesystem::remove(_storePath);
        // The configs are a member of this fixture, so the global pointer must not outlive it and
        // reach into the next test.
        GameConfigs::Instance = nullptr;
        Platform::Time::UseSimulatedClock(false);
    }

    std::string _storePath;
    GameConfigs _configs;
    LevelManager* _levels = nullptr;
    SceneGameplayServices* _services = nullptr;
    GameIAPManager* _catalogue = nullptr;
    PopupOffersController* _offers = nullptr;
    GameplayController* _controller = nullptr;
};

TEST_F(PopupOffersGameTest, TheServicesCreateEveryOfferOnceInListOrderWithABundleOfferPerBundle) {
    // The test never initializes the offers controller itself; that has to happen through the
    // services when the gameplay controller starts.
    _controller->Initialize();
    ASSERT_TRUE(_offers->IsInitialized());
    // Order matters as well as presence: eleven offers come before the gold shop at index 11, and
    // the bundles follow at 12 and 13.
    const std::vector<const std::type_info*> expected = {
        &typeid(NewNumberPopupOffer),     &typeid(NewWheelPopupOffer),     &typeid(PermanentStartCountPopupOffer),
        &typeid(OfflineIncomePopupOffer), &typeid(MoneyPopupOffer),        &typeid(NoAdsPopupOffer),
        &typeid(MineNewNumberPopupOffer), &typeid(DoubleMoneyPopupOffer),  &typeid(DoubleSpeedPopupOffer),
        &typeid(SpecialBumperPopupOffer), &typeid(AutoTapPopupOffer),      &typeid(GoldShopPopupOffer),
        &typeid(IAPBundlePopupOffer),     &typeid(IAPBundlePopupOffer)};
    const auto& all = _offers->AllPopupOffers();
    // Stops the test on a size mismatch, since the loop and the fixed indexes below would
    // otherwise read past the end of a list.
    ASSERT_EQ(all.size(), expected.size());
    for (size_t i = 0; i < all.size(); ++i) {
        // typeid on the dereferenced base pointer gives the object's real class, so a class
        // derived from the expected one would fail too.
        EXPECT_EQ(typeid(*all[i]), *expected[i]) << i;
        EXPECT_TRUE(all[i]->IsInitialized()) << i;
    }
    // The bundle list points to the same objects as the full list, not to a second set. Ids start
    // at 1, so the bundle at index 1 has id 2 and the key Bundle_2.
    ASSERT_EQ(_offers->IAPBundlePopupOffers().size(), 2u);
    EXPECT_EQ(_offers->IAPBundlePopupOffers()[0]->BundleID(), 1);
    EXPECT_EQ(_offers->IAPBundlePopupOffers()[1]->BundleID(), 2);
    EXPECT_EQ(_offers->IAPBundlePopupOffers()[1]->Key(), "Bundle_2");
    EXPECT_EQ(all[12], _offers->IAPBundlePopupOffers()[0]);
    EXPECT_EQ(_offers->GetPopupOffer<GoldShopPopupOffer>(), all[11]);
    EXPECT_TRUE(all[11]->CanShowOnTop()) << "the gold shop is the one offer shown over another";
    // Counting over the whole list proves that no other offer may show on top.
    int onTop = 0;
    for (const PopupOfferBase* offer : all) onTop += offer->CanShowOnTop() ? 1 : 0;
    EXPECT_EQ(onTop, 1);
    // The services read the start count through the controller.
    EXPECT_EQ(_services->PermanentStartCount(), 0);
}

TEST_F(PopupOffersGameTest, DestroyingTheControllerLeavesNoHandlerOnTheDestroyedOffers) {
    auto* wheel = _services->wheelSystemManager;
    ASSERT_NE(wheel, nullptr);
    // The neighbours' own listeners, before the offers exist.
    _offers->Destroy();
    Platform::FrameLoop::RunFrame(0.125);
    _services->popupOffersController = nullptr;
    _controller->Initialize();
    PlayerWallet* gold = _services->GoldCurrencyWallet();
    ASSERT_NE(gold, nullptr);
    // These counts hold only the listeners that stay, such as those of the gameplay controller's
    // own services. They are the level each event must return to.
    const int controllerBefore = _controller->OnHighestLevelChanged.SubscriberCount();
    const int wheelBefore = wheel->OnHighestLevelChanged.SubscriberCount();
    const int goldBefore = gold->OnPurchaseFailedWithInsufficientFunds.SubscriberCount();

    // A second controller made after start-up, as on a scene's reload, listens and then goes.
    auto* offers = Platform::SceneObject::Create("Offers2")->AddComponent<PopupOffersController>();
    offers->gameIAPManager = _catalogue;
    // Initialized directly with the gameplay controller that is already running, not through the
    // services.
    offers->Initialize(_controller);
    // All three counts must rise first. If the offers had never subscribed, the equal counts after
    // the destruction would prove nothing.
    EXPECT_GT(_controller->OnHighestLevelChanged.SubscriberCount(), controllerBefore);
    EXPECT_GT(wheel->OnHighestLevelChanged.SubscriberCount(), wheelBefore);
    EXPECT_GT(gold->OnPurchaseFailedWithInsufficientFunds.SubscriberCount(), goldBefore);
    offers->Object().Destroy();
    // A frame runs between the destruction and the counts, so that the scene has finished removing
    // the object and its offers.
    Platform::FrameLoop::RunFrame(0.125);
    EXPECT_EQ(_controller->OnHighestLevelChanged.SubscriberCount(), controllerBefore);
    EXPECT_EQ(wheel->OnHighestLevelChanged.SubscriberCount(), wheelBefore);
    EXPECT_EQ(gold->OnPurchaseFailedWithInsufficientFunds.SubscriberCount(), goldBefore);
    // The events reach nothing destroyed.
    _controller->OnHighestLevelChanged.Raise(MathOperationType::Addition, 9);
    wheel->OnHighestLevelChanged.Raise(7);
    gold->OnPurchaseFailedWithInsufficientFunds.Raise();
}

} // namespace
