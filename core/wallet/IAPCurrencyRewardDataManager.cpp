/*
 * Reads and extends a claim record that lives only as text in the settings store, so nothing is
 * kept in the object between calls. TryLoad turns the text into flags,
 * IsCurrentLevelIAPRewardClaimed picks the flag at the saved map index, counted from 0, and Save
 * lengthens the text by one entry.
 */
#include "core/wallet/IAPCurrencyRewardDataManager.h"

#include <charconv>
#include "platform/numbers/TextFormat.h"
#include <string>

#include "core/constants/PlayerPrefKeys.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

using Platform::SettingsStore;

bool IAPCurrencyRewardDataManager::TryLoad(std::vector<bool>& claimed) const {
    claimed.clear();
    const std::string text = SettingsStore::GetString(PlayerPrefKeys::IAPCurrencyRewardLevelSaveData, "");
    if (text.empty()) return false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(SeperatorChars, start);
        if (end == std::string::npos) end = text.size();
        const std::string_view entry(text.data() + start, end - start);
        if (!entry.empty()) {
            int value = 0;
            const auto [ptr, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
            if (ec != std::errc() || ptr != entry.data() + entry.size()) {
                Platform::Log::Error(
                    Platform::TextFormat::Format("IAPCurrencyRewardLevelSaveData entry \"{0}\" is not an integer; "
                                                 "read as not claimed.",
                                                 entry));
                // from_chars keeps the digits it read before it stopped, so "1x" leaves 1 in
                // value; without this reset the entry would count as claimed.
                value = 0;
            }
            claimed.push_back(value == 1);
        }
        if (end == text.size()) break;
        start = end + SeperatorChars.size();
    }
    // A text of separators alone, such as "####", yields no flags and so counts as no record.
    return !claimed.empty();
}

bool IAPCurrencyRewardDataManager::IsCurrentLevelIAPRewardClaimed() const {
    std::vector<bool> claimed;
    if (!TryLoad(claimed)) return false;
    const int index = SettingsStore::GetInt(PlayerPrefKeys::LinearLevelIndex, 0);
    if (index < 0 || static_cast<size_t>(index) >= claimed.size()) return false;
    return claimed[static_cast<size_t>(index)];
}

// On an absent record the first call stores "##1", whose leading empty entry TryLoad skips; the
// next call makes it "##1##1", read as two claimed flags.
void IAPCurrencyRewardDataManager::Save() {
    std::string text = SettingsStore::GetString(PlayerPrefKeys::IAPCurrencyRewardLevelSaveData, "");
    text += SeperatorChars;
    text += "1";
    SettingsStore::SetString(PlayerPrefKeys::IAPCurrencyRewardLevelSaveData, text);
}
