#pragma once
// SlotDataManager: the two saved texts of a map's sockets: the bumpers standing in them (with
// their socket index) and the indices of the sockets the player owns, each in the saved list
// text ("110#+2?1_%0?4", "110#0_2_4_7_9").
#include <optional>
#include <string>
#include <vector>

#include "core/savedata/MathOperationType.h"

class SlotDataManager {
public:
    struct Data {
        MathOperationType operation = MathOperationType::Addition;
        int level = 0;
        int slotIndex = 0;

        bool operator==(const Data&) const = default;
    };

    SlotDataManager(std::string dataPrefKey, std::string acquiredDataPrefKey);

    const std::string& DataPrefKey() const { return _dataPrefKey; }
    const std::string& AcquiredDataPrefKey() const { return _acquiredDataPrefKey; }

    // The stored texts ("" when absent).
    std::string LastSavedMathOperatorOnBoardData() const;
    void SetLastSavedMathOperatorOnBoardData(const std::string& text);
    std::string AcquiredSlotsSaveData() const;
    void SetAcquiredSlotsSaveData(const std::string& text);

    void SaveData(const std::vector<Data>& data);
    // The saved bumpers whose socket lies in 0 .. slotCount - 1; an entry on a socket already
    // taken by an earlier entry is dropped (the first stays). Never fails: unreadable text,
    // another version or "110#" give the default (empty) list.
    std::vector<Data> LoadData(int slotCount) const;
    void SaveAcquiredData(const std::vector<int>& indices);
    // The owned socket indices in 0 .. slotCount - 1; nothing for absent, foreign or empty text.
    std::optional<std::vector<int>> LoadAcquiredData(int slotCount) const;
    // Both texts become "".
    void ResetSaveData();
    static std::vector<Data> GenerateDefaultData() { return {}; }

private:
    std::string _dataPrefKey;
    std::string _acquiredDataPrefKey;
};
