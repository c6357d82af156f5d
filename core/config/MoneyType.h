#pragma once
// MoneyType: the currency whose sign is shown with money amounts (GameConfigs::MoneyType).
#include "platform/registry/FieldEnum.h"

#define MONEY_TYPE_VALUES(V) V(None) V(Dollar) V(Euro) V(Pound) V(Yen)
PLATFORM_ENUM(MoneyType, MONEY_TYPE_VALUES)
