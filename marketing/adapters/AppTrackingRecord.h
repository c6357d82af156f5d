#pragma once
// AppTrackingRecord: where the local app-tracking platforms put what their outside service
// would receive: one "tracking" line of the analytics JSON-lines file, written through the
// analytics recorder of the running facade (nothing without one).
#include <nlohmann/json_fwd.hpp>

namespace KaltroGames::Marketing::AppTracking {

class AppTrackingRecord {
public:
    static void Write(const nlohmann::ordered_json& line);
};

} // namespace KaltroGames::Marketing::AppTracking
