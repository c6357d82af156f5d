// Fuzz target: the world-time reply. The input is read as the reply's JSON record and as a
// whole delivered reply; a reply that is taken gives a date inside the plausible window.
#include "core/session/CustomDateTime.h"
#include "core/session/WorldTimeService.h"
#include "platform/http/HttpResult.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Prepare();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    CustomDateTime record{1, 2, 3, 4, 5, 6};
    std::string error;
    if (CustomDateTime::FromJson(text, record, error)) (void)record.ToTicks();
    else FUZZ_CHECK(!error.empty() && record.Year == 1 && record.Seconds == 6); // untouched on failure

    Platform::HttpResult reply;
    reply.Code = 200;
    reply.Body = std::string(text);
    int64_t dateTime = -1;
    if (WorldTimeService::ReadReply(reply, dateTime, "fuzz")) {
        FUZZ_CHECK(dateTime >= WorldTimeService::EarliestPlausibleTicks());
        FUZZ_CHECK(dateTime <= WorldTimeService::LatestPlausibleTicks());
    } else {
        FUZZ_CHECK(dateTime == -1);
    }
    return 0;
}
