/*
 * Builds store products from JSON and answers what the game asks about them: texts, price,
 * ownership and availability. FromJson creates the object and ReadJson fills it; ResolveReferences
 * links blockers once the lookup can find them, and Initialize later adds the store's data. Reads
 * walk the override chain in two ways: texts and store data come from the deepest product that has
 * them, while ownership, availability and the USD price come strictly from the last one. Changes
 * set a dirty flag, which HandleDirtyState turns into one OnUpdate.
 */
#include "marketing/InAppPurchase/IAPProduct.h"

#include "marketing/MarketingConfigs.h"
#include "platform/log/Log.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Application.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace KaltroGames::Marketing::InAppPurchase {

namespace {

// PriceText returns a reference, so the placeholder needs a std::string that outlives the call;
// the constant is only a string_view.
const std::string &UnknownPrice() {
    static const std::string text(IAPProduct::UnknownPriceText);
    return text;
}

// Chains are short (a product, its fallback); a small fixed bound keeps a broken chain from
// growing without end even before the repeat test.
constexpr std::size_t MaxChainLength = 64;

} // namespace

// ---- IAPPlatformData ----

IAPProduct::IAPPlatformData::IAPPlatformData(std::string localizedTitle, std::string localizedDescription,
                                             std::string localizedPriceString, std::string isoCurrencyCode,
                                             double localizedPrice, std::function<bool()> availableToPurchase,
                                             std::function<std::string()> transactionID,
                                             std::function<std::string()> receipt)
    : LocalizedTitle(CutTitle(std::move(localizedTitle), Platform::Application::DisplayName())),
      LocalizedDescription(std::move(localizedDescription)), LocalizedPriceString(std::move(localizedPriceString)),
      IsoCurrencyCode(std::move(isoCurrencyCode)), LocalizedPrice(localizedPrice),
      AvailableToPurchase(std::move(availableToPurchase)), TransactionID(std::move(transactionID)),
      Receipt(std::move(receipt)) {}

// With display name "My Game", "Gold Pack (My Game) x2" becomes "Gold Pack": the marker takes the
// space before the bracket, and all text after it goes too. A title without the marker is
// unchanged.
std::string IAPProduct::IAPPlatformData::CutTitle(std::string title, std::string_view displayName) {
    const std::string marker = " (" + std::string(displayName) + ")";
    const std::size_t at = title.find(marker);
    if (at != std::string::npos) title.erase(at);
    return title;
}

// ---- IAPProduct ----

IAPProduct::~IAPProduct() { OnUpdate.Clear(); }

// A second call destroys the earlier data, and with it pointers from PlatformData and references
// from PriceText. The product is not marked dirty here; PostInitialize does that.
void IAPProduct::Initialize(IAPPlatformData platformData) {
    _platformData = std::make_unique<IAPPlatformData>(std::move(platformData));
    _isInitialized = true;
}

void IAPProduct::PostInitialize() { MarkAsDirty(); }

// Tests the local flag and not IsPurchased, so a product owned through a receipt still gets its
// flag stored. The flag belongs to this product even when an override is set.
void IAPProduct::SaveAsPurchased() {
    if (LocalIsPurchasedData()) return;
    MarkAsDirty();
    SetLocalIsPurchasedData(true);
}

void IAPProduct::MarkAsDirty() { _isDirty = true; }

void IAPProduct::HandleDirtyState() {
    if (!_isDirty) return;
    // Cleared before the event, so a handler that changes the product marks it again and the next
    // call announces that change.
    _isDirty = false;
    OnUpdate.Raise(this);
}

// The result starts with this product, so it is never empty. It holds raw pointers: next keeps
// just the current product alive, and the others rely on their owners.
void IAPProduct::CollectChain(std::vector<const IAPProduct *> &chain) const {
    chain.clear();
    chain.push_back(this);
    IAPProductPtr next = _overrideProduct.lock();
    while (next != nullptr) {
        const IAPProduct *candidate = next.get();
        // For A to B to C and back to B the chain is A, B, C. The length test also counts the
        // starting product, so at most 64 entries are collected.
        if (std::find(chain.begin(), chain.end(), candidate) != chain.end() || chain.size() >= MaxChainLength) {
            // The reads call this again and again, so the flag keeps a lasting loop from filling
            // the log.
            if (!_loopReported) {
                _loopReported = true;
                Platform::Log::Error("IAPProduct: the override chain of \"" + _productID + "\" comes back to \"" +
                                     candidate->_productID + "\"; it ends before the repeat");
            }
            return;
        }
        chain.push_back(candidate);
        next = candidate->_overrideProduct.lock();
    }
}

