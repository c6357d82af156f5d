/*
 * Turns lists of pieces, wheels, levels and place indices into one line of text and back. Writers
 * make a string per entry and join them through Compose, which puts the version number in front.
 * Readers first let SplitForm compare that version with CurrentVersion, then split the body and
 * parse it entry by entry, logging and dropping a bad entry while the rest stands. The two piece
 * readers also take older text without a version, whose numbers OlderLevel converts to levels.
 * Text they cannot use gives the caller's default data, while the other readers return an empty
 * result.
 */
#include "core/savedata/SaveDataText.h"

#include "core/config/GameConfigs.h"
#include "platform/numbers/TextSplit.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

#include <charconv>
#include <cmath>
#include <set>
#include <utility>

namespace {

// Older text has no version in front, Current text has the version in use, and Foreign text has an
// unreadable or different one, which SplitForm has already logged.
enum class FormKind { Older, Current, Foreign };

// Body is a view into the text given to SplitForm, so that text must outlive the Form.
struct Form {
    FormKind Kind = FormKind::Foreign;
    std::string_view Body; // the whole text (older form) or the part after "#" (current form)
};

std::string RecordLabel(std::string_view record) {
    return record.empty() ? std::string("Saved list") : "Saved list \"" + std::string(record) + "\"";
}

// Writes the error line and nothing more; the caller still has to leave the entry out itself.
void LogDropped(std::string_view record, std::string_view entry, std::string_view reason) {
    Platform::Log::Error(RecordLabel(record) + ": entry \"" + std::string(entry) + "\" dropped (" +
                         std::string(reason) + ")");
}

// Plain decimal integer: an optional "-" and digits, nothing else; false on overflow.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and takes no leading "+", so a second sign after the operation
    // sign makes the number unreadable.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The end check refuses trailing text: "12x" parses as 12 but stops at the x. On failure out
    // keeps its old value.
    if (ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

// Splits "a<sep>b" at the first separator; false when there is none.
bool SplitPair(std::string_view text, char separator, std::string_view& first, std::string_view& second) {
    // Later separators stay in the second part: "1?2?3" splits into "1" and "2?3", and ParseInt
    // then refuses the latter.
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) return false;
    first = text.substr(0, at);
    second = text.substr(at + 1);
    return true;
}

// Decides by the text in front of the first version separator which reader path a record takes.
// Entries are not looked at here.
Form SplitForm(std::string_view text, std::string_view record) {
    const size_t hash = text.find(SaveDataText::VersionSeparator);
    // With nothing before the separator there is no version to check, so the text counts as older.
    // Empty text ends up here too, and the readers tell it apart themselves.
    if (hash == std::string_view::npos || hash == 0) return {FormKind::Older, text};
    int version = 0;
    if (!ParseInt(text.substr(0, hash), version)) {
        Platform::Log::Error(RecordLabel(record) + ": unreadable version in \"" + std::string(text.substr(0, hash)) +
                             "\"; using the default data");
        return {FormKind::Foreign, {}};
    }
    const int current = SaveDataText::CurrentVersion();
    // Higher and lower versions are refused alike; there is no conversion from one numbered
    // version to another, so raising the configured version sets aside all lists stored under the
    // previous one.
    if (version != current) {
        Platform::Log::Error(RecordLabel(record) + ": version " + std::to_string(version) + " is not " +
                             std::to_string(current) + "; using the default data");
        return {FormKind::Foreign, {}};
    }
    // The body may be empty: Compose writes an empty list as the version and separator alone.
    return {FormKind::Current, text.substr(hash + 1)};
}

// A record kind without an older form: text without a version is foreign (silent when empty,
// which is simply an absent record).
bool IsCurrentForm(const Form& form, std::string_view text, std::string_view record) {
    if (form.Kind == FormKind::Current) return true;
    // A Foreign form was already logged by SplitForm, so a second line is written just for older
    // text.
    if (form.Kind == FormKind::Older && !text.empty())
        Platform::Log::Error(RecordLabel(record) + ": text without a version; using the default data");
    return false;
}

// Must be true before entry[0] or entry.substr(1) is used, since an empty entry has no first
// character.
bool IsSign(std::string_view entry) {
    return !entry.empty() && (entry[0] == SaveDataText::AdditionSign || entry[0] == SaveDataText::MultiplicationSign);
}

// Any character other than the addition sign becomes Multiplication, so callers check IsSign
// first.
MathOperationType OperationOf(char sign) {
    return sign == SaveDataText::AdditionSign ? MathOperationType::Addition : MathOperationType::Multiplication;
}

// Counterpart of OperationOf for Addition and Multiplication. Both must change together, or stored
// pieces would read back with the other operation.
char SignOf(MathOperationType operation) {
    return operation == MathOperationType::Addition ? SaveDataText::AdditionSign : SaveDataText::MultiplicationSign;
}

// Used by the current-form readers; the older-form readers pass over entries without a sign
// silently.
void LogSkipped(std::string_view record, std::string_view entry) {
    LogDropped(record, entry, "not a saved entry");
}

// Round half to even in single precision; x is finite and small here.
float RoundHalfEven(float x) {
    float whole = std::floor(x);
    const float fraction = x - whole;
    // An exact half goes up from an odd whole number and stays at an even one: 2.5 gives 2, 3.5
    // gives 4.
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(whole, 2.f) != 0.f)) whole += 1.f;
    return whole;
}

