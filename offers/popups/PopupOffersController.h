#pragma once
// PopupOffersController: owner of the popup offers, the global life-time clock and the show
// queue (scene component). The clock runs on game time once initialised and is stored under
// "PopupGlobalLifeTime" at pause and quit. Of the offers only the permanent start count is
// held (and never shown: its panel is not part of the game yet), so IsPopupOfferActive stays
// false and no offer is ever granted.
#include <memory>
#include <vector>

#include "offers/popups/PermanentStartCountPopupOffer.h"
#include "offers/popups/PopupOfferBase.h"
#include "platform/scene/Component.h"

class GameplayController;

class PopupOffersController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PopupOffersController)

    static constexpr std::string_view PopupGlobalLifeTimeKey = "PopupGlobalLifeTime";

    PopupOffersController() = default;
    PopupOffersController(const PopupOffersController& other);
    ~PopupOffersController() override;

    // Creates and wires the offers; reads the stored global life time.
    void Initialize(GameplayController* gameplayController);
    bool IsInitialized() const { return _isInitialized; }

    void LevelChangeReset();
    template <typename T> void LevelChangeResetExcept() {
        for (auto& offer : _offers)
            if (dynamic_cast<T*>(offer.get()) == nullptr) offer->LevelChangeReset();
    }

    // True while any popup offer is showing (refreshed every frame).
    bool IsPopupOfferActive() const { return _isPopupOfferActive; }
    float PopupGlobalLifeTime() const { return _globalLifeTime; }

    template <typename T> T* GetOffer() const {
        for (const auto& offer : _offers)
            if (auto* t = dynamic_cast<T*>(offer.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<PopupOfferBase>>& Offers() const { return _offers; }

    // Stores the global life time (also done at pause and quit).
    void SaveGlobalLifeTime() const;

    void OnFrame() override;
    void OnDestroy() override;

private:
    void Application_OnPause(bool paused);
    void Application_OnQuit();

    GameplayController* _gameplayController = nullptr;
    std::vector<std::unique_ptr<PopupOfferBase>> _offers;
    float _globalLifeTime = 0.f;
    bool _isInitialized = false;
    bool _isPopupOfferActive = false;
};