const IAPProduct &IAPProduct::LastOfOverrideChain() const {
    // Without a living override the answer is known, and no vector has to be allocated.
    if (_overrideProduct.expired()) return *this;
    std::vector<const IAPProduct *> chain;
    CollectChain(chain);
    return *chain.back();
}

namespace {

// The override's value when present, else the own: the deepest product of the chain whose
// value is present.
template <class Get> const std::string &DeepestText(const std::vector<const IAPProduct *> &chain, Get get) {
    // With the values "Gold", "Sale" and empty from front to back, the result is "Sale". If all
    // are empty, the first product's empty text is returned. The reference points into a product,
    // so get must return a reference too, not a temporary copy.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const std::string &value = get(**it);
        if (!value.empty()) return value;
    }
    return get(*chain.front());
}

} // namespace

const std::string &IAPProduct::ProductID() const {
    if (_overrideProduct.expired()) return _productID;
    std::vector<const IAPProduct *> chain;
    CollectChain(chain);
    // The explicit return type is needed: without it the lambda would return a copy, and the
    // reference handed on would dangle. The same holds for the reads below.
    return DeepestText(chain, [](const IAPProduct &p) -> const std::string & { return p._productID; });
}

// Reads the texts of the asset. The store's localized title is not mixed in; it is reached through
// PlatformData.
const std::string &IAPProduct::Title() const {
    if (_overrideProduct.expired()) return _dummyTitle;
    std::vector<const IAPProduct *> chain;
    CollectChain(chain);
    return DeepestText(chain, [](const IAPProduct &p) -> const std::string & { return p._dummyTitle; });
}

const std::string &IAPProduct::Description() const {
    if (_overrideProduct.expired()) return _dummyDescription;
    std::vector<const IAPProduct *> chain;
    CollectChain(chain);
    return DeepestText(chain, [](const IAPProduct &p) -> const std::string & { return p._dummyDescription; });
}

const std::string &IAPProduct::AttributionToken() const {
    if (_overrideProduct.expired()) return _adjustToken;
    std::vector<const IAPProduct *> chain;
    CollectChain(chain);
    return DeepestText(chain, [](const IAPProduct &p) -> const std::string & { return p._adjustToken; });
}

const std::string &IAPProduct::IconName() const {
    // An override icon beats the plain icon within one product, but depth in the chain beats both:
    // an override icon on A loses to a plain icon on its override B.
    const auto own = [](const IAPProduct &p) -> const std::string & {
        return p._overrideIcon.empty() ? p._icon : p._overrideIcon;
    };
    if (_overrideProduct.expired()) return own(*this);
    std::vector<const IAPProduct *> chain;
    CollectChain(chain);
    return DeepestText(chain, own);
}

// A product without store data is passed over. If A has data and its override B has none, the
// price shown is A's, while IsAvailable, which looks at B alone, is false.
const IAPProduct::IAPPlatformData *IAPProduct::PlatformData() const {
    if (_overrideProduct.expired()) return _platformData.get();
    std::vector<const IAPProduct *> chain;
    CollectChain(chain);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->_platformData != nullptr) return (*it)->_platformData.get();
    }
    return nullptr;
}

const std::string &IAPProduct::PriceText() const {
    const IAPPlatformData *data = PlatformData();
    return data != nullptr ? data->LocalizedPriceString : UnknownPrice();
}

// Zero is not treated as missing: a product at 4.99 whose override has 0 reads as 0.
float IAPProduct::OriginalUSDPrice() const { return LastOfOverrideChain()._originalUSDPrice; }

// Either source is enough, so an empty receipt does not cancel the local flag. The receipt is
// queried anew on each call.
bool IAPProduct::IsPurchased() const {
    const IAPProduct &last = LastOfOverrideChain();
    if (last._platformData != nullptr && last._platformData->HasReceipt()) return true;
    return last.LocalIsPurchasedData();
}

