#pragma once
// RecordingAnalyticsPlatform: keeps every analytics call in a local file, one JSON object per
// line, so that a session's events can be read back: the file is
// MarketingConfigs::AnalyticsRecordFilePath, else SettingsStore::DataDirectory() +
// "/analytics.jsonl". Lines look like
//   {"kind":"event","channel":"plain","name":"shop_open","level":3,"params":{...}}
//   {"kind":"level","report":"started","level":3,"levelId":"12","params":{...}}
//   {"kind":"transaction","type":"money","level":3,"amount":25,"finalAmount":125,"source":"Grinder"}
// "params" holds "strings", "ints", "doubles" (objects in set order) and "custom" when set,
// and is null for no parameters. A file that cannot be opened gives one error line; the
// platform then records nothing.
#include "marketing/Analytics/AnalyticsPlatformBase.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdio>
#include <string>

namespace KaltroGames::Marketing::Analytics {

class RecordingAnalyticsPlatform : public AnalyticsPlatformBase {
public:
    static std::string DefaultPath();

    RecordingAnalyticsPlatform() = default;
    ~RecordingAnalyticsPlatform() override;
    RecordingAnalyticsPlatform(const RecordingAnalyticsPlatform&) = delete;
    RecordingAnalyticsPlatform& operator=(const RecordingAnalyticsPlatform&) = delete;

    const std::string& Path() const { return _path; }
    // Appends one line to the file (flushed at once); nothing when the file is not open. The
    // local app-tracking platforms write their "tracking" lines through it.
    void WriteLine(const nlohmann::ordered_json& line);

    void SendEvent(std::string_view eventName, int readableLinearLevelIndex, const Parameters* parameters) override;
    void SendMarketingEvent(std::string_view eventName, int readableLinearLevelIndex,
                            const Parameters* parameters) override;
    void LevelStarted(int readableLinearLevelIndex, std::string_view levelID, const Parameters* parameters) override;
    void LevelCompleted(int readableLinearLevelIndex, std::string_view levelID, const Parameters* parameters) override;
    void LevelFailed(int readableLinearLevelIndex, std::string_view levelID, const Parameters* parameters) override;
    void Transaction(std::string_view type, int readableLinearLevelIndex, int64_t amount, int64_t finalAmount,
                     std::string_view source) override;

protected:
    // Opens the file for appending, then reports Done (Failed when it cannot be opened).
    void OnInitialize() override;

private:
    void Level(std::string_view report, int index, std::string_view levelID, const Parameters* parameters);

    std::string _path;
    std::FILE* _file = nullptr;
};

} // namespace KaltroGames::Marketing::Analytics