// The level an older-form number stands for; value is above 0. Levels of the largest
// numbers stay far inside the int range (log2 < 32, value / 10 < 2^28).
int OlderLevel(char sign, int value) {
    // An addition level is the power of two nearest on the log scale: 8 gives 3, 1 gives 0, and 6
    // (log2 about 2.58) gives 3. A value of 0 would make the logarithm infinite, so callers filter
    // it out before.
    if (sign == SaveDataText::AdditionSign) {
        const float log = static_cast<float>(std::log2(static_cast<double>(value)));
        return static_cast<int>(RoundHalfEven(log));
    }
    // A multiplication level counts tens from zero: 10 gives 0, 20 gives 1, and 25 gives 2.5,
    // rounded to 2, so level 1. Values 1 to 5 round to 0 and give -1, which AcceptLevel then
    // drops.
    const float tenth = static_cast<float>(value) / 10.f;
    return static_cast<int>(RoundHalfEven(tenth)) - 1;
}

// Keeps the place indices seen so far: a place may hold one entry only.
class PlaceCheck {
public:
    // A negative count is treated as 0, so no place is accepted. The record name is held as a view
    // and must outlive the check.
    PlaceCheck(int placeCount, std::string_view record) : _count(placeCount < 0 ? 0 : placeCount), _record(record) {}

    // Accepting an entry also claims its place, so this has to be the last test an entry passes.
    // The first entry for a place wins and later ones are dropped.
    bool Accept(std::string_view entry, int place) {
        if (place < 0 || place >= _count) {
            LogDropped(_record, entry, "place " + std::to_string(place) + " outside 0.." + std::to_string(_count - 1));
            return false;
        }
        // insert reports false in second when the place was already in the set, so one call both
        // tests and claims.
        if (!_taken.insert(place).second) {
            LogDropped(_record, entry, "place " + std::to_string(place) + " already taken");
            return false;
        }
        return true;
    }

private:
    int _count;
    std::string_view _record;
    std::set<int> _taken;
};

// Needed because ParseInt accepts a minus sign and OlderLevel can return -1. There is no upper
// limit here.
bool AcceptLevel(std::string_view record, std::string_view entry, int level) {
    if (level >= 0) return true;
    LogDropped(record, entry, "level below 0");
    return false;
}

// Current form of number pieces: "+3_%0".
std::vector<OperationSaveEntry> ReadCurrentPieces(std::string_view body, std::string_view record) {
    std::vector<OperationSaveEntry> pieces;
    // An empty body is a list saved with no pieces and is returned as such; ReadPieces does not
    // replace it with the default data.
    if (body.empty()) return pieces;
    for (std::string_view entry : Platform::TextSplit::Split(body, SaveDataText::EntrySeparator)) {
        if (!IsSign(entry)) {
            LogSkipped(record, entry);
            continue;
        }
        int level = 0;
        if (!ParseInt(entry.substr(1), level)) {
            LogDropped(record, entry, "unreadable level");
            continue;
        }
        if (!AcceptLevel(record, entry, level)) continue;
        pieces.push_back({OperationOf(entry[0]), level});
    }
    return pieces;
}

