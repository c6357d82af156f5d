#pragma once
// LoadingPanel: the first screen. Its show hook fades it in and waits loadingDuration
// seconds of game time, then raises OnLoadingFinished (once in the panel's life; the game
// manager enters the loading state once per scene). While it waits it fills its progress
// image, when it has one, from 0 to 1.
#include <functional>

#include "core/ui/panels/UIPanel.h"
#include "platform/routine/Routine.h"

namespace Platform {
class Image;
}

class LoadingPanel : public UIPanel {
public:
    PLATFORM_CLONEABLE(LoadingPanel)
    using LoadingFinishedHandler = std::function<void()>;

    float loadingDuration = 3.f;
    // Optional: a filled image whose fill shows the wait's progress.
    Platform::Ref<Platform::Image> progressFill;

    bool IsLoadingFinished() const { return _finished; }
    Platform::Event<> OnLoadingFinished;

    void OnFrame() override;

protected:
    void OnShowPanel() override;

private:
    Platform::Routine WaitAndFinish();

    bool _waiting = false;
    bool _finished = false;
    float _elapsed = 0.f;
};
