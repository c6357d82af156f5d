#pragma once
// CleanTestState: the start state most game tests share: an empty scene, the simulated clock
// from time zero, a fresh frame loop and application state, and an emptied settings store;
// and the start of the playfield tests: an empty scene on the simulated clock at 1/60 s steps,
// a fresh frame loop, layers and pointer, and physics and tweens installed anew.
class CleanTestState {
public:
    static void Reset();
    static void ResetPlayfield();
};
