#pragma once
// IAPCurrencyManager: owner of the gold wallet (the premium currency). Every gold change with
// a non-empty source is reported to analytics at once as a "gold_ore" transaction (purchases
// as negative amounts); gold packs are bought through the purchase service ("offerwall") once
// it is ready; the next-map gold reward is read from the configuration.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/camera/GameCamera.h"
#include "core/wallet/IAPCurrencyMarketing.h"
#include "core/wallet/IAPCurrencyRewardDataManager.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/events/Event.h"

class IAPCurrencyManager {
public:
    static constexpr int32_t IconIndex = 2;
    static constexpr std::string_view TransactionType = "gold_ore";
    static constexpr std::string_view PurchasePlacement = "offerwall";
    static constexpr std::string_view PurchaseSource = "IAP_Item_Buy";

    // Creates the gold wallet with the given camera, the reward record, and listens to the
    // purchase service's start-up. marketing may be nullptr (no reports, no purchases); it
    // must outlive this manager.
    IAPCurrencyManager(GameCamera gameCamera, IAPCurrencyMarketing* marketing);
    ~IAPCurrencyManager();
    IAPCurrencyManager(const IAPCurrencyManager&) = delete;
    IAPCurrencyManager& operator=(const IAPCurrencyManager&) = delete;

    PlayerWallet& PlayerIAPCurrencyWallet() { return *_wallet; }
    bool IsInitialized() const { return _isInitialized; }
    // Empty until the purchase service is ready; nothing fills it.
    std::vector<const IAPCurrencyMarketing::ConsumableIAPProduct*>& IAPCurrencyStoreProducts() {
        return _storeProducts;
    }

    // Buys the product when initialised; on success its count is added with "IAP_Item_Buy".
    void ProcessBuyIAPCurrencyRequest(const IAPCurrencyMarketing::ConsumableIAPProduct& storeProduct);
    bool IsRewardGivenForLevel() const;
    // NextMapIAPCurrencyRewards continued at LinearLevelIndex.
    int32_t GetRewardAmountForLevel() const;

    Platform::Event<> OnInitialized;

private:
    void PlayerIAPCurrencyWallet_OnCurrencyChanged(int32_t total, int32_t added, const std::string& source);
    void InAppPurchase_OnInitializeStatusChanged(KaltroGames::Marketing::ProcessStatus status);

    std::unique_ptr<PlayerWallet> _wallet;
    IAPCurrencyMarketing* _marketing;
    IAPCurrencyRewardDataManager _iapCurrencyRewardDataManager;
    std::vector<const IAPCurrencyMarketing::ConsumableIAPProduct*> _storeProducts;
    bool _isInitialized = false;
    // Guards purchase completions that arrive after this manager is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
