/*
 * Holds the store's purchases in memory and mirrors them to one JSON file. Load sets the path that
 * Save later writes to, so it has to run first; a change made through the other methods stays in
 * memory until the caller saves. Loading is all or nothing: a fault in any list leaves both lists
 * empty and the counter at 1. Owned entries are kept one per product, while pending entries are
 * told apart by transaction.
 */
#include "marketing/adapters/LocalStorePurchaseRecord.h"

#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace KaltroGames::Marketing::InAppPurchase {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The entries of one list; false when the list or an entry is malformed.
bool ReadEntries(const Json& object, const char* key, std::vector<LocalStorePurchaseRecord::Entry>& out) {
    const auto it = object.find(key);
    // A list that is absent counts as empty, not as damage.
    if (it == object.end()) return true;
    if (!it->is_array()) return false;
    for (const Json& item : *it) {
        if (!item.is_object()) return false;
        const auto id = item.find("ProductID");
        const auto transaction = item.find("TransactionID");
        // One entry without a usable product ID rejects the whole file, whereas a missing
        // transaction ID is accepted and left empty. Entries read before the fault stay in out, so
        // the caller has to clear it.
        if (id == item.end() || !id->is_string() || id->get<std::string>().empty()) return false;
        LocalStorePurchaseRecord::Entry entry;
        entry.ProductID = id->get<std::string>();
        if (transaction != item.end() && transaction->is_string()) entry.TransactionID = transaction->get<std::string>();
        out.push_back(std::move(entry));
    }
    return true;
}

Json WriteEntries(const std::vector<LocalStorePurchaseRecord::Entry>& entries) {
    Json list = Json::array();
    for (const auto& entry : entries) {
        Json item = Json::object();
        item["ProductID"] = entry.ProductID;
        item["TransactionID"] = entry.TransactionID;
        list.push_back(std::move(item));
    }
    return list;
}

} // namespace

std::string LocalStorePurchaseRecord::PathNextToStore(const std::string& storePath) {
    if (storePath.empty()) return Platform::SettingsStore::DataDirectory() + "/store.purchases.json";
    const fs::path store(storePath);
    // "saves/game.db" gives "saves/game.purchases.json"; a path ending in a slash has no stem and
    // falls back to "store".
    const std::string stem = store.stem().string().empty() ? std::string("store") : store.stem().string();
    return (store.parent_path() / (stem + ".purchases.json")).string();
}

std::string LocalStorePurchaseRecord::DefaultPath() {
    return PathNextToStore(Platform::SettingsStore::IsOpen() ? Platform::SettingsStore::Path() : std::string());
}

bool LocalStorePurchaseRecord::Load(const std::string& path) {
    // Set before anything can fail, so Save has a target even after a missing or damaged file.
    _path = path;
    _owned.clear();
    _pending.clear();
    _nextTransaction = 1;
    std::error_code error;
    // With an error code passed, exists does not throw; a path that cannot be queried is treated
    // as missing.
    if (!fs::exists(path, error)) return true;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    if (file) contents << file.rdbuf();
    const std::string text = contents.str();
    // The false argument makes malformed text come back as a discarded value instead of an
    // exception.
    const Json parsed = Json::parse(text, nullptr, false);
    // A file that failed to open is neither good nor at its end, so it counts as damaged rather
    // than as an empty record.
    bool clean = file.good() || file.eof();
    clean = clean && !parsed.is_discarded() && parsed.is_object();
    if (clean) {
        const auto version = parsed.find("Version");
        clean = version != parsed.end() && version->is_number_integer() && version->get<int64_t>() == Version;
    }
    if (clean) clean = ReadEntries(parsed, "Owned", _owned) && ReadEntries(parsed, "Pending", _pending);
    if (clean) {
        // A missing, non-integer or non-positive counter keeps the 1 set above, then is raised to
        // at least the number of entries plus one: two owned and one pending give 4.
        const auto next = parsed.find("NextTransaction");
        if (next != parsed.end() && next->is_number_integer() && next->get<int64_t>() > 0)
            _nextTransaction = next->get<int64_t>();
        // Never hand out a number again, even when the counter was lost.
        _nextTransaction = std::max<int64_t>(_nextTransaction, static_cast<int64_t>(_owned.size() + _pending.size()) + 1);
        return true;
    }
    Platform::Log::Error("Local store purchase record \"" + path +
                         "\" is damaged or of another version; the store starts with no purchases");
    // ReadEntries may have filled the lists before it met the fault.
    _owned.clear();
    _pending.clear();
    _nextTransaction = 1;
    return false;
}

bool LocalStorePurchaseRecord::Save() const {
    if (_path.empty()) return false;
    Json root = Json::object();
    root["Version"] = Version;
    root["NextTransaction"] = _nextTransaction;
    root["Owned"] = WriteEntries(_owned);
    root["Pending"] = WriteEntries(_pending);
    std::error_code error;
    const fs::path target(_path);
    // The error is not looked at here; a folder that could not be made shows up as a failed open
    // below.
    if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), error);
    // Written beside and moved over, so a crash mid-write never leaves half a record.
    const fs::path temporary = target.string() + ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << root.dump(2) << '\n';
        if (!file) {
            Platform::Log::Error("Local store purchase record \"" + _path + "\" cannot be written");
            return false;
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        Platform::Log::Error("Local store purchase record \"" + _path + "\" cannot be written: " + error.message());
        // This call overwrites error, which is why the message is logged first. The previous
        // record stays in place.
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

std::string LocalStorePurchaseRecord::NextTransactionID() {
    char text[32];
    // Six digits are a minimum width: 1 gives "LS-000001" and 1000000 gives "LS-1000000".
    std::snprintf(text, sizeof(text), "LS-%06lld", static_cast<long long>(_nextTransaction++));
    return text;
}

// The pointer refers into the list, so a later AddOwned or Load can invalidate it.
const LocalStorePurchaseRecord::Entry* LocalStorePurchaseRecord::FindOwned(std::string_view productID) const {
    for (const Entry& entry : _owned)
        if (entry.ProductID == productID) return &entry;
    return nullptr;
}

const LocalStorePurchaseRecord::Entry* LocalStorePurchaseRecord::FindPending(std::string_view productID) const {
    for (const Entry& entry : _pending)
        if (entry.ProductID == productID) return &entry;
    return nullptr;
}

void LocalStorePurchaseRecord::AddOwned(std::string productID, std::string transactionID) {
    for (Entry& entry : _owned) {
        if (entry.ProductID == productID) {
            entry.TransactionID = std::move(transactionID);
            return;
        }
    }
    _owned.push_back({std::move(productID), std::move(transactionID)});
}

void LocalStorePurchaseRecord::AddPending(std::string productID, std::string transactionID) {
    // Duplicates are not checked, so one product may wait under several transactions; FindPending
    // then returns the first.
    _pending.push_back({std::move(productID), std::move(transactionID)});
}

bool LocalStorePurchaseRecord::RemovePending(std::string_view transactionID) {
    // Matched by transaction because the product ID need not be unique among pending entries.
    const auto it = std::find_if(_pending.begin(), _pending.end(),
                                 [&](const Entry& entry) { return entry.TransactionID == transactionID; });
    if (it == _pending.end()) return false;
    _pending.erase(it);
    return true;
}

} // namespace KaltroGames::Marketing::InAppPurchase
