#pragma once
// SlotState: ownership of a playfield socket. Once Acquired a socket never changes again.
enum class SlotState { None = 0, Buyable = 1, Acquired = 2, Hidden = 3 };