// Older form of number pieces: "+8_%20"; nothing when a number does not parse.
std::optional<std::vector<OperationSaveEntry>> ReadOlderPieces(std::string_view text, std::string_view record) {
    // Empty text means nothing was saved, so the caller falls back to its default data.
    if (text.empty()) return std::nullopt;
    std::vector<OperationSaveEntry> pieces;
    for (std::string_view entry : Platform::TextSplit::Split(text, SaveDataText::EntrySeparator)) {
        if (!IsSign(entry)) continue;
        int value = 0;
        if (!ParseInt(entry.substr(1), value)) {
            Platform::Log::Error(RecordLabel(record) + ": unreadable older entry \"" + std::string(entry) +
                                 "\"; using the default data");
            // Unlike in the current form, one unreadable number discards the whole list, including
            // pieces already read.
            return std::nullopt;
        }
        // Has to come before OlderLevel, which needs a value above 0. Such an entry is dropped
        // alone and the list goes on.
        if (value <= 0) {
            LogDropped(record, entry, "older value of 0 or less");
            continue;
        }
        const int level = OlderLevel(entry[0], value);
        if (!AcceptLevel(record, entry, level)) continue;
        pieces.push_back({OperationOf(entry[0]), level});
    }
    return pieces;
}

// Current form of pieces in a place: "+2?5"; nothing for an empty list.
std::optional<std::vector<PlacedOperationSaveEntry>> ReadCurrentPlaced(std::string_view body, int placeCount,
                                                                       std::string_view record) {
    // Here an empty saved list leads to the default data, unlike in ReadCurrentPieces. A body
    // whose entries are all dropped still yields an empty list, not the defaults.
    if (body.empty()) return std::nullopt;
    std::vector<PlacedOperationSaveEntry> pieces;
    PlaceCheck places(placeCount, record);
    for (std::string_view entry : Platform::TextSplit::Split(body, SaveDataText::EntrySeparator)) {
        if (!IsSign(entry)) {
            LogSkipped(record, entry);
            continue;
        }
        std::string_view levelText, placeText;
        int level = 0, place = 0;
        // For "+2?5" the sign is cut off, then "2?5" splits into level 2 and place 5. The || order
        // matters: the two views are filled only once SplitPair succeeds.
        if (!SplitPair(entry.substr(1), SaveDataText::PlaceSeparator, levelText, placeText) ||
            !ParseInt(levelText, level) || !ParseInt(placeText, place)) {
            LogDropped(record, entry, "unreadable level or place");
            continue;
        }
        // The level is tested first so that an entry with a bad level does not claim a place that
        // a later good entry could use.
        if (!AcceptLevel(record, entry, level) || !places.Accept(entry, place)) continue;
        pieces.push_back({OperationOf(entry[0]), level, place});
    }
    return pieces;
}

// Older form of pieces in a place: "+4?3"; nothing when a number does not parse.
std::optional<std::vector<PlacedOperationSaveEntry>> ReadOlderPlaced(std::string_view text, int placeCount,
                                                                     std::string_view record) {
    if (text.empty()) return std::nullopt;
    std::vector<PlacedOperationSaveEntry> pieces;
    PlaceCheck places(placeCount, record);
    for (std::string_view entry : Platform::TextSplit::Split(text, SaveDataText::EntrySeparator)) {
        if (!IsSign(entry)) continue;
        std::string_view valueText, placeText;
        int value = 0, place = 0;
        if (!SplitPair(entry.substr(1), SaveDataText::PlaceSeparator, valueText, placeText) ||
            !ParseInt(valueText, value) || !ParseInt(placeText, place)) {
            Platform::Log::Error(RecordLabel(record) + ": unreadable older entry \"" + std::string(entry) +
                                 "\"; using the default data");
            // As in ReadOlderPieces, an unreadable entry gives up the whole list in favour of the
            // default data.
            return std::nullopt;
        }
        if (value <= 0) {
            LogDropped(record, entry, "older value of 0 or less");
            continue;
        }
        // Only the value is converted; the place index is kept as written. "+4?3" becomes an
        // addition piece of level 2 in place 3.
        const int level = OlderLevel(entry[0], value);
        if (!AcceptLevel(record, entry, level) || !places.Accept(entry, place)) continue;
        pieces.push_back({OperationOf(entry[0]), level, place});
    }
    return pieces;
}

template <typename T> std::vector<T> Copy(std::span<const T> items) { return std::vector<T>(items.begin(), items.end()); }

} // namespace

// A quick test of the version without logging or reading entries, so a true result does not mean
// that the entries parse.
bool SaveDataText::IsCurrentVersionList(std::string_view text) {
    const size_t hash = text.find(VersionSeparator);
    // The last condition makes a list with nothing after the separator count as false, even when
    // its version is right.
    if (hash == std::string_view::npos || hash == 0 || hash + 1 >= text.size()) return false;
    int version = 0;
    return ParseInt(text.substr(0, hash), version) && version == CurrentVersion();
}

