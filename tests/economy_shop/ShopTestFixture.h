/*
 * Lets a test buy through the real purchase manager and see what reaches the wallets, the merge
 * board and the wheel board. SetUp prepares the platform services, the configuration and the
 * products but builds no scene. A test may add bundles first and then calls Start, which builds
 * the scene and hands the product lists to the marketing facade. Buy sends a request and makes the
 * scripted store answer it. Subscriptions made along the way gather wallet changes, errors and
 * applied products in lists, while the board contents are read on demand.
 */
#pragma once
// Shared start of the catalogue and shop tests: a clean scene on the simulated clock, a
// published configuration, the real gameplay controller behind neutral neighbours that hand
// over a merge board of six cells and a gold wallet, a game manager with its money wallet,
// the wheel stage as the game builds it, and the marketing facade on a scripted store with
// the game's products: no ads, three gold packs and six bundles made like the shipped ones
// (1-2 gold, money and a bumper; 3 gold and a bumper; 4 gold and a Multiplication bumper;
// 5 gold and a wheel; 6 gold, a Multiplication bumper and a wheel).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/Level.h"
#include "core/maps/LevelManager.h"
#include "core/wallet/PlayerWallet.h"
#include "economy/shop/GameIAPManager.h"
#include "marketing/InAppPurchase/IAPBundle.h"
#include "marketing/InAppPurchase/InAppPurchaseManager.h"
#include "marketing/InAppPurchase/NonConsumableIAPProduct.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/routine/Routines.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "playfield/board/BoardSlotManager.h"
#include "playfield/board/DraggableNumber.h"
#include "stages/wheel/WheelBoardSlotManager.h"
#include "stages/wheel/WheelItem.h"
#include "stages/wheel/WheelStageBuilder.h"
#include "stages/wheel/WheelSystemManager.h"
#include "tests/marketing/MarketingTestSupport.h"
#include "tests/marketing_iap/ScriptedStore.h"
#include "tests/playfield_board/BoardTestFixture.h"
#include "tests/support/NeutralGameplayServices.h"
#include "tests/support/UiTestSetup.h"

namespace ShopTesting {

using Kaltro::Tallix::WheelSystem::WheelBoardSlotManager;
using Kaltro::Tallix::WheelSystem::WheelSystemManager;
using KaltroGames::Marketing::MarketingManager;
using KaltroGames::Marketing::InAppPurchase::IAPBundle;
using KaltroGames::Marketing::InAppPurchase::IAPProduct;
using KaltroGames::Marketing::InAppPurchase::IAPProductPtr;
using KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager;
using KaltroGames::Marketing::InAppPurchase::NonConsumableIAPProduct;

constexpr MathOperationType Add = MathOperationType::Addition;
constexpr MathOperationType Mul = MathOperationType::Multiplication;

// The neighbours: neutral, with the board and the gold wallet handed over.
class ShopServices : public NeutralGameplayServices {
public:
    // Both pointers are borrowed and stay null until Start fills them in, so a controller asking
    // earlier gets null.
    BoardSlotManagerBase* Board = nullptr;
    PlayerWallet* Gold = nullptr;
    BoardSlotManagerBase* MainBoardSlotManager() override { return Board; }
    PlayerWallet* GoldCurrencyWallet() override { return Gold; }
};

// One change of a wallet.
struct WalletChange {
    // The amount of the change, not the balance after it; the event's first argument is dropped.
    int Added = 0;
    std::string Source;
};

class ShopTest : public MarketingTest {
protected:
    // The base class goes first because the rest builds on it. Routines, physics and tweens are
    // each reset before being installed, so nothing left by an earlier test runs in this one.
    void SetUp() override {
        MarketingTest::SetUp();
        UiTestSetup::Begin();
        Platform::Application::SetDisplayName(ScriptedStore::AppName);
        Platform::Routines::ResetForTests();
        Platform::Routines::Install();
        Platform::Physics::ResetForTests();
        Platform::Physics::Install();
        Platform::Tweens::ResetForTests();
        Platform::Tweens::Install();
        TagsAndLayers::DefineGameLayers();
        GameIAPManager::RegisterProductTypes();
        // The lists are filled before Initialize publishes the configuration, so no reader meets
        // it half set.
        configs.WheelSystemWheelLevelValues = {1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f};
        configs.AddOperationNumbersList = {1.f, 2.f, 4.f, 8.f};
        configs.MultiplyOperationNumbersList = {1.5f, 2.f};
        configs.WheelSystemEnabled = true;
        configs.Initialize();
        BoardTesting::FakeBoardServices* boardServices = &_boardServices;
        // Both globals point at members of this fixture, so TearDown has to clear them before the
        // fixture is destroyed.
        BoardServices::Instance = boardServices;
        SlotServices::Instance = &_slotServices;
        // The sink captures this fixture and must be removed in TearDown. Searching backwards from
        // position 0 is a "starts with" test: a message that begins with the prefix is stored
        // without it, so a test compares only the rest. The two checks are independent, and an
        // error with the prefix would land in both lists.
        _logSink = Platform::Log::AddSink([this](Platform::LogLevel level, const std::string& message) {
            if (level == Platform::LogLevel::Error) errors.push_back(message);
            if (message.rfind(GameIAPManager::AppliedLogPrefix, 0) == 0)
                applied.push_back(message.substr(GameIAPManager::AppliedLogPrefix.size()));
        });
        MakeProducts();
    }

