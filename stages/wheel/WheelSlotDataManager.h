#pragma once
// WheelSlotDataManager: the wheel grid's saved text "WheelSlotSaveData": the save version,
// "#", then level "?" column "*" row per wheel, joined by "_" ("110#3?0*0_5?0*1"). Readable
// entries of a damaged text are kept (each dropped one gets an error line); levels below 1,
// cells outside the grid and taken cells are dropped; reading never throws.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kaltro::Tallix::WheelSystem {

class WheelSlotDataManager {
public:
    struct Data {
        int level = 0;
        int slotIndexX = 0;
        int slotIndexY = 0;

        bool operator==(const Data&) const = default;
    };

    // The grid's size bounds the cells that are read back.
    WheelSlotDataManager(int xCount, int yCount) : _xCount(xCount), _yCount(yCount) {}

    void SaveData(const std::vector<Data>& data);
    // The stored list, or the default (empty) when it cannot be read.
    std::vector<Data> LoadData();
    // The list of a current-version text; none for any other text.
    std::optional<std::vector<Data>> LoadData_v110(std::string_view text) const;
    std::vector<Data> GenerateDefaultData() const { return {}; }
    // Stores the empty text.
    void ResetSaveData();

    std::string WheelSlotSaveData() const;
    void SetWheelSlotSaveData(std::string_view text);

    // The text SaveData writes for the list (no store access).
    static std::string Compose(const std::vector<Data>& data);

private:
    std::vector<Data> Read(std::string_view text) const;
    int _xCount = 0;
    int _yCount = 0;
};

} // namespace Kaltro::Tallix::WheelSystem