int SaveDataText::CurrentVersion() {
    // Read anew on each call, so readers follow the config instance in place at that moment.
    if (GameConfigs::Instance != nullptr) return GameConfigs::Instance->SaveDataVersion;
    // Without an instance the version is the member default of GameConfigs, taken from a temporary
    // object on the first such call and kept from then on.
    static const int configuredDefault = GameConfigs().SaveDataVersion;
    return configuredDefault;
}

std::string SaveDataText::GetSaveString(MathOperationType operation, int level) {
    // to_string gives a std::string, so + puts the sign character in front of it as text instead
    // of adding numbers.
    return SignOf(operation) + std::to_string(level);
}

std::string SaveDataText::GetSaveString(MathOperationType operation, int level, int slotIndex) {
    return SignOf(operation) + std::to_string(level) + PlaceSeparator + std::to_string(slotIndex);
}

// Has no operation sign, so the piece readers would not take it as an entry.
std::string SaveDataText::GetSaveString(int level, int slotIndex) {
    return std::to_string(level) + PlaceSeparator + std::to_string(slotIndex);
}

// The column comes before the row; ReadWheelGrid splits the cell in the same order.
std::string SaveDataText::GetSaveString(int level, int slotIndexX, int slotIndexY) {
    return std::to_string(level) + PlaceSeparator + std::to_string(slotIndexX) + RowSeparator +
           std::to_string(slotIndexY);
}

// Joins entries as they are, without escaping, so none may contain the entry separator. Version 3
// with the entries "+3" and "%0" gives "3#+3_%0"; no entries give "3#". Readers accept the result
// only while CurrentVersion equals the version passed in.
std::string SaveDataText::Compose(std::span<const std::string> entries, int version) {
    std::string text = std::to_string(version);
    text += VersionSeparator;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) text += EntrySeparator;
        text += entries[i];
    }
    return text;
}

std::string SaveDataText::WritePieces(std::span<const OperationSaveEntry> pieces, int version) {
    std::vector<std::string> entries;
    entries.reserve(pieces.size());
    for (const OperationSaveEntry& p : pieces) entries.push_back(GetSaveString(p.Operation, p.Level));
    return Compose(entries, version);
}

// Does not check for shared or out-of-range places; the reader drops such entries when the text is
// loaded.
std::string SaveDataText::WritePlacedPieces(std::span<const PlacedOperationSaveEntry> pieces, int version) {
    std::vector<std::string> entries;
    entries.reserve(pieces.size());
    for (const PlacedOperationSaveEntry& p : pieces) entries.push_back(GetSaveString(p.Operation, p.Level, p.PlaceIndex));
    return Compose(entries, version);
}

std::string SaveDataText::WriteWheelGrid(std::span<const WheelGridSaveEntry> wheels, int version) {
    std::vector<std::string> entries;
    entries.reserve(wheels.size());
    for (const WheelGridSaveEntry& w : wheels) entries.push_back(GetSaveString(w.Level, w.Column, w.Row));
    return Compose(entries, version);
}

std::string SaveDataText::WriteLevels(std::span<const int> levels, int version) {
    std::vector<std::string> entries;
    entries.reserve(levels.size());
    for (int level : levels) entries.push_back(std::to_string(level));
    return Compose(entries, version);
}

// Indices and levels have the same text form. They differ in reading: ReadIndices refuses repeated
// and out-of-range numbers, ReadLevels keeps repeats.
std::string SaveDataText::WriteIndices(std::span<const int> indices, int version) {
    return WriteLevels(indices, version);
}

std::vector<OperationSaveEntry> SaveDataText::ReadPieces(std::string_view text,
                                                         std::span<const OperationSaveEntry> defaultData,
                                                         std::string_view recordName) {
    const Form form = SplitForm(text, recordName);
    switch (form.Kind) {
    case FormKind::Current:
        return ReadCurrentPieces(form.Body, recordName);
    case FormKind::Older:
        // The pieces are moved out of the optional, since returning *pieces alone would copy the
        // vector.
        if (auto pieces = ReadOlderPieces(form.Body, recordName)) return std::move(*pieces);
        return Copy(defaultData);
    case FormKind::Foreign:
        break;
    }
    return Copy(defaultData);
}

