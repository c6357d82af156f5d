#pragma once
// PlacedOperationSaveEntry: one saved number piece in a place (a bumper in a playfield socket,
// a piece in a storage cell): its operation, level and the index of its place.
#include "core/savedata/MathOperationType.h"

struct PlacedOperationSaveEntry {
    MathOperationType Operation = MathOperationType::Addition;
    int Level = 0;
    int PlaceIndex = 0;

    bool operator==(const PlacedOperationSaveEntry&) const = default;
};
