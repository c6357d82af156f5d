#pragma once
// SelectionState: the look a button or toggle shows: normal, highlighted (the pointer is
// over it), pressed (down on it), disabled (not interactable).
namespace Platform {

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };
enum class SelectionTransition { None = 0, ColorTint = 1, SpriteSwap = 2 };

} // namespace Platform
