#pragma once
// GameBoardServices: the board's services over the game's own managers: the game manager's
// tutorial and trash-confirmation flags, bonus-level state, pointer check, sounds and haptics,
// and the marketing library's analytics. Bind() publishes one as BoardServices::Instance
// (the scene builder calls it next to GameSlotServices::Bind).
#include "playfield/board/BoardServices.h"

class GameBoardServices : public BoardServices {
public:
    // Publishes a process-lifetime instance.
    static void Bind();

    bool IsTutorialCompleted() override;
    bool IsTrashCanConfirmationPopupDisplayed() override;
    void SetIsTrashCanConfirmationPopupDisplayed(bool displayed) override;
    bool IsBonusLevel() override;
    bool IsPointerOverUIObject() override;
    void SendEvent(std::string_view eventName) override;
    void PlaySound(std::string_view clipName) override;
    void DoHaptic(Platform::HapticPreset preset) override;
};
