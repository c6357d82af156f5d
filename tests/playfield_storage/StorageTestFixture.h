#pragma once
// Shared set-up for the storage tests: the merge-board test scene (screen, store, configuration,
// board services) with a recording purchase service in place of the quiet one, money and gold
// wallets, and helpers that build the storage's cells over the screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/kit/UiTheme.h"
#include "playfield/storage/StorageSlotController.h"
#include "playfield/storage/StorageSlotDataManager.h"
#include "playfield/storage/StorageSlotManager.h"
#include "platform/store/SettingsStore.h"
#include "tests/playfield_board/BoardTestFixture.h"

namespace StorageTesting {

using BoardTesting::Add;
using BoardTesting::Mul;

// Purchases as the game makes them, recorded; advertisements wait for the test to finish them.
class RecordingSlotServices : public SlotServices {
public:
    std::vector<std::function<void(bool)>> PendingAds;
    std::vector<std::string> Taps;
    int ShopRequests = 0;
    bool AdsReady = true;
    float SoftMultiplier = 1.f;
    float GoldMultiplier = 1.f;
    PlayerWallet* Money = nullptr;
    PlayerWallet* Gold = nullptr;

    void ShowRewarded(std::string_view, std::function<void(bool)> completion) override {
        PendingAds.push_back(std::move(completion));
    }
    bool IsRewardedAdsReady() override { return AdsReady; }
    void RequestShopClick() override { ++ShopRequests; }
    void ButtonTapped(std::string_view origin) override { Taps.emplace_back(origin); }
    bool IsPointerOverUIObject() override { return false; }
    void PlaySound(std::string_view) override {}
    void DoHaptic(Platform::HapticPreset) override {}
    float SoftCurrencyMultiplierForLevel() override { return SoftMultiplier; }
    float GoldCurrencyMultiplierForLevel() override { return GoldMultiplier; }
    PlayerWallet* MoneyWallet() override { return Money; }
    PlayerWallet* GoldWallet() override { return Gold; }
};

class StorageTest : public BoardTesting::BoardTest {
public:
    void SetUp() override {
        BoardTest::SetUp();
        _gold = std::make_unique<PlayerWallet>("IAPCurrencyAmount", 0, 1, false);
        _purchases.Money = _money.get();
        _purchases.Gold = _gold.get();
        SlotServices::Instance = &_purchases;
    }

    // The storage's cells over a 1000 x 400 area of the screen, initialised (not loaded).
    StorageSlotManager& MakeStorage() {
        Platform::RectTransform& area = UiTheme::MakeRect(*_screen, "StorageArea");
        UiTheme::AnchorCenter(area, {1000.f, 400.f});
        _storage = area.Object().AddComponent<StorageSlotManager>();
        _storage->Initialize();
        return *_storage;
    }
    StorageSlotManager& MakeLoadedStorage() {
        MakeStorage();
        _storage->LevelLoaded();
        return *_storage;
    }
    StorageSlotController& StorageCell(int i) { return *_storage->CellAt(i); }
    static std::string StoredText() {
        return Platform::SettingsStore::GetString(StorageSlotDataManager::StoredNumbersKey, "<absent>");
    }
    static std::string AcquiredText() {
        return Platform::SettingsStore::GetString(StorageSlotDataManager::AcquiredSlotsKey, "<absent>");
    }
    static void SetStoredText(const std::string& text) {
        Platform::SettingsStore::SetString(StorageSlotDataManager::StoredNumbersKey, text);
    }
    static void SetAcquiredText(const std::string& text) {
        Platform::SettingsStore::SetString(StorageSlotDataManager::AcquiredSlotsKey, text);
    }
    // "A" acquired, "$" money, "G" gold, "R" advertisement, "-" none, one letter per cell.
    std::string States() {
        std::string out;
        for (int i = 0; i < _storage->CellCount(); ++i) {
            const StorageSlotController& c = StorageCell(i);
            switch (c.GetSlotState()) {
            case SlotState::Acquired: out += 'A'; break;
            case SlotState::Buyable: out += c.IsBuyableWithRewarded ? 'R' : c.IsBuyableWithGold ? 'G' : '$'; break;
            default: out += '-'; break;
            }
        }
        return out;
    }

    RecordingSlotServices _purchases;
    std::unique_ptr<PlayerWallet> _gold;
    StorageSlotManager* _storage = nullptr;
};

} // namespace StorageTesting
