#pragma once
// IAPProduct: one product of the store catalogue as the marketing configuration lists it:
// identifier, title, description, kind, and the local ownership flag "IAPPurchase_" + id.
// The game's shop products derive from ConsumableIAPProduct and are created from the
// configuration data by their registered class name.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace KaltroGames::Marketing::InAppPurchase {

enum class IAPProductType { Consumable = 0, NonConsumable = 1, Bundle = 2 };

class IAPProduct {
public:
    static constexpr std::string_view PurchasedKeyPrefix = "IAPPurchase_";
    static constexpr std::string_view UnknownPriceText = "***";

    virtual ~IAPProduct() = default;

    virtual IAPProductType Type() const = 0;

    const std::string& ProductID() const { return _productID; }
    const std::string& Title() const { return _title; }
    const std::string& Description() const { return _description; }
    const std::string& PriceText() const { return _priceText; }
    // The attribution token sent with a bought product (may be empty).
    const std::string& AttributionToken() const { return _attributionToken; }
    void SetProductID(std::string id) { _productID = std::move(id); }
    void SetTitle(std::string title) { _title = std::move(title); }
    void SetDescription(std::string description) { _description = std::move(description); }
    void SetPriceText(std::string price) { _priceText = std::move(price); }

    // The local flag "IAPPurchase_" + id is 1.
    virtual bool IsPurchased() const;
    void SetPurchasedFlag(bool purchased) const;

    // Reads "ProductID", "Title", "Description", "AttributionToken" (texts) from a JSON
    // object; a missing or non-text ProductID is an error (false). Other keys are left to
    // subclasses (ReadExtra).
    bool ReadJson(const nlohmann::json& object, std::string_view sourceName);

    // A product from one JSON entry: the class named by "Type" (a registered subclass of
    // IAPProduct; "ConsumableIAPProduct" when absent). nullptr with an error line when the
    // entry does not read.
    static std::shared_ptr<IAPProduct> FromJson(const nlohmann::json& object, std::string_view sourceName);

protected:
    virtual bool ReadExtra(const nlohmann::json& object, std::string_view sourceName) { return true; }

private:
    std::string _productID;
    std::string _title;
    std::string _description;
    std::string _priceText{UnknownPriceText};
    std::string _attributionToken;
};

} // namespace KaltroGames::Marketing::InAppPurchase
