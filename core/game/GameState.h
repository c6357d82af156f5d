#pragma once
// GameState: the game manager's state. Menu is kept for its number but never entered.
enum class GameState {
    None = 0,
    Loading = 1,
    Menu = 2,
    Gameplay = 3,
    FinishSuccess = 4,
    FinishFail = 5,
};
