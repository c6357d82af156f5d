#pragma once
// StartupSequence: carries the game from the loading state into play, the way the screens
// will once the panel framework is in the scene: when the game manager enters Loading it
// waits the loading duration (game time), then calls InitializeAfterLoading and
// PrepareGameplay, once per scene.
#include "platform/scene/Component.h"

class StartupSequence : public Platform::Component {
public:
    float LoadingDuration = 3.f;

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    bool IsDone() const { return _done; }

private:
    bool _loading = false;
    bool _done = false;
    float _elapsed = 0.f;
    uint64_t _subscription = 0;
};
