#pragma once
// MarketingTestState: puts the marketing library's global services back to their start state
// for a test (headless application, the simulated clock from time zero, a fresh frame loop,
// the emptied settings store, the log level at errors, the time-scale hooks, no published
// marketing configuration), and clears them again afterwards.
class MarketingTestState {
public:
    static void Reset();
    // After the test's facade is gone: no published configuration, the hooks and the time
    // scale back to normal, the settings store emptied.
    static void Clear();
};