// The null test guards the store query after it. Availability and blockers of products earlier in
// the chain have no effect.
bool IAPProduct::IsAvailable() const {
    const IAPProduct &last = LastOfOverrideChain();
    return last._platformData != nullptr && last._platformData->IsAvailableToPurchase() && last._internalAvailability &&
           !last.IsBlockedByOtherProduct();
}

// A blocker that no longer exists does not block, and the product itself is skipped, or owning it
// would block it. Two products may block each other without a loop, because IsPurchased does not
// look at blockers.
bool IAPProduct::IsBlockedByOtherProduct() const {
    for (const auto &weak : _blockedByProducts) {
        const IAPProductPtr blocker = weak.lock();
        if (blocker == nullptr || blocker.get() == this) continue;
        // A blocker's own reading of ownership (its chain, its store data or flag).
        if (blocker->IsPurchased()) return true;
    }
    return false;
}

// Built on first use and kept: "gold_1" gives "IAPPurchase_gold_1". It uses the own identifier,
// not ProductID, so an override does not move the flag to another key.
const std::string &IAPProduct::LocalIsPurchasedPrefKey() const {
    if (_localIsPurchasedPrefKey.empty()) _localIsPurchasedPrefKey = std::string(PurchasedKeyPrefix) + _productID;
    return _localIsPurchasedPrefKey;
}

bool IAPProduct::LocalIsPurchasedData() const {
    // A missing entry reads as 0, which means not owned.
    return Platform::SettingsStore::GetInt(LocalIsPurchasedPrefKey(), 0) > 0;
}

// Does not mark the product dirty; SaveAsPurchased does so itself before it calls this.
void IAPProduct::SetLocalIsPurchasedData(bool purchased) {
    Platform::SettingsStore::SetInt(LocalIsPurchasedPrefKey(), purchased ? 1 : 0);
}

// A null pointer removes the override. The link is weak, so when the override is destroyed, reads
// return to the own values. On a bundle the next UpdateInternalAvailability replaces what is set
// here.
void IAPProduct::SetOverrideProduct(const IAPProductPtr &product) {
    MarkAsDirty();
    _overrideProduct = product;
}

// An empty name brings the plain icon back.
void IAPProduct::SetOverrideIcon(std::string iconName) {
    MarkAsDirty();
    _overrideIcon = std::move(iconName);
}

void IAPProduct::SetInternalAvailability(bool available) {
    MarkAsDirty();
    _internalAvailability = available;
}

void IAPProduct::SetProductID(std::string id) {
    _productID = std::move(id);
    // The cached key contains the old identifier, so keeping it would read and write the wrong
    // flag. A flag stored under the old key is not carried over.
    _localIsPurchasedPrefKey.clear();
}

void IAPProduct::SetBlockedByProducts(const std::vector<IAPProductPtr> &products) {
    _blockedByProducts.assign(products.begin(), products.end());
}

// ---- The asset ----

bool IAPProduct::ReadIDList(const nlohmann::json &object, const char *key, std::vector<std::string> &out,
                            std::string_view sourceName) {
    // Cleared first, so after a fault the list is empty and not left over from an earlier read.
    out.clear();
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    const std::string source(sourceName);
    if (!it->is_array()) {
        Platform::Log::Error(source + ": product " + _productID + ": " + key +
                             " is not a list of product identifiers; it stays empty");
        return false;
    }
    bool clean = true;
    // Good entries survive bad ones: ["a", 5, ""] yields "a", two error lines and a false result.
    for (const nlohmann::json &entry : *it) {
        if (entry.is_string() && !entry.get<std::string>().empty()) {
            out.push_back(entry.get<std::string>());
        } else {
            Platform::Log::Error(source + ": product " + _productID + ": an entry of " + key +
                                 " is not a product identifier: " + entry.dump());
            clean = false;
        }
    }
    return clean;
}

bool IAPProduct::ResolveIDList(const std::vector<std::string> &ids, const char *listName, const IAPProductLookup &find,
                               std::string_view sourceName, std::vector<IAPProductPtr> &out) const {
    out.clear();
    bool clean = true;
    for (const std::string &id : ids) {
        // Calling an empty std::function throws, so without a lookup each identifier is reported
        // as unknown instead.
        IAPProductPtr product = find ? find(id) : nullptr;
        if (product == nullptr) {
            Platform::Log::Error(std::string(sourceName) + ": product " + _productID + " names an unknown product \"" +
                                 id + "\" in " + listName + "; it is left out");
            clean = false;
            continue;
        }
        out.push_back(std::move(product));
    }
    return clean;
}

