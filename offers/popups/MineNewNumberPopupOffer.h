#pragma once
// MineNewNumberPopupOffer: offers a mine piece a little below the mine's new highest addition
// level (event offer on MineLiveEventManager::OnHighestLevelChanged). It asks when the offer
// is switched on, a rewarded advertisement is ready, the reported operation is Addition at or
// above the minimum level and the mine board has an empty cell; a claimed close puts the piece
// on the mine board. A scene whose mine event is not the mine (or has none) never asks.
#include <cstdint>

#include "core/savedata/MathOperationType.h"
#include "offers/popups/EventPopupOfferBase.h"
#include "platform/scene/Ref.h"

class MineLiveEventManager;

class MineNewNumberPopupOffer : public EventPopupOfferBase {
public:
    MineNewNumberPopupOffer(::GameplayController* gameplayController, ::PopupOffersController* popupOffersController);
    ~MineNewNumberPopupOffer() override;

    MathOperationType OfferedOperation = MathOperationType::None;
    int32_t OfferedLevel = 0;

    std::string_view Key() const override { return "MineNewNumber"; }
    bool CanBeMissed() const override { return false; }
    bool CanShowOnTop() const override { return false; }
    // Switched on, rewarded ready, the last report an Addition level at the minimum or above,
    // and room on the mine board.
    bool CanShowPopup() override;
    void OnOfferClosed(bool isClaimed) override;

    void GameplayController_OnHighestLevelChanged(MathOperationType operation, int level);

    // The mine event listened to (none when the scene has no mine).
    MineLiveEventManager* MineEvent() const { return _mine.Get(); }
    MathOperationType LastReportedOperation() const { return _operation; }
    int32_t LastReportedLevel() const { return _level; }

private:
    Platform::Ref<MineLiveEventManager> _mine;
    MathOperationType _operation = MathOperationType::None;
    int32_t _level = -1;
};
