#pragma once
// BumperForms: the shape of bumpers, dragged pieces and the bonus level's operation balls
// (GameConfigs::BumperForms).
#include "platform/registry/FieldEnum.h"

#define BUMPER_FORMS_VALUES(V) V(Ngon) V(Sphere) V(Square) V(Triangle)
PLATFORM_ENUM(BumperForms, BUMPER_FORMS_VALUES)
