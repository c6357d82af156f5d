#pragma once
// MainPlayerTweenController: the two punches of the bonus level's player number (a scale punch
// on every addition and one on every multiplication). Both are built once, paused, and
// restarted for each change unless still playing; they die with their object.
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

class MainPlayerTweenController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MainPlayerTweenController)

    float additionPeekScale = 0.25f;
    float additionDuration = 0.25f;
    Platform::Ease additionEase = Platform::Easing::Default;
    float multiplicationPeekScale = 0.45f;
    float multiplicationDuration = 0.4f;
    int multiplicationVibrato = 6;
    float multiplicationElasticity = 0.5f;

    bool IsInitialized = false;

    MainPlayerTweenController() = default;
    // A copy builds its own punches at its own initialisation.
    MainPlayerTweenController(const MainPlayerTweenController& other);

    void Initialize();
    void PlayAdditionTweener();
    void PlayMultiplicationTweener();

    const Platform::TweenHandle& AdditionTweener() const { return _additionTweener; }
    const Platform::TweenHandle& MultiplicationTweener() const { return _multiplicationTweener; }

    void OnDestroy() override;

private:
    static void Replay(Platform::TweenHandle& tween, Platform::TweenHandle& other);

    Platform::TweenHandle _additionTweener;
    Platform::TweenHandle _multiplicationTweener;
};
