#pragma once
// RoutineHandle: names a started routine for Routines::Stop and Routines::IsRunning.
// An empty handle (from a routine that could not start) names nothing.
#include <cstdint>

namespace Platform {

struct RoutineHandle {
    uint64_t Id = 0;

    bool IsValid() const { return Id != 0; }
    bool operator==(const RoutineHandle& other) const = default;
};

} // namespace Platform
