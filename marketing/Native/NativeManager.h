#pragma once
// NativeManager: asks the platform's in-app review flow (the store-review prompt) to show,
// at most once per session and only until the prompt was once reported as shown (the
// settings-store flag "IsRateUsPopupShown" = 1). The facade decides when to try (by level
// at level preparation, or by play time). Reached from the game as
// MarketingManager::Native().
#include "marketing/ManagerBase.h"
#include "marketing/Native/NativePlatformBase.h"

#include <memory>
#include <string_view>

namespace KaltroGames::Marketing::Native {

class NativeManager : public ManagerBase {
public:
    static constexpr std::string_view IsRateUsPopupShownKey = "IsRateUsPopupShown";

    NativeManager();
    ~NativeManager() override;

    NativePlatformBase* NativePlatform() const { return _platform.get(); }
    static bool IsRateUsPopupShown();
    static void SetIsRateUsPopupShown(bool shown);
    bool IsRateUsPopupTriedToBeShownInSession() const { return _isRateUsPopupTriedToBeShownInSession; }

    // Nothing unless the manager is Done, EnableRateUsPopup is set, the prompt was never
    // shown and no attempt was made in this session; then one request to the platform,
    // whose success stores the flag. A completion that comes after this manager is gone
    // stores nothing.
    void TryShowRateUsPopup();

    void Update() override;

protected:
    void OnInitialize() override;

private:
    void PlatformStatusChanged(ProcessStatus status, std::string error);

    std::unique_ptr<NativePlatformBase> _platform;
    bool _isRateUsPopupTriedToBeShownInSession = false;
    // Lives exactly as long as the manager: completions hold it weakly.
    std::shared_ptr<NativeManager*> _alive;
};

} // namespace KaltroGames::Marketing::Native
