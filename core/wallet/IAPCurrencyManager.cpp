/*
 * Owns the gold wallet's link to marketing: wallet changes are reported as transactions, and
 * successful purchases are credited to the wallet. Purchase requests are ignored until the
 * purchase service reports Done, either by its status event or by the check in the constructor.
 * Without a marketing object the wallet still works, but nothing is reported or bought.
 */
#include "core/wallet/IAPCurrencyManager.h"

#include <span>
#include <utility>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/utilities/GenericUtilities.h"
#include "core/wallet/CurrencyWallets.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

using KaltroGames::Marketing::ProcessStatus;

IAPCurrencyManager::IAPCurrencyManager(GameCamera gameCamera, IAPCurrencyMarketing* marketing)
    : _wallet(CurrencyWallets::CreateGoldWallet(std::move(gameCamera))), _marketing(marketing) {
    _wallet->OnCurrencyChanged.Subscribe(
        this,
        [this](int32_t total, int32_t added, const std::string& source, std::optional<Platform::Vector2>,
               std::optional<Platform::Vector2>) { PlayerIAPCurrencyWallet_OnCurrencyChanged(total, added, source); });
    // The wallet is subscribed before this exit, so its handler also runs without marketing and
    // has to test the pointer itself.
    if (_marketing == nullptr) return;
    if (auto* statusChanged = _marketing->PurchaseStatusChanged()) {
        statusChanged->Subscribe(
            this, [this](ProcessStatus status, std::string) { InAppPurchase_OnInitializeStatusChanged(status); });
    }
    // The purchase service may have finished starting before the gold wallet was made.
    if (_marketing->IsPurchaseServiceReady()) InAppPurchase_OnInitializeStatusChanged(ProcessStatus::Done);
}

IAPCurrencyManager::~IAPCurrencyManager() {
    *_alive = false;
    // The marketing object is not owned here, so its event must drop the handler that captured
    // this manager.
    if (_marketing != nullptr) {
        if (auto* statusChanged = _marketing->PurchaseStatusChanged()) statusChanged->Unsubscribe(this);
    }
}

void IAPCurrencyManager::PlayerIAPCurrencyWallet_OnCurrencyChanged(int32_t total, int32_t added,
                                                                   const std::string& source) {
    // A change without a source name is not reported as a transaction.
    if (source.empty() || _marketing == nullptr) return;
    _marketing->Transaction(TransactionType, added, total, source);
}

void IAPCurrencyManager::InAppPurchase_OnInitializeStatusChanged(ProcessStatus status) {
    // Readiness can arrive both from the event and from the constructor's check; the flag lets
    // only the first one raise OnInitialized.
    if (status != ProcessStatus::Done || _isInitialized) return;
    _storeProducts.clear();
    // Set before the event is raised, so that a listener can request a purchase straight away.
    _isInitialized = true;
    OnInitialized.Raise();
}

void IAPCurrencyManager::ProcessBuyIAPCurrencyRequest(const IAPCurrencyMarketing::ConsumableIAPProduct& storeProduct) {
    if (!_isInitialized || _marketing == nullptr) return;
    // The completion may run after this manager is destroyed, so it carries a weak reference to
    // the alive flag beside the raw this pointer.
    std::weak_ptr<bool> alive = _alive;
    // The count is taken now so that the completion never reaches back into the product.
    const int32_t count = _marketing->ProductCount(storeProduct);
    _marketing->PurchaseProduct(storeProduct, PurchasePlacement, [this, alive, count](bool success) {
        const auto lock = alive.lock();
        // The alive test must come before any use of a member. A failed purchase ends here too and
        // adds nothing.
        if (!lock || !*lock || !success) return;
        _wallet->AddCurrency(count, PurchaseSource);
    });
}

bool IAPCurrencyManager::IsRewardGivenForLevel() const {
    return _iapCurrencyRewardDataManager.IsCurrentLevelIAPRewardClaimed();
}

int32_t IAPCurrencyManager::GetRewardAmountForLevel() const {
    const GameConfigs* configs = GameConfigs::Instance;
    if (configs == nullptr) {
        Platform::Log::Error("IAPCurrencyManager: no GameConfigs published; the next-map gold reward is 0.");
        return 0;
    }
    const int index = Platform::SettingsStore::GetInt(PlayerPrefKeys::LinearLevelIndex, 0);
    // An index past the table continues its last step: with rewards 5, 10, 15, index 3 gives 20
    // and index 4 gives 25. With no stored level the index is 0, the first entry.
    return GenericUtilities::GetContinousData(std::span<const int>(configs->NextMapIAPCurrencyRewards), index);
}
