#pragma once
// MidpointRounding: how a value is rounded to fewer digits. The names and numbers match the
// rounding modes the game's money rules were written with (ToEven is the default everywhere).

namespace Platform {

enum class MidpointRounding {
    ToEven = 0,             // nearest; halves go to the even neighbour (banker's rounding)
    AwayFromZero = 1,       // nearest; halves go away from zero
    ToZero = 2,             // truncate
    ToNegativeInfinity = 3, // floor
    ToPositiveInfinity = 4, // ceiling
};

} // namespace Platform
