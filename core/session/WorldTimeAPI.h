#pragma once
// WorldTimeAPI: a static client of the world-time service with shared callbacks. Callers that
// ask while a request is on its way join it: one request answers every waiting callback with
// (valid, last real time). A failed request keeps the last real time it had (0 before any
// success). Replies are delivered on the main loop by the HTTP client's Poll.
#include "core/session/CustomDateTime.h"

#include <cstdint>
#include <functional>

class WorldTimeAPI {
public:
    using CustomDateTime = ::CustomDateTime;
    using Callback = std::function<void(bool valid, int64_t dateTime)>;

    static void GetRealTimeFromAPI(Callback callback);
    // The record's six fields as a date-time; 0 (with an error line) when they form no date.
    static int64_t ConvertToDateTime(const CustomDateTime& record);

    static bool IsRequestPending();
    static int64_t LastRealTime();
    // Cancels a waiting request and forgets callbacks and the last real time.
    static void ResetForTests();
};
