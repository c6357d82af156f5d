#pragma once
// NativePlatformBase: the base of the native-services adapters: the platform's in-app
// review flow (the store-review prompt), answered through a completion with success or
// failure.
#include "marketing/PlatformBase.h"

#include <functional>

namespace KaltroGames::Marketing::Native {

class NativePlatformBase : public PlatformBase {
public:
    using Completion = std::function<void(bool success)>;

    virtual void ShowRateUsPopup(Completion completion) = 0;
    // Per-frame work of a platform whose flow takes time; called by its manager.
    virtual void Update() {}
};

} // namespace KaltroGames::Marketing::Native
