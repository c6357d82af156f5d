#pragma once
// BoardServices: what the merge board, its drag layer and the trash can need from the rest
// of the game: the first-play tutorial and trash-confirmation flags, whether the current map
// is a bonus level, analytics events, the pointer-over-interface check and dominant feedback.
// The game binds one over its managers (GameBoardServices::Bind). Unbound, the two flags are
// read from and written to the settings store under the game's keys, no map is a bonus
// level, events go nowhere, the pointer check asks the interface directly at the input's
// pointer and feedback goes to the sockets' services when those are bound.
#include <string_view>

#include "platform/haptics/HapticPreset.h"

class BoardServices {
public:
    virtual ~BoardServices() = default;

    // The bound services, or nullptr.
    static BoardServices* Instance;
    // The bound services, or the process-wide defaults described above.
    static BoardServices& Get();

    virtual bool IsTutorialCompleted();
    virtual bool IsTrashCanConfirmationPopupDisplayed();
    virtual void SetIsTrashCanConfirmationPopupDisplayed(bool displayed);
    virtual bool IsBonusLevel();
    virtual bool IsPointerOverUIObject();
    // An analytics event with the readable map index and no parameters.
    virtual void SendEvent(std::string_view eventName);
    // "merge", "pin", "trash": the configured clips of those kinds, played dominant.
    virtual void PlaySound(std::string_view clipName);
    virtual void DoHaptic(Platform::HapticPreset preset); // dominant
};
