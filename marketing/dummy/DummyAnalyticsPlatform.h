#pragma once
// DummyAnalyticsPlatform: the stand-in analytics platform: ready at once; it sends nothing
// (the manager's own log lines show every call).
#include "marketing/Analytics/AnalyticsPlatformBase.h"

namespace KaltroGames::Marketing::Analytics {

class DummyAnalyticsPlatform : public AnalyticsPlatformBase {
public:
    bool IsDummy() const override { return true; }
    void SendEvent(std::string_view, int, const Parameters*) override {}
    void SendMarketingEvent(std::string_view, int, const Parameters*) override {}
    void LevelStarted(int, std::string_view, const Parameters*) override {}
    void LevelCompleted(int, std::string_view, const Parameters*) override {}
    void LevelFailed(int, std::string_view, const Parameters*) override {}
    void Transaction(std::string_view, int, int64_t, int64_t, std::string_view) override {}

protected:
    void OnInitialize() override { InitializeCompleted(true); }
};

} // namespace KaltroGames::Marketing::Analytics
