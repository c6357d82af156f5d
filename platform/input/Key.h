#pragma once
// Key: the keyboard keys the game reads (debug shortcuts, showcase controls).
#include <cstdint>

namespace Platform {

enum class Key : uint8_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Up, Down, Left, Right,
    Home, End, PageUp, PageDown, Insert, Delete,
    Escape, Space, Return, Tab, Backspace, BackQuote,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

} // namespace Platform
