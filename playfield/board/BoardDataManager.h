#pragma once
// BoardDataManager: the pieces of one merge board as one saved text in the settings store,
// "110#+0_+2_%1" (version, "#", one entry per piece: "+" level for addition, "%" level for
// any other operation). Reading also takes the older form without a version ("+8_%15": the
// addition number, or ten times the multiplication factor). Each board has its own key and
// the text used when that key is absent.
#include <string>
#include <vector>

#include "core/savedata/MathOperationType.h"

class BoardDataManager {
public:
    struct Data {
        MathOperationType operation = MathOperationType::Addition;
        int level = 0;

        bool operator==(const Data&) const = default;
    };

    BoardDataManager(std::string dataPrefKey, std::string dataDefaultValue);

    const std::string& DataPrefKey() const { return _dataPrefKey; }
    const std::string& DataDefaultValue() const { return _dataDefaultValue; }

    // The stored text, or the default text when the key is absent.
    std::string LastSavedMathOperatorOnBoardData() const;
    void SetLastSavedMathOperatorOnBoardData(const std::string& text);

    // Writes the current form.
    void SaveData(const std::vector<Data>& data);
    // The saved pieces in saved order. "110#" is an empty board; an empty or unreadable older
    // text, another version or an unreadable version give GenerateDefaultData(). Entries of
    // the current form with an unknown first character are skipped.
    std::vector<Data> LoadData() const;
    // Two addition pieces of level 0.
    static std::vector<Data> GenerateDefaultData();

private:
    std::string _dataPrefKey;
    std::string _dataDefaultValue;
};
