#pragma once
// WheelBoardSlotDataManager: the spare-wheel board's saved text "WheelBoardSlotSaveData": the
// save version, "#", then the levels of the held wheels in board order joined by "_"
// ("110#4_2"). Readable levels of a damaged text are kept (each dropped one gets an error
// line); levels below 1 are dropped; reading never throws.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kaltro::Tallix::WheelSystem {

class WheelBoardSlotDataManager {
public:
    struct Data {
        int level = 0;

        bool operator==(const Data&) const = default;
    };

    void SaveData(const std::vector<Data>& data);
    // The stored list, or the default (empty) when it cannot be read.
    std::vector<Data> LoadData();
    // The list of a current-version text; none for any other text.
    std::optional<std::vector<Data>> LoadData_v110(std::string_view text) const;
    std::vector<Data> GenerateDefaultData() const { return {}; }
    // Stores the empty text.
    void ResetSaveData();

    std::string WheelBoardSlotSaveData() const;
    void SetWheelBoardSlotSaveData(std::string_view text);

    // The text SaveData writes for the list (no store access).
    static std::string Compose(const std::vector<Data>& data);

private:
    std::vector<Data> Read(std::string_view text) const;
};

} // namespace Kaltro::Tallix::WheelSystem
