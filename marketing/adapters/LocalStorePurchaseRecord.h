#pragma once
// LocalStorePurchaseRecord: the local purchase simulator's own books, kept apart from the
// game's settings store (as a real store keeps its records on its servers): the products
// owned for good (non-consumables, with the transaction that bought them), the purchases
// still waiting for approval, and the number of the next transaction. Written whole after
// every change; a missing file is an empty record, a damaged one gives one error line and
// an empty record (the damaged file is left as it is until the next write replaces it).
//
// Where it lives: MarketingConfigs::LocalStoreRecordFilePath when set; else next to the open
// settings store ("<folder>/<store name without extension>.purchases.json"); else, with no
// store open, SettingsStore::DataDirectory() + "/store.purchases.json".
//
//   {"Version": 1, "NextTransaction": 3,
//    "Owned":   [{"ProductID": "no_ads", "TransactionID": "LS-000001"}],
//    "Pending": [{"ProductID": "gold_pack_2", "TransactionID": "LS-000002"}]}
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KaltroGames::Marketing::InAppPurchase {

class LocalStorePurchaseRecord {
public:
    static constexpr int Version = 1;

    struct Entry {
        std::string ProductID;
        std::string TransactionID;
    };

    // The record's file for a settings store file (see above); storePath may be empty.
    static std::string PathNextToStore(const std::string& storePath);
    // PathNextToStore of the open settings store (or the data folder's default).
    static std::string DefaultPath();

    // Reads the file (replacing what is held); false when it was damaged (then empty).
    bool Load(const std::string& path);
    // Writes the whole record to the file it was loaded from; false (and an error line) on failure.
    bool Save() const;
    const std::string& Path() const { return _path; }

    // A new transaction identifier ("LS-" and six digits or more); the counter is saved with
    // the next Save.
    std::string NextTransactionID();

    const std::vector<Entry>& Owned() const { return _owned; }
    const std::vector<Entry>& Pending() const { return _pending; }
    const Entry* FindOwned(std::string_view productID) const;
    const Entry* FindPending(std::string_view productID) const;
    bool IsOwned(std::string_view productID) const { return FindOwned(productID) != nullptr; }

    // Adds (or replaces the transaction of) an owned product.
    void AddOwned(std::string productID, std::string transactionID);
    void AddPending(std::string productID, std::string transactionID);
    // Removes the pending entry of the transaction; false when there is none.
    bool RemovePending(std::string_view transactionID);

private:
    std::string _path;
    std::vector<Entry> _owned;
    std::vector<Entry> _pending;
    int64_t _nextTransaction = 1;
};

} // namespace KaltroGames::Marketing::InAppPurchase
