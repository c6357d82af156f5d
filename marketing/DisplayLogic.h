#pragma once
// DisplayLogic: when interstitials and the rating prompt are tried: at map changes
// (LevelBased 0) or by play time during play (Incremental 1).
#include "platform/registry/FieldEnum.h"

namespace KaltroGames::Marketing {

#define KALTRO_DISPLAY_LOGIC_VALUES(V) V(LevelBased) V(Incremental)
PLATFORM_ENUM(DisplayLogic, KALTRO_DISPLAY_LOGIC_VALUES)

} // namespace KaltroGames::Marketing
