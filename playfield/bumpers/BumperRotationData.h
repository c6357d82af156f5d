#pragma once
// BumperRotationData: how a socket turns the bumpers standing in it (kind and speed).
#include "core/config/BumperRotationType.h"

struct BumperRotationData {
    BumperRotationType BumperRotation = BumperRotationType::Any;
    float BumperRotationSpeed = 0.f; // degrees per second

    bool operator==(const BumperRotationData&) const = default;
};