    // The order matters. The sink goes first, so messages from the clean-up are not recorded. The
    // scene is cleared while the facade, the services and the configuration still exist, because
    // components may need them to unsubscribe. The base class comes last, mirroring SetUp. Without
    // a call to Start the facade is null and resetting it does nothing.
    void TearDown() override {
        Platform::Log::RemoveSink(_logSink);
        Platform::Scene::Clear(true);
        _facade.reset();
        BoardServices::Instance = nullptr;
        SlotServices::Instance = nullptr;
        GameConfigs::Instance = nullptr;
        Platform::Routines::ResetForTests();
        Platform::Tweens::ResetForTests();
        Platform::Physics::ResetForTests();
        UiTestSetup::End();
        MarketingTest::TearDown();
    }

    // The title is the ID itself, so a text seen in a test names its product directly.
    template <class T>
    static std::shared_ptr<T> Make(const std::string& id) {
        auto product = std::make_shared<T>();
        product->SetProductID(id);
        product->SetTitle(id);
        return product;
    }

    void MakeProducts() {
        noAds = Make<NonConsumableIAPProduct>("no_ads");
        for (int i = 1; i <= 3; ++i)
            goldPacks.push_back(Make<GoldIAPProduct>("gold_pack_" + std::to_string(i)));
        // id n: which sub-products bundle n holds.
        const std::vector<std::string> contents = {"gmb", "gmb", "gb", "gb", "gw", "gbw"};
        // n only picks the contents; AddBundle works out the ID itself. For n = 3 it gets "gb" and
        // makes bundle_3 with bundle_3_gold and bundle_3_bumper.
        for (int n = 1; n <= static_cast<int>(contents.size()); ++n)
            AddBundle(contents[static_cast<size_t>(n - 1)]);
    }
    // A bundle holding g(old), m(oney), b(umper), w(heel) sub-products in that order.
    std::shared_ptr<IAPBundle> AddBundle(const std::string& contents) {
        // The number follows from the bundles made so far, so the first one a test adds after the
        // standard six is bundle_7. Add it before Start, which copies the list into the marketing
        // settings once.
        const std::string id = "bundle_" + std::to_string(bundles.size() + 1);
        auto bundle = Make<IAPBundle>(id);
        std::vector<IAPProductPtr> subs;
        // A letter outside the four adds nothing. A repeated letter would make two sub-products
        // with the same ID, so use each at most once.
        for (char kind : contents) {
            if (kind == 'g') subs.push_back(Make<GoldIAPProduct>(id + "_gold"));
            if (kind == 'm') subs.push_back(Make<MoneyIAPProduct>(id + "_money"));
            if (kind == 'b') subs.push_back(Make<BumperIAPProduct>(id + "_bumper"));
            if (kind == 'w') subs.push_back(Make<WheelIAPProduct>(id + "_wheel"));
        }
        // The same objects are kept in one flat list as well, because Start registers the
        // sub-products apart from their bundles.
        for (const auto& sub : subs)
            subProducts.push_back(sub);
        bundle->SetSubProducts(subs);
        bundles.push_back(bundle);
        return bundle;
    }
    // Finds the first sub-product of the given type in a bundle, or null when it holds none:
    // Sub<WheelIAPProduct>(1) is null because bundle 1 is "gmb". The ID counts from 1 and is not
    // range-checked, so it must name an existing bundle.
    template <class T>
    T* Sub(int bundleID) {
        for (const auto& sub : bundles[static_cast<size_t>(bundleID - 1)]->OwnSubProducts())
            if (auto* kind = dynamic_cast<T*>(sub.get())) return kind;
        return nullptr;
    }

