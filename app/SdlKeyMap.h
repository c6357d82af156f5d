#pragma once
// SdlKeyMap: the window's SDL key codes as the game's keys.
#include "platform/input/Key.h"

class SdlKeyMap {
public:
    static Platform::Key ToKey(int sdlKeycode);
};
