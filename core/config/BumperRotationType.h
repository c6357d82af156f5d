#pragma once
// BumperRotationType: how bumpers spin in editing and showcase builds
// (SpecialEditorConfigs::ChoosenBumperRotationType).
#include "platform/registry/FieldEnum.h"

#define BUMPER_ROTATION_TYPE_VALUES(V) V(Any) V(Clockwise) V(CounterClockwise) V(Random)
PLATFORM_ENUM(BumperRotationType, BUMPER_ROTATION_TYPE_VALUES)
