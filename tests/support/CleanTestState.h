#pragma once
// CleanTestState: the start state most game tests share: an empty scene, the simulated clock
// from time zero, a fresh frame loop and application state, and an emptied settings store.
class CleanTestState {
public:
    static void Reset();
};
