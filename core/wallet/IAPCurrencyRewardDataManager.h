#pragma once
// IAPCurrencyRewardDataManager: the record of claimed next-map gold rewards, the text under
// "IAPCurrencyRewardLevelSaveData": entries separated by "##", each an integer, 1 meaning the
// reward of the map at that position was claimed. Empty entries are skipped when reading; an
// entry that is not an integer reads as not claimed (with an error line).
#include <string_view>
#include <vector>

class IAPCurrencyRewardDataManager {
public:
    static constexpr std::string_view SeperatorChars = "##";

    // The claimed flags in record order; false when the record is empty or absent.
    bool TryLoad(std::vector<bool>& claimed) const;
    // The entry at the current map index (LinearLevelIndex); false when there is none.
    bool IsCurrentLevelIAPRewardClaimed() const;
    // Appends "##" and "1" to the stored record.
    void Save();
};
