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

std::function<std::string(int)>& Formatter() {
    static std::function<std::string(int)> formatter;
    return formatter;
}

// Halves to even; the game's "too much" convention: 2147483646 from 2147483647 up.
int32_t RoundToIntSafe(float value) {
    const int32_t rounded = Platform::NumberConvert::RoundToInt32Saturating(static_cast<double>(value));
    return rounded == std::numeric_limits<int32_t>::max() ? rounded - 1 : rounded;
}

float TableEntry(const std::vector<float>* table, int level) {
    if (table == nullptr) {
        Platform::Log::Error("OperationItem: no game configuration published; number 0");
        return 0.f;
    }
    return GenericUtilities::GetContinousData(std::span<const float>(*table), level);
}

} // namespace

int OperationItem::GetAdditionNumberFromLevel(int level) {
    const GameConfigs* configs = GameConfigs::Instance;
    const float entry = TableEntry(configs != nullptr ? &configs->AddOperationNumbersList : nullptr, level);
    return RoundToIntSafe(entry);
}

float OperationItem::GetMultiplicationNumberFromLevel(int level) {
    const GameConfigs* configs = GameConfigs::Instance;
    return TableEntry(configs != nullptr ? &configs->MultiplyOperationNumbersList : nullptr, level);
}

float OperationItem::GetNumber(MathOperationType operation, int level) {
    switch (operation) {
    case MathOperationType::Addition: return static_cast<float>(GetAdditionNumberFromLevel(level));
    case MathOperationType::Multiplication: return GetMultiplicationNumberFromLevel(level);
    default: return 0.f;
    }
}

std::string OperationItem::GetOperationString(MathOperationType operation, int level) {
    switch (operation) {
    case MathOperationType::Addition: {
        const int number = GetAdditionNumberFromLevel(level);
        std::string kilo = FormatNumber(number);
        return number >= 1 ? "+" + kilo : kilo;
    }
    case MathOperationType::Multiplication: {
        const float factor = GetMultiplicationNumberFromLevel(level);
        const GameConfigs* configs = GameConfigs::Instance;
        const bool percent = configs == nullptr || configs->ShowMultiplyOperationWithPercent;
        if (percent) {
            const float p = (factor - 1.f) * 100.f; // single precision, as the label always was
            return "%" + FormatNumber(RoundToIntSafe(p));
        }
        return "x" + Platform::NumberText::Float(factor);
    }
    default: return "NA";
    }
}

std::string OperationItem::GetSaveString(MathOperationType operation, int level) {
    return SaveDataText::GetSaveString(operation, level);
}

bool OperationItem::IsNegative(MathOperationType operation, float number) {
    switch (operation) {
    case MathOperationType::Multiplication: return number < 1.f;
    case MathOperationType::Addition: return number <= 0.f;
    default: return false;
    }
}

void OperationItem::SetNumberFormatter(std::function<std::string(int)> formatter) {
    Formatter() = std::move(formatter);
}

std::string OperationItem::FormatNumber(int number) {
    if (const auto& formatter = Formatter()) return formatter(number);
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(number));
}
