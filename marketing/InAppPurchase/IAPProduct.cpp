#include "marketing/InAppPurchase/IAPProduct.h"

#include "marketing/MarketingConfigs.h"
#include "platform/log/Log.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/store/SettingsStore.h"

#include <nlohmann/json.hpp>

namespace KaltroGames::Marketing::InAppPurchase {

bool IAPProduct::IsPurchased() const {
    return Platform::SettingsStore::GetInt(std::string(PurchasedKeyPrefix) + _productID, 0) == 1;
}

void IAPProduct::SetPurchasedFlag(bool purchased) const {
    Platform::SettingsStore::SetInt(std::string(PurchasedKeyPrefix) + _productID, purchased ? 1 : 0);
}

bool IAPProduct::ReadJson(const nlohmann::json& object, std::string_view sourceName) {
    const std::string source(sourceName);
    const auto id = object.find("ProductID");
    if (id == object.end() || !id->is_string() || id->get<std::string>().empty()) {
        Platform::Log::Error(source + ": a product needs a non-empty text ProductID: " + object.dump());
        return false;
    }
    _productID = id->get<std::string>();
    bool clean = true;
    const auto readText = [&](const char* key, std::string& out) {
        const auto it = object.find(key);
        if (it == object.end()) return;
        if (it->is_string()) {
            out = it->get<std::string>();
        } else {
            Platform::Log::Error(source + ": product " + _productID + ": " + key + " is not a text; ignored");
            clean = false;
        }
    };
    readText("Title", _title);
    readText("Description", _description);
    readText("AttributionToken", _attributionToken);
    return ReadExtra(object, sourceName) && clean;
}

std::shared_ptr<IAPProduct> IAPProduct::FromJson(const nlohmann::json& object, std::string_view sourceName) {
    const std::string source(sourceName);
    if (!object.is_object()) {
        Platform::Log::Error(source + ": a product entry is not an object: " + object.dump());
        return nullptr;
    }
    MarketingConfigs::RegisterPlatformTypes(); // the product kinds
    std::string type = "ConsumableIAPProduct";
    if (const auto it = object.find("Type"); it != object.end()) {
        if (!it->is_string()) {
            Platform::Log::Error(source + ": a product's Type is not a text: " + object.dump());
            return nullptr;
        }
        type = it->get<std::string>();
    }
    std::shared_ptr<IAPProduct> product = Platform::TypeRegistry::Create<IAPProduct>(type);
    if (product == nullptr) {
        Platform::Log::Error(source + ": no product kind \"" + type + "\"; entry skipped");
        return nullptr;
    }
    // Faults past the id are reported and ignored; without an id there is no product.
    if (!product->ReadJson(object, sourceName) && product->ProductID().empty()) return nullptr;
    return product;
}

} // namespace KaltroGames::Marketing::InAppPurchase
