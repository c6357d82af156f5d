/*
 * Runs in-app purchases from start-up to the store's answer. Initialization indexes the configured
 * products, obtains one store adapter and listens to its two events. Once the adapter reports
 * Done, each product is given its store data and the manager itself becomes Done, which purchases
 * require. A purchase then records the identifier it sends, and the adapter's result comes back
 * through an event to be matched against that record. Ownership, the caller's completion and the
 * public event all follow from that one result handler.
 */
#include "marketing/InAppPurchase/InAppPurchaseManager.h"

#include "marketing/MarketingConfigs.h"
#include "marketing/Utilities/SDKLog.h"
#include "platform/registry/TypeRegistry.h"

namespace KaltroGames::Marketing::InAppPurchase {

using Utilities::SDKLog;

namespace {
// The test store, registered by the library's adapters.
constexpr std::string_view TestStorePlatformName = "DummyInAppPurchasePlatform";
} // namespace

InAppPurchaseManager::InAppPurchaseManager() = default;

// The adapter's events hold this object as a subscriber, so they are detached here, while
// _platform still exists; members are destroyed only after this body.
InAppPurchaseManager::~InAppPurchaseManager() {
    if (_platform != nullptr) {
        _platform->OnInitializeStatusChanged.Unsubscribe(this);
        _platform->OnPurchaseResult.Unsubscribe(this);
    }
    OnPurchaseFinished.Clear();
    OnPurchaseStarted.Clear();
}

// Takes ownership, but only while _platform is empty. OnInitialize fills it, so a later call is
// refused and the adapter passed in is destroyed with the parameter.
void InAppPurchaseManager::SetPlatformForTests(std::unique_ptr<InAppPurchasePlatformBase> platform) {
    if (_platform != nullptr) {
        SDKLog::Error("InAppPurchaseManager already has a store platform; the test platform is not used.");
        return;
    }
    _platform = std::move(platform);
}

void InAppPurchaseManager::OnInitialize() {
    SDKLog::Info("InAppPurchaseManager initialize started.");
    // Dereferenced unchecked: ManagerBase::Initialize stores the configuration before it calls
    // OnInitialize.
    const MarketingConfigs &configs = *Configs();

    _productIDTable.clear();
    for (const IAPProductPtr &product : configs.AllIAPProducts) {
        if (product == nullptr || product->OwnProductID().empty()) continue;
        // Keyed by the product's own identifier: an active fallback never renames its bundle.
        const auto [it, added] = _productIDTable.emplace(product->OwnProductID(), product);
        // emplace keeps the earlier entry. The pointer comparison lets one object listed twice
        // pass silently and reports only two different objects under one identifier.
        if (!added && it->second != product)
            SDKLog::Error("InAppPurchaseManager: product id " + product->OwnProductID() +
                          " is given twice; the first product keeps it.");
    }

    // A platform present here came from SetPlatformForTests or from an earlier run. The
    // IsSubscribed test below separates them, because only a run that reached the Subscribe calls
    // leaves this manager subscribed.
    const bool ownPlatform = _platform != nullptr;
    if (!ownPlatform) {
        if (!configs.ShouldUseDummyPlatforms()) {
            if (auto name = MarketingConfigs::GetSingleMarketingPlatformTypeFor<InAppPurchasePlatformBase>())
                _platform = Platform::TypeRegistry::Create<InAppPurchasePlatformBase>(*name);
        }
        if (_platform == nullptr)
            _platform = Platform::TypeRegistry::Create<InAppPurchasePlatformBase>(TestStorePlatformName);
    } else if (_platform->OnInitializeStatusChanged.IsSubscribed(this)) {
        SDKLog::Error("InAppPurchaseManager initialized twice; keeping its platform.");
        return;
    }
    if (_platform == nullptr) {
        SDKLog::Error("InAppPurchaseManager: no store platform could be created.");
        InitializeCompleted(false, "No store platform");
        return;
    }
    // Both subscriptions come before Initialize, so an adapter that reports its status during that
    // call is still heard.
    _platform->OnInitializeStatusChanged.Subscribe(this, &InAppPurchaseManager::PlatformStatusChanged);
    _platform->OnPurchaseResult.Subscribe(this, &InAppPurchaseManager::PlatformPurchaseResult);
    _platform->Initialize(configs);
}

// Only Failed and Done change the manager's own status; any other value is just logged.
void InAppPurchaseManager::PlatformStatusChanged(ProcessStatus status, std::string error) {
    SDKLog::Info("InAppPurchaseManager initialize status changed as " + std::string(ProcessStatusName(status)) + ".");
    if (status == ProcessStatus::Failed) {
        InitializeCompleted(false, error);
        return;
    }
    if (status != ProcessStatus::Done) return;
    // Copies: a handler may reach the table while it is walked.
    std::vector<IAPProductPtr> products;
    products.reserve(_productIDTable.size());
    for (const auto &[id, product] : _productIDTable)
        products.push_back(product);
    // Two passes: every product has its store data before the first PostInitialize runs. Done is
    // announced after both, so its subscribers find the products prepared.
    for (const IAPProductPtr &product : products)
        _platform->InitializeProductData(*product);
    for (const IAPProductPtr &product : products)
        product->PostInitialize();
    InitializeCompleted(true);
}

// The returned pointer is borrowed from the table's shared_ptr. Callers that keep it longer than
// the table entry need their own shared ownership.
IAPProduct *InAppPurchaseManager::GetProduct(std::string_view productID) const {
    const auto it = _productIDTable.find(productID);
    return it == _productIDTable.end() ? nullptr : it->second.get();
}

void InAppPurchaseManager::PurchaseProduct(const IAPProduct *iapProduct, std::string_view source,
                                           PurchaseCompletion completeCallback) {
    // A null product gives null data, so it takes the same refusal path as a product without store
    // data; the null test below must stay ahead of IsAvailableToPurchase.
    const IAPProduct::IAPPlatformData *data = iapProduct != nullptr ? iapProduct->PlatformData() : nullptr;
    if (!IsInitialized() || _isPurchaseWaiting || _platform == nullptr || data == nullptr ||
        !data->IsAvailableToPurchase()) {
        if (completeCallback) completeCallback(false);
        return;
    }
    // The catalogue's own object when it is one (the events hand it on).
    IAPProduct *product = GetProduct(iapProduct->OwnProductID());
    if (product != iapProduct) product = const_cast<IAPProduct *>(iapProduct);

    _purchaseSource = std::string(source);
    // This is ProductID, not OwnProductID: the result is compared with the identifier as it stood
    // when the request was made.
    _purchaseProductID = product->ProductID();
    _completeCallback = std::move(completeCallback);
    // Set before the event and the store call. A handler that asks for another purchase is then
    // refused, and an adapter that answers inside PurchaseProduct finds the request waiting.
    _isPurchaseWaiting = true;
    OnPurchaseStarted.Raise(product);
    // Checked again because the request may already have been answered while the handlers of
    // OnPurchaseStarted ran.
    if (_isPurchaseWaiting && _platform != nullptr) _platform->PurchaseProduct(*product, _purchaseSource);
}

void InAppPurchaseManager::ClearRequest() {
    _purchaseSource.clear();
    _purchaseProductID.clear();
    _completeCallback = nullptr;
    _isPurchaseWaiting = false;
}

// Handles answers to the waiting request and results the store delivers unasked. For example,
// while "coins" is waiting, a successful restore of "no_ads" marks "no_ads" as purchased and
// raises OnPurchaseFinished as a restore, yet "coins" keeps waiting with its completion unused.
void InAppPurchaseManager::PlatformPurchaseResult(std::string productID, bool isFromRestore, bool success,
                                                  std::string error) {
    if (success) {
        SDKLog::Info("Purchase completed for product " + productID);
    } else {
        SDKLog::Warning("Purchase failed for product " + productID + " with error : " + (error.empty() ? "-" : error));
    }
    // Only the answer for the identifier the waiting request sent finishes that request; a
    // restore, a late or an unknown answer leaves it waiting and runs no completion.
    const bool answersRequest = _isPurchaseWaiting && !isFromRestore && productID == _purchaseProductID;
    // Held in a local because ClearRequest nulls the member, and the unknown-product branch clears
    // before it calls the completion.
    PurchaseCompletion completion;
    if (answersRequest) completion = std::move(_completeCallback);

    const auto found = _productIDTable.find(productID);
    if (found == _productIDTable.end()) {
        SDKLog::Error("Could not match ID for resulted purchase with product : " + productID);
        if (answersRequest) {
            // Cleared first, so this completion may start a new purchase. It receives false
            // whatever the store said, as there is no product to mark, and OnPurchaseFinished is
            // not raised.
            ClearRequest();
            if (completion) completion(false);
        }
        return;
    }
    const IAPProductPtr product = found->second; // alive through the handlers
    if (success) {
        product->SaveAsPurchased();
        // Products can refer to one another, so one purchase marks the whole catalogue dirty. Only
        // the bought product is handled at once below; the others wait for LateUpdate.
        if (const MarketingConfigs *configs = Configs()) {
            for (const IAPProductPtr &each : configs->AllIAPProducts)
                if (each != nullptr) each->MarkAsDirty();
        }
    }
    product->HandleDirtyState();
    // The request still counts as waiting here, so a purchase started from this completion is
    // refused too.
    if (completion) completion(success);
    OnPurchaseFinished.Raise(product.get(), !answersRequest && isFromRestore, success, error);
    // Cleared only now: a request made inside a handler of OnPurchaseFinished is refused.
    if (answersRequest) ClearRequest();
}

void InAppPurchaseManager::LateUpdate() {
    if (!IsInitialized()) return;
    const MarketingConfigs *configs = Configs();
    if (configs == nullptr) return;
    // The list is walked in place, so code reached from HandleDirtyState must not add or remove
    // entries of AllIAPProducts.
    for (const IAPProductPtr &product : configs->AllIAPProducts)
        if (product != nullptr) product->HandleDirtyState();
}

} // namespace KaltroGames::Marketing::InAppPurchase
