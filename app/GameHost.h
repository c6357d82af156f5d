#pragma once
// GameHost: owns the start-up and shut-down of the engine services around the frame loop,
// in a window or headless.
#include <string>

#include "app/AppOptions.h"

class GameHost {
public:
    explicit GameHost(AppOptions options);
    int Run();
    // The settings store of a showcase run without --store: showcase-<name>.db beside the
    // player's store.
    static std::string ShowcaseStorePath(const std::string& name);

private:
    int RunHeadless();
    int RunWindowed();
    bool ReachedEnd(int64_t frames, double seconds) const;
    // False (with one line) when the data folder holds no map the game can play.
    bool HasReadableMap() const;

    AppOptions _options;
};
