#pragma once
// OperationItem: the rules every number piece follows from its (operation, level) pair: the
// addition number, the multiplication factor, the label and the saved entry. Bumpers, board
// pieces and storage pieces all read their numbers and labels here; the gameplay controller
// reads the same rules (AdditionNumber, MultiplicationNumber, OperationString, inline so that
// it needs no link to the bumpers) with its own configuration fallback and number text.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>

#include "core/config/GameConfigs.h"
#include "core/savedata/MathOperationType.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/numbers/NumberText.h"

class OperationItem {
public:
    // AddOperationNumbersList at the level (continued past its end), rounded half to even,
    // 2147483646 from 2147483647 up. 0 without a configuration.
    static int GetAdditionNumberFromLevel(int level);
    // MultiplyOperationNumbersList at the level (continued past its end), unrounded.
    static float GetMultiplicationNumberFromLevel(int level);
    // The number of the pair: the addition number, the factor, or 0 for any other operation.
    static float GetNumber(MathOperationType operation, int level);
    // Addition: "+" and the kilo text of the number (the kilo text alone below 1);
    // Multiplication: "%" and the kilo text of (factor - 1) x 100 rounded half to even with
    // ShowMultiplyOperationWithPercent, else "x" and the factor; anything else "NA".
    static std::string GetOperationString(MathOperationType operation, int level);
    // "+3", "%0" ("%" for every operation but Addition).
    static std::string GetSaveString(MathOperationType operation, int level);
    // Multiplication: number below 1; Addition: number at most 0; else false.
    static bool IsNegative(MathOperationType operation, float number);

    // The kilo text of a whole number used in labels: the game manager binds its own (with the
    // map's money symbol shift); GenericUtilities::KiloFormatNumber until then. An empty
    // function restores the default.
    static void SetNumberFormatter(std::function<std::string(int)> formatter);
    static std::string FormatNumber(int number);

    // --- The rules for a configuration, with the number text given.
    // Halves to even; 2147483646 from 2147483647 up, the 32-bit minimum below it, 0 for NaN.
    static int32_t RoundToIntSafe(float value) {
        if (std::isnan(value)) return 0;
        const int32_t rounded = Platform::NumberConvert::RoundToInt32Saturating(static_cast<double>(value));
        return rounded == std::numeric_limits<int32_t>::max() ? rounded - 1 : rounded;
    }
    static int AdditionNumber(const GameConfigs& configs, int level) {
        return RoundToIntSafe(GenericUtilities::GetContinousData(std::span<const float>(configs.AddOperationNumbersList), level));
    }
    static float MultiplicationNumber(const GameConfigs& configs, int level) {
        return GenericUtilities::GetContinousData(std::span<const float>(configs.MultiplyOperationNumbersList), level);
    }
    template <typename Format>
    static std::string OperationString(const GameConfigs& configs, MathOperationType operation, int level, Format&& format) {
        switch (operation) {
        case MathOperationType::Addition: {
            const int number = AdditionNumber(configs, level);
            std::string kilo = format(number);
            return number >= 1 ? "+" + kilo : kilo;
        }
        case MathOperationType::Multiplication: {
            const float factor = MultiplicationNumber(configs, level);
            if (configs.ShowMultiplyOperationWithPercent) {
                const float p = (factor - 1.f) * 100.f; // single precision, as the label always was
                return "%" + format(RoundToIntSafe(p));
            }
            return "x" + Platform::NumberText::Float(factor);
        }
        default: return "NA";
        }
    }
};
