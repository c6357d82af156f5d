/*
 * Imitates a store whose purchases all succeed a frame late. OnPurchaseProduct only queues an
 * identifier; Update, run by a frame hook, later records a transaction in the books and then
 * reports the result to the base class. The books are shared with the product data made in
 * OnInitializeProductData, so later purchases show up in the identifiers and receipts read through
 * them.
 */
#include "marketing/dummy/DummyInAppPurchasePlatform.h"

#include "marketing/adapters/LocalStoreProductData.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/FrameLoop.h"
#include "platform/time/Time.h"

#include <map>

namespace KaltroGames::Marketing::InAppPurchase {

PLATFORM_REGISTER_TYPE(DummyInAppPurchasePlatform, InAppPurchasePlatformBase)

namespace {
constexpr int FrameHookOrder = 45; // before the facade's tick
}

// What the test store knows: the products it sells, their last transactions and the
// non-consumables bought during this run.
class DummyInAppPurchasePlatform::Books : public LocalStoreBooks {
public:
    bool IsAvailableToPurchase(const std::string&) const override { return true; }
    std::string TransactionID(const std::string& productID) const override {
        const auto it = LastTransactions.find(productID);
        return it != LastTransactions.end() ? it->second : std::string();
    }
    // Only non-consumables enter Owned, so a consumable has a transaction identifier but an empty
    // receipt.
    std::string Receipt(const std::string& productID) const override {
        const auto it = Owned.find(productID);
        return it != Owned.end() ? LocalStoreProductData::MakeReceipt(StoreName, productID, it->second) : std::string();
    }

    std::map<std::string, std::string> LastTransactions;
    std::map<std::string, std::string> Owned;
    std::map<std::string, ProductType> Types;
    int64_t NextTransaction = 1;
};

DummyInAppPurchasePlatform::DummyInAppPurchasePlatform() : _books(std::make_shared<Books>()) {}

DummyInAppPurchasePlatform::~DummyInAppPurchasePlatform() {
    // The hook's callback captures this object, so it must not outlive it.
    if (_frameHook != 0) Platform::FrameLoop::RemoveHook(_frameHook);
}

void DummyInAppPurchasePlatform::OnInitialize() {
    // Zero means no hook is installed; the check keeps a repeated initialisation from adding a
    // second one.
    if (_frameHook == 0)
        _frameHook = Platform::FrameLoop::AddHook(Platform::LoopPhase::Frame, FrameHookOrder, [this] { Update(); });
    InitializeCompleted(true);
}

void DummyInAppPurchasePlatform::OnInitializeProductData(IAPProduct& product) {
    _books->Types[product.OwnProductID()] = product.productType();
    product.Initialize(LocalStoreProductData::Make(product, _books));
}

void DummyInAppPurchasePlatform::OnPurchaseProduct(IAPProduct& product, const std::string&) {
    // The identifier this request sent (the product's, through its override chain).
    const std::string id = AwaitingPurchaseProductID().empty() ? product.ProductID() : AwaitingPurchaseProductID();
    // Keeps a type already recorded for this identifier. The entry is needed because the requested
    // identifier may differ from the OwnProductID registered earlier, and Update looks the type up
    // by it.
    _books->Types.try_emplace(id, product.productType());
    // A request made in frame 100 is due in frame 101, so the result never arrives inside the
    // purchase call itself.
    _queue.push_back({id, Platform::Time::FrameCount() + 1});
}

void DummyInAppPurchasePlatform::Update() {
    const int64_t frame = Platform::Time::FrameCount();
    // Answers in request order; an answer may start the next request (queued for later).
    std::size_t delivered = 0;
    while (delivered < _queue.size() && _queue[delivered].DueFrame <= frame) ++delivered;
    if (delivered == 0) return;
    // The due entries are copied out and erased before any result is reported, because a purchase
    // started by a listener appends to _queue and could invalidate references into it.
    std::vector<QueuedResult> due(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(delivered));
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(delivered));
    for (const QueuedResult& result : due) {
        // Numbering starts at DS-1 and goes up by one per delivered purchase, whatever the
        // product.
        const std::string transaction = "DS-" + std::to_string(_books->NextTransaction++);
        // The books are updated before PurchaseResult, so a listener can already read the new
        // transaction and receipt.
        _books->LastTransactions[result.ProductID] = transaction;
        const auto type = _books->Types.find(result.ProductID);
        if (type != _books->Types.end() && type->second == ProductType::NonConsumable)
            _books->Owned[result.ProductID] = transaction;
        PurchaseResult(result.ProductID, false, true, "");
    }
}

} // namespace KaltroGames::Marketing::InAppPurchase
