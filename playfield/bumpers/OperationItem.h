#pragma once
// OperationItem: the rules every number piece follows from its (operation, level) pair: the
// addition number, the multiplication factor, the label and the saved entry. Bumpers, board
// pieces and storage pieces all read their numbers and labels here.
#include <functional>
#include <string>

#include "core/savedata/MathOperationType.h"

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
};
