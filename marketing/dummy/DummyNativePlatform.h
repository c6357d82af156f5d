#pragma once
// DummyNativePlatform: the stand-in native platform: ready at once; the rating prompt
// counts as shown at once.
#include "marketing/Native/NativePlatformBase.h"

namespace KaltroGames::Marketing::Native {

class DummyNativePlatform : public NativePlatformBase {
public:
    void ShowRateUsPopup(Completion completion) override {
        if (completion) completion(true);
    }

protected:
    void OnInitialize() override { InitializeCompleted(true); }
};

} // namespace KaltroGames::Marketing::Native
