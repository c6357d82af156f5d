#pragma once
// The local store tests' start: the marketing test state with a 1080 x 1920 screen and the
// pointer's event system, a catalogue of a gold pack (consumable, $4.99, 500) and the no-ads
// product (non-consumable, $2.99) made fresh for every start, the facade on the real
// platforms (the scan picks the purchase simulator) with its settings, record and analytics
// files in the test's folder, and helpers to tap the sheet and read what happened.
#include "marketing/InAppPurchase/ConsumableIAPProduct.h"
#include "marketing/InAppPurchase/InAppPurchaseManager.h"
#include "marketing/InAppPurchase/NonConsumableIAPProduct.h"
#include "marketing/adapters/LocalStoreInAppPurchasePlatform.h"
#include "tests/marketing_adapters/MarketingScreenTest.h"

#include <memory>
#include <string>
#include <vector>

class LocalStoreTest : public MarketingScreenTest {
protected:
    using IAPProduct = KaltroGames::Marketing::InAppPurchase::IAPProduct;
    using Choice = KaltroGames::Marketing::InAppPurchase::LocalStorePurchaseSheet::Choice;

    struct Finished {
        std::string ProductID;
        bool IsFromRestore = false;
        bool Success = false;
        std::string Error;
    };

    void SetUp() override;
    void TearDown() override;

    // Writes the simulator's settings file (a JSON object); before Start.
    void WriteSettings(const std::string& json);
    // A new run: fresh products and configuration, the facade started. The settings store
    // and the record file stay as they are (a restart keeps both).
    void Start(bool useDummyPlatforms = false);
    // The game quits: the facade goes, the sheet with the scene.
    void Stop();

    static KaltroGames::Marketing::InAppPurchase::InAppPurchaseManager* Purchases();
    KaltroGames::Marketing::InAppPurchase::LocalStoreInAppPurchasePlatform* Store() const;

    // Asks for a purchase; the completion's answer lands in *answer (unset until it runs).
    void Buy(IAPProduct& product, int* answer);
    // A pointer tap (down one frame, up the next) on the sheet's button; false when the
    // button is not on screen.
    bool Tap(Choice choice);
    void Frame() { RunFrames(1); }

    std::vector<std::string> AnalyticsLines() const;
    bool HasAnalyticsLine(std::initializer_list<const char*> parts) const;

    std::shared_ptr<KaltroGames::Marketing::InAppPurchase::ConsumableIAPProduct> _gold;
    std::shared_ptr<KaltroGames::Marketing::InAppPurchase::NonConsumableIAPProduct> _noAds;
    std::vector<Finished> _finished;
    std::string _settingsPath;
    std::string _recordPath;
    std::string _analyticsPath;

private:
    std::unique_ptr<MarketingConfigs> _asset;
};