// Replaces the earlier blockers, so it can run again. The lookup must already know the products
// named, or they are left out.
bool IAPProduct::ResolveReferences(const IAPProductLookup &find, std::string_view sourceName) {
    std::vector<IAPProductPtr> blockers;
    const bool clean = ResolveIDList(_blockedByProductIDs, "BlockedByProducts", find, sourceName, blockers);
    SetBlockedByProducts(blockers);
    return clean;
}

bool IAPProduct::ReadJson(const nlohmann::json &object, std::string_view sourceName) {
    const std::string source(sourceName);
    // Read first because the messages below name the product by it. On failure nothing in the
    // product has been changed.
    const auto id = object.find("ProductID");
    if (id == object.end() || !id->is_string() || id->get<std::string>().empty()) {
        Platform::Log::Error(source + ": a product needs a non-empty text ProductID: " + object.dump());
        return false;
    }
    SetProductID(id->get<std::string>());
    bool clean = true;
    const auto readText = [&](const char *key, std::string &out) {
        const auto it = object.find(key);
        // A missing key keeps the field's present value without a fault, whereas an explicit null
        // is reported.
        if (it == object.end()) return;
        if (it->is_string()) {
            out = it->get<std::string>();
        } else {
            Platform::Log::Error(source + ": product " + _productID + ": " + key + " is not a text; ignored");
            clean = false;
        }
    };
    readText("Title", _dummyTitle);
    readText("Description", _dummyDescription);
    readText("AttributionToken", _adjustToken);
    readText("Icon", _icon);
    if (const auto it = object.find("OriginalUSDPrice"); it != object.end()) {
        // The range is tested as double before narrowing to float: 4.99 passes, while -1 and
        // 1000000 are refused.
        if (it->is_number() && it->get<double>() >= 0.0 && it->get<double>() < 1.0e6) {
            _originalUSDPrice = it->get<float>();
        } else {
            Platform::Log::Error(source + ": product " + _productID +
                                 ": OriginalUSDPrice is not a price from 0 to 999999; it stays 0");
            clean = false;
        }
    }
    clean = ReadIDList(object, "BlockedByProducts", _blockedByProductIDs, sourceName) && clean;
    // ReadExtra stands before && so that a subclass reads its keys even after an earlier fault.
    return ReadExtra(object, sourceName) && clean;
}

// An entry with ProductID "gold_1", the number 5 as Title and no Type gives a ConsumableIAPProduct
// with an empty title and one error line.
IAPProductPtr IAPProduct::FromJson(const nlohmann::json &object, std::string_view sourceName) {
    const std::string source(sourceName);
    if (!object.is_object()) {
        Platform::Log::Error(source + ": a product entry is not an object: " + object.dump());
        return nullptr;
    }
    // Must run before the lookups by name below, which would otherwise not find these kinds.
    MarketingConfigs::RegisterPlatformTypes(); // the library's own product kinds
    std::string type = "ConsumableIAPProduct";
    if (const auto it = object.find("Type"); it != object.end()) {
        if (!it->is_string()) {
            Platform::Log::Error(source + ": a product's Type is not a text: " + object.dump());
            return nullptr;
        }
        type = it->get<std::string>();
    }
    // The name comes from the data, so it is checked before Create builds an object from it.
    if (!Platform::TypeRegistry::IsSubclassOf(type, "IAPProduct") || !Platform::TypeRegistry::IsCreatable(type)) {
        Platform::Log::Error(source + ": no product kind \"" + type + "\"; entry skipped: " + object.dump());
        return nullptr;
    }
    std::unique_ptr<IAPProduct> created = Platform::TypeRegistry::Create<IAPProduct>(type);
    if (created == nullptr) {
        Platform::Log::Error(source + ": no product kind \"" + type + "\"; entry skipped");
        return nullptr;
    }
    // The product moves into a shared_ptr because its links are weak pointers, which need a shared
    // owner.
    IAPProductPtr product(std::move(created));
    // Faults past the id are reported and ignored; without an id there is no product.
    if (!product->ReadJson(object, sourceName) && product->OwnProductID().empty()) return nullptr;
    return product;
}

} // namespace KaltroGames::Marketing::InAppPurchase
