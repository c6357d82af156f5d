#pragma once
// IAPProduct: one product of the store catalogue as the marketing configuration lists it.
// It carries its own store identifier, the title, description and icon name the game shows,
// the attribution token, the reference USD price and the products whose ownership blocks it;
// it receives the store's data (IAPPlatformData: localized texts and price plus three store
// queries) once purchases are initialised, keeps the local owned flag "IAPPurchase_" + its own
// identifier in the settings store and answers the game: owned, buyable now, price text.
//
// A product can stand in for another (SetOverrideProduct): the reads follow the override
// chain every time; a chain that comes back to a product it already passed ends there, with
// one error line per product. Every change of the visible state marks the product dirty; the
// purchase manager's pump raises OnUpdate once per dirty product late in the frame.
//
// Products are shared configuration objects (std::shared_ptr), created from the asset by
// their registered class name ("Type"). Links to other products that the catalogue owns
// (blockers, the override) are weak: they never keep a product alive nor form cycles.
#include "platform/events/Event.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace KaltroGames::Marketing::InAppPurchase {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

constexpr std::string_view ProductTypeName(ProductType type) {
    switch (type) {
    case ProductType::Consumable:
        return "Consumable";
    case ProductType::NonConsumable:
        return "NonConsumable";
    case ProductType::Subscription:
        return "Subscription";
    }
    return "Consumable";
}

class IAPProduct;
using IAPProductPtr = std::shared_ptr<IAPProduct>;
// Finds a product of the catalogue by its own identifier (nullptr when unknown).
using IAPProductLookup = std::function<IAPProductPtr(std::string_view productID)>;

class IAPProduct : public std::enable_shared_from_this<IAPProduct> {
public:
    static constexpr std::string_view PurchasedKeyPrefix = "IAPPurchase_";
    static constexpr std::string_view UnknownPriceText = "***";

    // The store's data of one product, built by the store platform. The three queries belong
    // to the store; an unset query answers false / empty text.
    struct IAPPlatformData {
        std::string LocalizedTitle;
        std::string LocalizedDescription;
        std::string LocalizedPriceString;
        std::string IsoCurrencyCode;
        double LocalizedPrice = 0.0;
        // The store can sell the product now.
        std::function<bool()> AvailableToPurchase;
        // The transaction identifier of the product's last purchase (empty: none).
        std::function<std::string()> TransactionID;
        // The proof of purchase; non-empty means the store says the product is owned.
        std::function<std::string()> Receipt;

        IAPPlatformData() = default;
        // Cuts the title at the first " (" + the application's display name + ")".
        IAPPlatformData(std::string localizedTitle, std::string localizedDescription, std::string localizedPriceString,
                        std::string isoCurrencyCode, double localizedPrice, std::function<bool()> availableToPurchase,
                        std::function<std::string()> transactionID, std::function<std::string()> receipt);

        bool IsAvailableToPurchase() const { return AvailableToPurchase ? AvailableToPurchase() : false; }
        std::string GetTransactionID() const { return TransactionID ? TransactionID() : std::string(); }
        std::string GetReceipt() const { return Receipt ? Receipt() : std::string(); }
        bool HasReceipt() const { return !GetReceipt().empty(); }

        // title without " (" + display name + ")" (from its first occurrence on).
        static std::string CutTitle(std::string title, std::string_view displayName);
    };

    IAPProduct() = default;
    IAPProduct(const IAPProduct &) = delete;
    IAPProduct &operator=(const IAPProduct &) = delete;
    virtual ~IAPProduct();

    // ---- Virtual operations (slot order) ----
    virtual ProductType productType() const = 0;
    // Stores the store data and sets IsInitialized.
    virtual void Initialize(IAPPlatformData platformData);
    // Marks the product dirty (it announces itself at the next pump).
    virtual void PostInitialize();
    // Sets the local flag to 1 (marking dirty) unless it is already above 0.
    virtual void SaveAsPurchased();
    virtual void MarkAsDirty();
    // When dirty: raises OnUpdate(this) and clears the flag.
    virtual void HandleDirtyState();

    // ---- Read by the game (through the override chain) ----
    const std::string &ProductID() const;
    const std::string &Title() const;
    const std::string &Description() const;
    const std::string &AttributionToken() const;
    const IAPPlatformData *PlatformData() const;
    // The icon's name ("gold_pack_1", "bundle", "no_ads" ...); the screens draw it.
    const std::string &IconName() const;
    // The store's localized price, "***" without store data.
    const std::string &PriceText() const;
    float OriginalUSDPrice() const;
    // At the end of the chain: the store's proof of purchase, or the local flag above 0.
    bool IsPurchased() const;
    // At the end of the chain: store data, the store can sell it, InternalAvailability, and
    // no blocker owned.
    bool IsAvailable() const;
    bool IsBlockedByOtherProduct() const;
    bool LocalIsPurchasedData() const;
    void SetLocalIsPurchasedData(bool purchased);
    // "IAPPurchase_" + the product's own identifier.
    const std::string &LocalIsPurchasedPrefKey() const;

