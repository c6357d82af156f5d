#pragma once
// LocalStoreSettings: how the local purchase simulator behaves, read from a small JSON file
// (like the local remote values): how long the store takes to become usable, whether it
// fails to start (and with which error), and an answer given to every purchase instead of
// showing the purchase sheet. The file is MarketingConfigs::LocalStoreSettingsFilePath, else
// $NUMBERDROP_LOCAL_STORE, else SettingsStore::DataDirectory() + "/local_store.json".
// A missing file means the defaults; a malformed file or value gives one error line and
// the default of what failed.
//
//   {"InitializeDelay": 1.0,        seconds of real time until the store is ready
//    "InitializeError": "",         not empty: the store fails to start with this error
//    "Answer": "",                  "" (show the sheet), "Buy", "Cancel", "Fail" or "Pending"
//    "PendingAnswer": "",           "" (wait for the sheet), "Approve" or "Decline"
//    "PendingDelay": 2.0}           seconds of real time before PendingAnswer is given
#include <optional>
#include <string>
#include <string_view>

namespace KaltroGames::Marketing::InAppPurchase {

// What the player (or the settings) answers to a purchase request.
enum class LocalStoreAnswer { None = 0, Buy = 1, Cancel = 2, Fail = 3, Pending = 4 };
// How a purchase waiting for approval ends.
enum class LocalStorePendingAnswer { None = 0, Approve = 1, Decline = 2 };

struct LocalStoreSettings {
    static constexpr std::string_view PathVariable = "NUMBERDROP_LOCAL_STORE";
    static constexpr float DefaultInitializeDelay = 1.f;

    float InitializeDelay = DefaultInitializeDelay;
    std::string InitializeError;
    LocalStoreAnswer Answer = LocalStoreAnswer::None;
    LocalStorePendingAnswer PendingAnswer = LocalStorePendingAnswer::None;
    float PendingDelay = 2.f;

    static std::string DefaultPath();
    // The settings of the file; the defaults when it is missing. loaded (optional) tells
    // whether a file was read.
    static LocalStoreSettings LoadFromFile(const std::string& path, bool* loaded = nullptr);
    static LocalStoreSettings LoadFromText(std::string_view jsonText, std::string_view sourceName);

    static std::optional<LocalStoreAnswer> ParseAnswer(std::string_view text);
    static std::optional<LocalStorePendingAnswer> ParsePendingAnswer(std::string_view text);
    static std::string_view AnswerName(LocalStoreAnswer answer);
};

} // namespace KaltroGames::Marketing::InAppPurchase
