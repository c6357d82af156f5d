#pragma once
// SaveDataText: the text form of every list the game keeps across restarts (board pieces,
// socket bumpers, storage pieces, bought places, the wheel grid and wheel board).
//
// Current form: the save version (GameConfigs::SaveDataVersion, 110), "#", then the entries
// joined by "_" ("110#" is an empty list). Entries:
//   number piece      "+3", "%0"          ("+" Addition, "%" any other operation; level)
//   piece in a place  "+2?5"              (level, "?", place index)
//   wheel in the grid "4?2*3"             (level, "?", column, "*", row)
//   level only        "4"                 (wheel board)
//   index             "7"                 (bought sockets, storage cells, areas, sources)
// Older form (pieces only): no version; "+N" is an addition piece of level
// round-half-even(log2 N), "%N" a multiplication piece of level round-half-even(N / 10) - 1.
//
// Reading: a first "#" after at least one character splits off the version; only the current
// version is read, any other gives the owner's default data. Text without such a "#" is read
// in the older form where one exists (pieces), else it gives the default data. An entry that
// cannot stand (a level below 0, an older value of 0 or less, a place outside the owner's
// cells or already taken, a number that does not parse) is dropped with an error line and the
// rest of the list is kept; entries starting with an unknown character are skipped (with an
// error line in the current form, silently in the older one).
// recordName (the settings key, for instance) only names the record in log lines.
#include "core/savedata/MathOperationType.h"
#include "core/savedata/OperationSaveEntry.h"
#include "core/savedata/PlacedOperationSaveEntry.h"
#include "core/savedata/WheelGridSaveEntry.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SaveDataText {
public:
    // The version used when no configuration is published yet.
    static constexpr int DefaultVersion = 110;
    static constexpr char VersionSeparator = '#';
    static constexpr char EntrySeparator = '_';
    static constexpr char PlaceSeparator = '?';
    static constexpr char RowSeparator = '*';
    static constexpr char AdditionSign = '+';
    static constexpr char MultiplicationSign = '%';

    // GameConfigs::Instance->SaveDataVersion, or the configuration's default before start-up.
    static int CurrentVersion();
    // A version before the first "#" (after at least one character) that reads as the current
    // one, with entries after it. Logs nothing: the readers log the other forms.
    static bool IsCurrentVersionList(std::string_view text);

    // Entry texts.
    static std::string GetSaveString(MathOperationType operation, int level);                // "+3"
    static std::string GetSaveString(MathOperationType operation, int level, int slotIndex); // "+3?5"
    static std::string GetSaveString(int level, int slotIndex);                              // "3?5"
    static std::string GetSaveString(int level, int slotIndexX, int slotIndexY);             // "3?2*4"

    // Whole records: version, "#", entries joined by "_".
    static std::string Compose(std::span<const std::string> entries, int version = CurrentVersion());
    static std::string WritePieces(std::span<const OperationSaveEntry> pieces, int version = CurrentVersion());
    static std::string WritePlacedPieces(std::span<const PlacedOperationSaveEntry> pieces,
                                         int version = CurrentVersion());
    static std::string WriteWheelGrid(std::span<const WheelGridSaveEntry> wheels, int version = CurrentVersion());
    static std::string WriteLevels(std::span<const int> levels, int version = CurrentVersion());
    static std::string WriteIndices(std::span<const int> indices, int version = CurrentVersion());

    // Number pieces (merge boards). "110#" is an empty board; an empty or unreadable older
    // text, or another version, gives defaultData.
    static std::vector<OperationSaveEntry> ReadPieces(std::string_view text,
                                                      std::span<const OperationSaveEntry> defaultData,
                                                      std::string_view recordName = {});
    // Pieces in a place (sockets, storage); place indices must lie in 0 .. placeCount - 1.
    // "110#", an empty or unreadable older text, or another version, gives defaultData.
    static std::vector<PlacedOperationSaveEntry> ReadPlacedPieces(
        std::string_view text, int placeCount, std::span<const PlacedOperationSaveEntry> defaultData = {},
        std::string_view recordName = {});
    // Bought places (indices in 0 .. placeCount - 1). Nothing (nothing bought) for text without
    // a version, another version or "110#".
    static std::optional<std::vector<int>> ReadIndices(std::string_view text, int placeCount,
                                                       std::string_view recordName = {});
    // The wheel grid (cells in columnCount x rowCount); anything but the current form is empty.
    static std::vector<WheelGridSaveEntry> ReadWheelGrid(std::string_view text, int columnCount, int rowCount,
                                                         std::string_view recordName = {});
    // The wheel board's levels in board order; anything but the current form is empty.
    static std::vector<int> ReadLevels(std::string_view text, std::string_view recordName = {});

    // The text stored under key, or defaultText when the key is absent.
    static std::string LoadRecord(std::string_view key, std::string_view defaultText = {});
    static void StoreRecord(std::string_view key, std::string_view text);
};
