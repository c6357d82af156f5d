#pragma once
// BoostManager: owner of the five timed boosts for the life of the scene (scene component). The
// gameplay controller initialises it in its start-up order: the boosts are made then, in the
// order speed, money, start count, special bumper, auto tap (their button indices 0 to 4), and
// become Ready. Each frame it advances them in that order; every state change of a boost is
// turned into one OnBoostEffectStateChanged (effect on exactly when the new state is InUse);
// a gift box's reward starts a random Ready, giftable, enabled boost with its gift duration.
// A map change does not touch the boosts: a running phase goes on into the next map.
#include <memory>
#include <vector>

#include "economy/boosts/AutoTapBoost.h"
#include "economy/boosts/BoostBase.h"
#include "economy/boosts/MoneyBoost.h"
#include "economy/boosts/SpecialBumperBoost.h"
#include "economy/boosts/SpeedBoost.h"
#include "economy/boosts/StartCountBoost.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class GameplayController;

class BoostManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(BoostManager)

    BoostManager();
    // A copy takes the rewarded seam only; its boosts are made at its own Initialize.
    BoostManager(const BoostManager& other);
    ~BoostManager() override;

    // The rewarded request handed to every boost (empty: the marketing library's).
    BoostBase::RewardedShow showRewarded;

    // (boost, effect on)
    Platform::Event<BoostBase*, bool> OnBoostEffectStateChanged;

    // Makes the five boosts, initialises each (Ready) and then listens to its state changes;
    // once only.
    void Initialize(GameplayController* gameplayController);
    bool IsInitialized() const { return _isInitialized; }

    // The five boosts (none before Initialize).
    ::SpeedBoost* SpeedBoost() const { return _speedBoost.get(); }
    ::MoneyBoost* MoneyBoost() const { return _moneyBoost.get(); }
    ::StartCountBoost* StartCountBoost() const { return _startCountBoost.get(); }
    ::SpecialBumperBoost* SpecialBumperBoost() const { return _specialBumperBoost.get(); }
    ::AutoTapBoost* AutoTapBoost() const { return _autoTapBoost.get(); }
    // The same five in button order (an explicit list, in place of collecting the fields).
    const std::vector<BoostBase*>& AllBoosts() const { return _allBoosts; }
    int BoostCount() const { return static_cast<int>(_allBoosts.size()); }

    // A random gift boost (TryGetRandomBoostForGift) started as a gift; returns whether one
    // started. A chosen boost that is not available ignores the gift (no other is tried).
    bool GiveRandomBoostAsGift();
    // Among the enabled, giftable, Ready boosts (n of them) the r-th, r uniform in 0 .. n - 1;
    // false and none when n is 0.
    bool TryGetRandomBoostForGift(BoostBase*& boost) const;
    // Every boost back to Ready, without its end hook (once initialised).
    void Unload();

    void OnFrame() override;
    void OnDestroy() override;

private:
    static bool IsGiftCandidate(const BoostBase& boost);

    GameplayController* _gameplayController = nullptr;
    bool _isInitialized = false;
    std::unique_ptr<::SpeedBoost> _speedBoost;
    std::unique_ptr<::MoneyBoost> _moneyBoost;
    std::unique_ptr<::StartCountBoost> _startCountBoost;
    std::unique_ptr<::SpecialBumperBoost> _specialBumperBoost;
    std::unique_ptr<::AutoTapBoost> _autoTapBoost;
    std::vector<BoostBase*> _allBoosts;
};
