// Fuzz target: every saved-list reader (board pieces, socket and storage pieces, bought
// places, wheel grid, wheel board) on the input as a stored record. Whatever a reader accepts
// must survive being written and read again unchanged.
#include "core/savedata/SaveDataText.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr int Places = 16;
constexpr int Columns = 6;
constexpr int Rows = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Prepare();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<OperationSaveEntry> boardDefault = {{MathOperationType::Addition, 0}};

    const std::vector<OperationSaveEntry> pieces = SaveDataText::ReadPieces(text, boardDefault, "fuzz");
    for (const auto& p : pieces) FUZZ_CHECK(p.Level >= 0);
    FUZZ_CHECK(SaveDataText::ReadPieces(SaveDataText::WritePieces(pieces), {}) == pieces);

    const std::vector<PlacedOperationSaveEntry> placed = SaveDataText::ReadPlacedPieces(text, Places, {}, "fuzz");
    for (const auto& p : placed) FUZZ_CHECK(p.Level >= 0 && p.PlaceIndex >= 0 && p.PlaceIndex < Places);
    FUZZ_CHECK(SaveDataText::ReadPlacedPieces(SaveDataText::WritePlacedPieces(placed), Places) == placed);
    // Any number of places, the largest included, must be safe.
    (void)SaveDataText::ReadPlacedPieces(text, INT32_MAX);
    (void)SaveDataText::ReadPlacedPieces(text, -1);

    const std::optional<std::vector<int>> bought = SaveDataText::ReadIndices(text, Places, "fuzz");
    if (bought && !bought->empty()) {
        for (int i : *bought) FUZZ_CHECK(i >= 0 && i < Places);
        FUZZ_CHECK(SaveDataText::ReadIndices(SaveDataText::WriteIndices(*bought), Places) == bought);
    }
    (void)SaveDataText::ReadIndices(text, 0);

    const std::vector<WheelGridSaveEntry> wheels = SaveDataText::ReadWheelGrid(text, Columns, Rows, "fuzz");
    for (const auto& w : wheels) FUZZ_CHECK(w.Column >= 0 && w.Column < Columns && w.Row >= 0 && w.Row < Rows);
    FUZZ_CHECK(SaveDataText::ReadWheelGrid(SaveDataText::WriteWheelGrid(wheels), Columns, Rows) == wheels);

    const std::vector<int> levels = SaveDataText::ReadLevels(text, "fuzz");
    FUZZ_CHECK(SaveDataText::ReadLevels(SaveDataText::WriteLevels(levels)) == levels);
    return 0;
}
