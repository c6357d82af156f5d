/*
 * Runs the game's purchase side as a series of starts and stops inside one test, collecting how
 * each purchase ended. SetUp fixes the file paths, and WriteSettings has to come before the Start
 * that should read it. Start ends any earlier run, builds new products and configuration, and
 * subscribes to the manager, whose events fill _finished. Stop drops only objects in memory, so
 * files carry over to the next Start.
 */
#include "tests/marketing_store/LocalStoreTestFixture.h"

#include "platform/scene/Scene.h"

#include <fstream>

using namespace KaltroGames::Marketing;
using namespace KaltroGames::Marketing::InAppPurchase;

void LocalStoreTest::SetUp() {
    MarketingScreenTest::SetUp();
    const auto folder = TempFolder();
    _settingsPath = (folder / "local_store.json").string();
    _recordPath = (folder / "store.purchases.json").string();
    _analyticsPath = (folder / "analytics.jsonl").string();
}

void LocalStoreTest::TearDown() {
    // The facade and the scene are cleared before the base class takes its own state down.
    Stop();
    MarketingScreenTest::TearDown();
}

// Replaces the whole file; the temporary stream closes at the end of the statement, so Start can
// read it.
void LocalStoreTest::WriteSettings(const std::string& json) { std::ofstream(_settingsPath) << json; }

void LocalStoreTest::Start(bool useDummyPlatforms) {
    // The old facade was started on the current _asset, so it has to go before that object is
    // replaced below.
    Stop();
    _gold = std::make_shared<ConsumableIAPProduct>();
    _gold->SetProductID("gold_pack_2");
    _gold->SetTitle("Gold Pack");
    _gold->SetDescription("A chest of gold");
    _gold->SetOriginalUSDPrice(4.99f);
    _gold->SetCount(500);
    _noAds = std::make_shared<NonConsumableIAPProduct>();
    _noAds->SetProductID("no_ads");
    _noAds->SetTitle("No Ads");
    _noAds->SetDescription("Plays without advertisements");
    _noAds->SetOriginalUSDPrice(2.99f);

    _asset = std::make_unique<MarketingConfigs>(OpenConfigs());
    _asset->UseDummyPlatforms = useDummyPlatforms;
    _asset->RemoteConfigFilePath = (TempFolder() / "remote_config.json").string();
    _asset->AnalyticsRecordFilePath = _analyticsPath;
    _asset->LocalStoreSettingsFilePath = _settingsPath;
    _asset->LocalStoreRecordFilePath = _recordPath;
    _asset->NoAdsProduct = _noAds;
    _asset->IAPProducts = {_gold};
    _facade = StartFacade(*_asset);
    // Subscribing happens after the facade has started, so an event raised during the start itself
    // would not be recorded.
    if (auto* purchases = Purchases()) {
        purchases->OnPurchaseFinished.Subscribe(
            this, [this](IAPProduct* product, bool isFromRestore, bool success, std::string error) {
                // An event without a product is kept, with an empty ID.
                _finished.push_back({product != nullptr ? product->OwnProductID() : std::string(), isFromRestore,
                                     success, std::move(error)});
            });
    }
}

void LocalStoreTest::Stop() {
    _facade.reset();
    // A new process: no published configuration, the sheet's objects gone with the scene.
    MarketingConfigs::Instance = nullptr;
    Platform::Scene::Clear(true);
    // Comes last, so events raised while the facade shuts down are dropped too.
    _finished.clear();
}

InAppPurchaseManager* LocalStoreTest::Purchases() { return MarketingManager::InAppPurchase(); }

LocalStoreInAppPurchasePlatform* LocalStoreTest::Store() const {
    auto* purchases = Purchases();
    // The cast gives null when another platform, such as the Dummy store, is running.
    return purchases != nullptr ? dynamic_cast<LocalStoreInAppPurchasePlatform*>(purchases->InAppPurchasePlatform())
                                : nullptr;
}

void LocalStoreTest::Buy(IAPProduct& product, int* answer) {
    *answer = -1;
    // The pointer is kept until the completion runs, so the caller's int must live that long.
    Purchases()->PurchaseProduct(&product, "shop", [answer](bool success) { *answer = success ? 1 : 0; });
}

bool LocalStoreTest::Tap(Choice choice) {
    LocalStoreInAppPurchasePlatform* store = Store();
    Platform::Vector2 point;
    if (store == nullptr || !store->Sheet().ButtonScreenPoint(choice, point)) return false;
    TapAt(point);
    return true;
}

std::vector<std::string> LocalStoreTest::AnalyticsLines() const {
    std::vector<std::string> lines;
    std::ifstream file(_analyticsPath);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

bool LocalStoreTest::HasAnalyticsLine(std::initializer_list<const char*> parts) const {
    for (const std::string& line : AnalyticsLines()) {
        bool all = true;
        // Parts may stand in any order, but all of them must be in the same line.
        for (const char* part : parts) all = all && line.find(part) != std::string::npos;
        if (all) return true;
    }
    return false;
}