    // ---- State ----
    bool IsInitialized() const { return _isInitialized; }
    bool InternalAvailability() const { return _internalAvailability; }
    bool IsDirty() const { return _isDirty; }
    IAPProductPtr OverrideProduct() const { return _overrideProduct.lock(); }
    // The product at the end of the override chain (this without an override).
    const IAPProduct &LastOfOverrideChain() const;

    // ---- Changed by the game (each marks the product dirty first) ----
    void SetOverrideProduct(const IAPProductPtr &product);
    void SetOverrideIcon(std::string iconName);
    void SetInternalAvailability(bool available);

    Platform::Event<IAPProduct *> OnUpdate;

    // ---- The asset's own fields ----
    const std::string &OwnProductID() const { return _productID; }
    const std::string &OwnTitle() const { return _dummyTitle; }
    const std::string &OwnIconName() const { return _icon; }
    const std::vector<std::weak_ptr<IAPProduct>> &BlockedByProducts() const { return _blockedByProducts; }
    void SetProductID(std::string id);
    void SetTitle(std::string title) { _dummyTitle = std::move(title); }
    void SetDescription(std::string description) { _dummyDescription = std::move(description); }
    void SetAttributionToken(std::string token) { _adjustToken = std::move(token); }
    void SetIconName(std::string iconName) { _icon = std::move(iconName); }
    void SetOriginalUSDPrice(float price) { _originalUSDPrice = price; }
    void SetBlockedByProducts(const std::vector<IAPProductPtr> &products);

    // ---- The asset ----
    // Reads "ProductID", "Title", "Description", "AttributionToken", "Icon" (texts),
    // "OriginalUSDPrice" (number) and keeps "BlockedByProducts" (identifiers) for
    // ResolveReferences; other keys go to ReadExtra. A missing or empty ProductID: false.
    bool ReadJson(const nlohmann::json &object, std::string_view sourceName);
    // Links the products named by identifier; an unknown identifier is an error line and is
    // left out. False when something was left out.
    virtual bool ResolveReferences(const IAPProductLookup &find, std::string_view sourceName);

    // A product from one JSON entry, of the class named by "Type" (a registered subclass of
    // IAPProduct; "ConsumableIAPProduct" when absent). nullptr with an error line when the
    // entry does not read.
    static IAPProductPtr FromJson(const nlohmann::json &object, std::string_view sourceName);

protected:
    virtual bool ReadExtra(const nlohmann::json & /*object*/, std::string_view /*sourceName*/) { return true; }
    // Reads a list of identifiers under key (missing: empty); faults are error lines.
    bool ReadIDList(const nlohmann::json &object, const char *key, std::vector<std::string> &out,
                    std::string_view sourceName);
    // Resolves ids into products; unknown ids are error lines naming listName.
    bool ResolveIDList(const std::vector<std::string> &ids, const char *listName, const IAPProductLookup &find,
                       std::string_view sourceName, std::vector<IAPProductPtr> &out) const;

    void SetIsDirty(bool dirty) { _isDirty = dirty; }
    void StoreInternalAvailability(bool available) { _internalAvailability = available; }
    void SetOverrideProductSilently(const IAPProductPtr &product) { _overrideProduct = product; }
    const IAPPlatformData *OwnPlatformData() const { return _platformData.get(); }

private:
    // The chain from this product through its overrides, without repeats. A chain that comes
    // back to a product ends there (one error line per product).
    void CollectChain(std::vector<const IAPProduct *> &chain) const;

    std::string _productID;
    std::string _icon;
    std::string _adjustToken;
    float _originalUSDPrice = 0.f;
    std::string _dummyTitle;
    std::string _dummyDescription;
    std::vector<std::weak_ptr<IAPProduct>> _blockedByProducts;
    std::vector<std::string> _blockedByProductIDs;

    bool _isInitialized = false;
    bool _internalAvailability = true;
    std::weak_ptr<IAPProduct> _overrideProduct;
    std::string _overrideIcon;
    std::unique_ptr<IAPPlatformData> _platformData;
    bool _isDirty = false;
    mutable std::string _localIsPurchasedPrefKey;
    mutable bool _loopReported = false;
};

} // namespace KaltroGames::Marketing::InAppPurchase
