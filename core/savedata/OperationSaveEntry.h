#pragma once
// OperationSaveEntry: one saved number piece (a board piece): its operation and level.
#include "core/savedata/MathOperationType.h"

struct OperationSaveEntry {
    MathOperationType Operation = MathOperationType::Addition;
    int Level = 0;

    bool operator==(const OperationSaveEntry&) const = default;
};
