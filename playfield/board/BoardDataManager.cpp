/*
 * Converts a board's pieces to and from the save-entry type, leaving the text format to
 * SaveDataText and keeping the pieces in order. Nothing is cached, so each load reads the store
 * again and each save replaces the whole record.
 */
#include "playfield/board/BoardDataManager.h"

#include <utility>

#include "core/savedata/OperationSaveEntry.h"
#include "core/savedata/SaveDataText.h"
#include "platform/store/SettingsStore.h"

BoardDataManager::BoardDataManager(std::string dataPrefKey, std::string dataDefaultValue)
    : _dataPrefKey(std::move(dataPrefKey)), _dataDefaultValue(std::move(dataDefaultValue)) {}

std::string BoardDataManager::LastSavedMathOperatorOnBoardData() const {
    return SaveDataText::LoadRecord(_dataPrefKey, _dataDefaultValue);
}

void BoardDataManager::SetLastSavedMathOperatorOnBoardData(const std::string& text) {
    SaveDataText::StoreRecord(_dataPrefKey, text);
}

void BoardDataManager::SaveData(const std::vector<Data>& data) {
    std::vector<OperationSaveEntry> pieces;
    pieces.reserve(data.size());
    for (const Data& d : data) pieces.push_back({d.operation, d.level});
    SetLastSavedMathOperatorOnBoardData(SaveDataText::WritePieces(pieces));
}

// There are two fallbacks: an absent key yields _dataDefaultValue, which is parsed like a saved
// text, while the default pieces are handed to ReadPieces for text it cannot use.
std::vector<BoardDataManager::Data> BoardDataManager::LoadData() const {
    std::vector<OperationSaveEntry> defaults;
    for (const Data& d : GenerateDefaultData()) defaults.push_back({d.operation, d.level});
    const std::vector<OperationSaveEntry> pieces =
        SaveDataText::ReadPieces(LastSavedMathOperatorOnBoardData(), defaults, _dataPrefKey);
    std::vector<Data> data;
    data.reserve(pieces.size());
    for (const OperationSaveEntry& p : pieces) data.push_back({p.Operation, p.Level});
    return data;
}

// Independent of _dataDefaultValue, so a board whose default text describes other pieces still
// falls back to these two when its saved text is unreadable.
std::vector<BoardDataManager::Data> BoardDataManager::GenerateDefaultData() {
    return {{MathOperationType::Addition, 0}, {MathOperationType::Addition, 0}};
}
