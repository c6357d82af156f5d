#pragma once
// The app-tracking and rating-prompt tests' start: the marketing test state with a
// 1080 x 1920 screen and the pointer's event system, a facade on the real platforms (the
// analytics recorder writing to the test's folder), frames, pointer taps and the analytics
// file's lines.
#include "marketing/MarketingManager.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Scene.h"
#include "tests/marketing_adapters/MarketingScreenTest.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

class TrackingTest : public MarketingScreenTest {
protected:
    void SetUp() override {
        MarketingScreenTest::SetUp();
        _analyticsPath = (TempFolder() / "analytics.jsonl").string();
    }
    void TearDown() override {
        Stop();
        MarketingScreenTest::TearDown();
    }

    // A new run on the real platforms (or the Dummy ones); the store and files stay.
    void Start(const std::function<void(MarketingConfigs&)>& adjust = {}, bool useDummyPlatforms = false) {
        Stop();
        MarketingConfigs configs = OpenConfigs();
        configs.UseDummyPlatforms = useDummyPlatforms;
        configs.MarketingManagerLogLevel = 4; // info lines
        configs.RemoteConfigFilePath = (TempFolder() / "remote_config.json").string();
        configs.AnalyticsRecordFilePath = _analyticsPath;
        configs.LocalStoreSettingsFilePath = (TempFolder() / "local_store.json").string();
        configs.LocalStoreRecordFilePath = (TempFolder() / "store.purchases.json").string();
        if (adjust) adjust(configs);
        _facade = StartFacade(configs);
    }
    // The game quits: the facade goes, its panels with the scene.
    void Stop() {
        _facade.reset();
        MarketingConfigs::Instance = nullptr;
        Platform::Scene::Clear(true);
    }

    // The "tracking" lines of the analytics file, parsed.
    std::vector<nlohmann::json> TrackingLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream file(_analyticsPath);
        for (std::string line; std::getline(file, line);) {
            nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
            if (parsed.is_object() && parsed.value("kind", "") == "tracking") lines.push_back(std::move(parsed));
        }
        return lines;
    }

    // A pointer tap (down one frame, up the next) at a screen point.
    static void Tap(const Platform::Vector2& point) { TapAt(point); }

    std::string _analyticsPath;
};