std::vector<PlacedOperationSaveEntry> SaveDataText::ReadPlacedPieces(
    std::string_view text, int placeCount, std::span<const PlacedOperationSaveEntry> defaultData,
    std::string_view recordName) {
    const Form form = SplitForm(text, recordName);
    std::optional<std::vector<PlacedOperationSaveEntry>> pieces;
    if (form.Kind == FormKind::Current)
        pieces = ReadCurrentPlaced(form.Body, placeCount, recordName);
    else if (form.Kind == FormKind::Older)
        pieces = ReadOlderPlaced(form.Body, placeCount, recordName);
    // Both helpers leave this empty when the defaults should apply, and a foreign form never sets
    // it. A list that lost all its entries is still set and is returned empty.
    if (pieces) return std::move(*pieces);
    return Copy(defaultData);
}

// No value means there was no usable saved list, or an empty one; an empty vector means entries
// were present but all were dropped. Accepted indices keep their order in the text.
std::optional<std::vector<int>> SaveDataText::ReadIndices(std::string_view text, int placeCount,
                                                          std::string_view recordName) {
    const Form form = SplitForm(text, recordName);
    if (!IsCurrentForm(form, text, recordName) || form.Body.empty()) return std::nullopt;
    std::vector<int> indices;
    PlaceCheck places(placeCount, recordName);
    for (std::string_view entry : Platform::TextSplit::Split(form.Body, EntrySeparator)) {
        int index = 0;
        if (!ParseInt(entry, index)) {
            LogDropped(recordName, entry, "unreadable index");
            continue;
        }
        if (places.Accept(entry, index)) indices.push_back(index);
    }
    return indices;
}

std::vector<WheelGridSaveEntry> SaveDataText::ReadWheelGrid(std::string_view text, int columnCount, int rowCount,
                                                            std::string_view recordName) {
    std::vector<WheelGridSaveEntry> wheels;
    const Form form = SplitForm(text, recordName);
    if (!IsCurrentForm(form, text, recordName) || form.Body.empty()) return wheels;
    // Negative sizes become 0, so the range test below refuses all cells.
    const int columns = columnCount < 0 ? 0 : columnCount;
    const int rows = rowCount < 0 ? 0 : rowCount;
    // A cell is a pair of numbers, so taken cells are kept here instead of in a PlaceCheck.
    std::set<std::pair<int, int>> taken;
    for (std::string_view entry : Platform::TextSplit::Split(form.Body, EntrySeparator)) {
        std::string_view levelText, cellText, columnText, rowText;
        int level = 0, column = 0, row = 0;
        // Two splits take the entry apart: first the level from the cell, then the cell into
        // column and row. A missing separator stops the chain before any number is parsed.
        if (!SplitPair(entry, PlaceSeparator, levelText, cellText) ||
            !SplitPair(cellText, RowSeparator, columnText, rowText) || !ParseInt(levelText, level) ||
            !ParseInt(columnText, column) || !ParseInt(rowText, row)) {
            LogDropped(recordName, entry, "unreadable wheel entry");
            continue;
        }
        if (!AcceptLevel(recordName, entry, level)) continue;
        if (column < 0 || column >= columns || row < 0 || row >= rows) {
            LogDropped(recordName, entry,
                       "cell outside " + std::to_string(columns) + " x " + std::to_string(rows) + " grid");
            continue;
        }
        // Comes after the level and range tests, so a refused wheel does not block its cell for a
        // later one.
        if (!taken.insert({column, row}).second) {
            LogDropped(recordName, entry, "cell already taken");
            continue;
        }
        wheels.push_back({level, column, row});
    }
    return wheels;
}

std::vector<int> SaveDataText::ReadLevels(std::string_view text, std::string_view recordName) {
    std::vector<int> levels;
    const Form form = SplitForm(text, recordName);
    if (!IsCurrentForm(form, text, recordName) || form.Body.empty()) return levels;
    for (std::string_view entry : Platform::TextSplit::Split(form.Body, EntrySeparator)) {
        int level = 0;
        if (!ParseInt(entry, level)) {
            LogDropped(recordName, entry, "unreadable level");
            continue;
        }
        // Repeated levels are kept. A dropped entry leaves no gap: if the second of three is
        // unreadable, the third becomes the second in the result.
        if (AcceptLevel(recordName, entry, level)) levels.push_back(level);
    }
    return levels;
}

// Returns the stored text unparsed; one of the readers above has to check its version and entries.
std::string SaveDataText::LoadRecord(std::string_view key, std::string_view defaultText) {
    return Platform::SettingsStore::GetString(key, defaultText);
}

// Writes the text as given. For a later read to accept it as current, it should come from Compose
// or a writer that uses it, with the current version.
void SaveDataText::StoreRecord(std::string_view key, std::string_view text) {
    Platform::SettingsStore::SetString(key, text);
}
