#pragma once
// ProcessStatus: the start-up state of a marketing manager or platform adapter.
#include <string_view>

namespace KaltroGames::Marketing {

enum class ProcessStatus { None = 0, Working = 1, Done = 2, Failed = 3 };

constexpr std::string_view ProcessStatusName(ProcessStatus status) {
    switch (status) {
    case ProcessStatus::None: return "None";
    case ProcessStatus::Working: return "Working";
    case ProcessStatus::Done: return "Done";
    case ProcessStatus::Failed: return "Failed";
    }
    return "None";
}

} // namespace KaltroGames::Marketing