    // The scene, the facade and (unless asked otherwise) the catalogue's Initialize.
    void Start(bool withMap = true, bool initialize = true, std::unique_ptr<ScriptedStore> store = nullptr) {
        Platform::Canvas* canvas = UiTestSetup::MakeCanvas();
        // Two rows of three give the six cells that BoardLayout lists.
        BoardSlotManager::Look look;
        look.Rows = 2;
        look.Columns = 3;
        board = BoardSlotManager::Create(Platform::RectTransform::Of(canvas->Object()), look);
        board->Initialize(nullptr);
        board->UnloadLevel(); // no starting pieces
        // The fixture owns this wallet and the services only borrow it. It is released with the
        // fixture's members, after TearDown has cleared the scene.
        _gold = std::make_unique<PlayerWallet>("ShopTestGold", 0, 2, false);
        _gold->OnCurrencyChanged.Subscribe([this](int32_t, int32_t added, const std::string& source, auto, auto) {
            goldChanges.push_back({added, source});
        });
        // Both are set before the controller receives the services, so it cannot find them half
        // filled.
        services.Board = board;
        services.Gold = _gold.get();

        Platform::SceneObject* gameplay = Platform::SceneObject::Create("Gameplay");
        levels = gameplay->AddComponent<LevelManager>();
        controller = gameplay->AddComponent<GameplayController>();
        controller->levelManager = levels;
        controller->services = &services;
        // Without a map the current level stays unset, which lets a test buy while no level is
        // loaded.
        if (withMap) levels->CurrentLevelInstanceAsLevel = Platform::SceneObject::Create("Map")->AddComponent<Level>();
        manager = Platform::SceneObject::Create("GameManager")->AddComponent<GameManager>();
        manager->gameplayController = controller;
        manager->gameConfigs = &configs;
        manager->disableRemoteConfig = true;
        // Unlike the gold wallet this one belongs to the game manager and goes with the scene. Its
        // changes are recorded in a list of their own, so a test can tell the two currencies
        // apart.
        manager->PlayerWallet = std::unique_ptr<PlayerWallet>(new PlayerWallet("ShopTestMoney", 0, 0, false));
        manager->PlayerWallet->OnCurrencyChanged.Subscribe(
            [this](int32_t, int32_t added, const std::string& source, auto, auto) {
                moneyChanges.push_back({added, source});
            });

        wheels = Kaltro::Tallix::WheelSystem::WheelStageBuilder::Build();
        wheels->Initialize();
        wheelBoard = wheels->wheelBoardSlotManager.Get();

        KaltroGames::Marketing::MarketingConfigs marketing;
        // Both paths lie in the test's temporary folder, and the remote values file is only named
        // here, not created.
        marketing.RemoteConfigFilePath = (TempFolder() / "no-remote-values.json").string();
        marketing.AnalyticsRecordFilePath = (TempFolder() / "analytics.jsonl").string();
        marketing.NoAdsProduct = noAds;
        // Single products, bundles and sub-products go into three separate lists. The sub-products
        // must not be mixed in with the products offered on their own.
        marketing.IAPProducts = {noAds};
        for (const auto& pack : goldPacks)
            marketing.IAPProducts.push_back(pack);
        for (const auto& bundle : bundles)
            marketing.IAPBundles.push_back(bundle);
        marketing.IAPSubProducts = subProducts;
        // The facade is built from the inherited member and not from the local, so the settings
        // live on after Start returns.
        _configs = marketing;
        _facade = std::make_unique<MarketingManager>(_configs);
        if (!store) store = std::make_unique<ScriptedStore>();
        // The parameter hides the member of the same name, hence this->. The raw pointer is taken
        // before the move, since the local is null afterwards. The store is put in place before
        // Initialize, so the purchase manager starts up against the scripted one.
        this->store = store.get();
        MarketingManager::InAppPurchase()->SetPlatformForTests(std::move(store));
        MarketingManager::Initialize();

        // Comes last because it relies on the wheels, the controller and the facade. With
        // initialize set to false a test can inspect the catalogue first or call Initialize
        // itself.
        catalogue = gameplay->AddComponent<GameIAPManager>();
        catalogue->wheelSystemManager = wheels;
        if (initialize) catalogue->Initialize(controller);
    }

