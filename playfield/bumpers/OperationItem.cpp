/*
 * Turns an operation and level into a number, a label, a saved entry or a sign test. With a
 * published configuration the work goes to the inline rules of the header; what is added here is
 * the fallback without one and the replaceable number text. The configuration is looked up again
 * on each call and no result is kept, so a newly published one counts from the next call.
 */
#include "playfield/bumpers/OperationItem.h"

#include <cstdint>
#include <limits>
#include <span>
#include <utility>

#include "core/config/GameConfigs.h"
#include "core/savedata/SaveDataText.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/numbers/NumberText.h"

namespace {

// Being a local static, it is built on first use, so a call made during another file's static
// initialisation still finds it ready. The reference lets the setter and the reader share one
// object.
std::function<std::string(int)>& Formatter() {
    static std::function<std::string(int)> formatter;
    return formatter;
}

float TableEntry(const std::vector<float>* table, int level) {
    if (table == nullptr) {
        Platform::Log::Error("OperationItem: no game configuration published; number 0");
        return 0.f;
    }
    return GenericUtilities::GetContinousData(std::span<const float>(*table), level);
}

} // namespace

// Without a published configuration: an error line and 0 (a label of 0), never the defaults.
int OperationItem::GetAdditionNumberFromLevel(int level) {
    const GameConfigs* configs = GameConfigs::Instance;
    if (configs == nullptr) return RoundToIntSafe(TableEntry(nullptr, level));
    return AdditionNumber(*configs, level);
}

float OperationItem::GetMultiplicationNumberFromLevel(int level) {
    const GameConfigs* configs = GameConfigs::Instance;
    if (configs == nullptr) return TableEntry(nullptr, level);
    return MultiplicationNumber(*configs, level);
}

float OperationItem::GetNumber(MathOperationType operation, int level) {
    switch (operation) {
    case MathOperationType::Addition: return static_cast<float>(GetAdditionNumberFromLevel(level));
    case MathOperationType::Multiplication: return GetMultiplicationNumberFromLevel(level);
    default: return 0.f;
    }
}

std::string OperationItem::GetOperationString(MathOperationType operation, int level) {
    const GameConfigs* configs = GameConfigs::Instance;
    if (configs == nullptr) {
        // No tables: the numbers are 0 (with their error line) and the label reads as a percent.
        switch (operation) {
        case MathOperationType::Addition: return FormatNumber(GetAdditionNumberFromLevel(level));
        case MathOperationType::Multiplication:
            // The factor is 0 here, so the percent is (0 - 1) x 100 = -100 and the label is "%"
            // followed by the text for -100.
            return "%" + FormatNumber(RoundToIntSafe((GetMultiplicationNumberFromLevel(level) - 1.f) * 100.f));
        default: return "NA";
        }
    }
    // The percent goes through the bound formatter too: a factor of 1.5 gives "%" and the text for
    // 50.
    return OperationString(*configs, operation, level, [](int number) { return FormatNumber(number); });
}

std::string OperationItem::GetSaveString(MathOperationType operation, int level) {
    return SaveDataText::GetSaveString(operation, level);
}

// The limits differ: a factor of exactly 1 is not negative, while an addition of 0 is.
bool OperationItem::IsNegative(MathOperationType operation, float number) {
    switch (operation) {
    case MathOperationType::Multiplication: return number < 1.f;
    case MathOperationType::Addition: return number <= 0.f;
    default: return false;
    }
}

// Labels already handed out are plain strings and keep their old text; they have to be built again
// to show the new format.
void OperationItem::SetNumberFormatter(std::function<std::string(int)> formatter) {
    Formatter() = std::move(formatter);
}

std::string OperationItem::FormatNumber(int number) {
    if (const auto& formatter = Formatter()) return formatter(number);
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(number));
}