    // Dereferences the facade's manager, so call it only after Start.
    static InAppPurchaseManager& Purchases() { return *MarketingManager::InAppPurchase(); }
    // One frame is a sixtieth of a second, so Frames(60) advances the clock by about one second.
    static void Frames(int count = 1) {
        for (int i = 0; i < count; ++i)
            Platform::FrameLoop::RunFrame(1.0 / 60.0);
    }
    // Asks for the product and lets the store answer it.
    void Buy(IAPProduct& product, bool success = true) {
        // Empty means that the callback has not run, which a plain bool could not tell from a
        // reported failure.
        std::optional<bool> completed;
        Purchases().PurchaseProduct(&product, "shop", [&completed](bool ok) { completed = ok; });
        // The store can only answer a request that is waiting. A failed ASSERT leaves Buy but not
        // the calling test.
        ASSERT_TRUE(Purchases().IsPurchaseWaiting()) << product.ProductID();
        store->PurchaseResult(product.ProductID(), success, success ? "" : "declined");
        // No frame runs in between, so the callback has to arrive within PurchaseResult itself.
        ASSERT_TRUE(completed.has_value());
        EXPECT_EQ(*completed, success);
    }
    // "+2" for an Addition piece of level 2, "*1" Multiplication, "-" an empty cell.
    std::string BoardLayout() const {
        // Cells are listed in index order with a space between them. A level 2 Addition piece in
        // the first cell and a level 1 Multiplication piece in the fourth read "+2 - - *1 - -".
        // Any other operation shows as "?" before its level.
        std::string out;
        for (int i = 0; i < board->CellCount(); ++i) {
            if (i > 0) out += ' ';
            const DraggableNumber* p = board->GetBoardSlotControllerAtIndex(i)->ActiveDraggableObject.Get();
            out += p == nullptr ? "-"
                                : (p->Operation == Add   ? "+"
                                   : p->Operation == Mul ? "*"
                                                         : "?") +
                                      std::to_string(p->Level);
        }
        return out;
    }
    // Missing slots and slots without a wheel are skipped, so the result holds the levels in slot
    // order but not their positions, unlike BoardLayout.
    std::vector<int> WheelBoardLevels() const {
        std::vector<int> levels;
        for (const auto& slot : wheelBoard->boardSlotControllers)
            if (slot)
                if (const auto* wheel = slot->ActiveWheelItem.Get()) levels.push_back(wheel->Level);
        return levels;
    }

    GameConfigs configs;
    ShopServices services;
    std::shared_ptr<NonConsumableIAPProduct> noAds;
    std::vector<std::shared_ptr<GoldIAPProduct>> goldPacks;
    std::vector<std::shared_ptr<IAPBundle>> bundles;
    std::vector<IAPProductPtr> subProducts;
    // Borrowed: the purchase manager owns the store once Start has handed it over, so this must
    // not be used after the facade is gone.
    ScriptedStore* store = nullptr;
    // This pointer and the component pointers below are null before Start. The scene owns their
    // objects, so they are invalid once it is cleared.
    BoardSlotManager* board = nullptr;
    LevelManager* levels = nullptr;
    GameplayController* controller = nullptr;
    GameManager* manager = nullptr;
    WheelSystemManager* wheels = nullptr;
    WheelBoardSlotManager* wheelBoard = nullptr;
    GameIAPManager* catalogue = nullptr;
    std::vector<WalletChange> goldChanges;
    std::vector<WalletChange> moneyChanges;
    std::vector<std::string> errors;
    std::vector<std::string> applied;

private:
    BoardTesting::FakeBoardServices _boardServices;
    BoardTesting::QuietSlotServices _slotServices;
    std::unique_ptr<PlayerWallet> _gold;
    int _logSink = -1;
};

} // namespace ShopTesting
