/*
 * Builds the boosts once, steps them each frame and relays their separate state events as one
 * effect event. Initialize creates the objects and fills _allBoosts with plain pointers to them;
 * the frame step, the gift draw, Unload and OnDestroy all walk that list. A gift is drawn in two
 * passes over it and then started by the boost itself.
 */
#include "economy/boosts/BoostManager.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/random/Random.h"

BoostManager::BoostManager() = default;
// The copy starts uninitialised with an empty list, so it holds no pointers into the boosts of the
// original.
BoostManager::BoostManager(const BoostManager& other) : Platform::Component(other), showRewarded(other.showRewarded) {}
BoostManager::~BoostManager() = default;

void BoostManager::Initialize(GameplayController* gameplayController) {
    if (_isInitialized) return;
    _gameplayController = gameplayController;
    _speedBoost = std::make_unique<::SpeedBoost>();
    _moneyBoost = std::make_unique<::MoneyBoost>();
    _startCountBoost = std::make_unique<::StartCountBoost>();
    _specialBumperBoost = std::make_unique<::SpecialBumperBoost>();
    _autoTapBoost = std::make_unique<::AutoTapBoost>();
    _allBoosts = {_speedBoost.get(), _moneyBoost.get(), _startCountBoost.get(), _specialBumperBoost.get(),
                  _autoTapBoost.get()};
    for (BoostBase* boost : _allBoosts) {
        // Handed over once here: a showRewarded set on the manager after Initialize does not reach
        // the boosts.
        boost->showRewarded = showRewarded;
        boost->Initialize(gameplayController);
        // Subscribed after the boost is Ready, so that first change raises no effect event.
        boost->OnStateChanged.Subscribe(this, [this](BoostBase* changed, BoostBase::State state) {
            // InUse to Cooldown and Cooldown to Ready both give false, so listeners can get false
            // twice in a row.
            OnBoostEffectStateChanged.Raise(changed, state == BoostBase::State::InUse);
        });
    }
    _isInitialized = true;
}

void BoostManager::OnFrame() {
    if (!_isInitialized) return;
    for (BoostBase* boost : _allBoosts)
        if (boost->IsInitialized) boost->Update();
}

bool BoostManager::IsGiftCandidate(const BoostBase& boost) {
    return boost.IsEnabled() && boost.CanBeGift() && boost.CurrentState == BoostBase::State::Ready;
}

bool BoostManager::TryGetRandomBoostForGift(BoostBase*& boost) const {
    boost = nullptr;
    int count = 0;
    for (const BoostBase* candidate : _allBoosts)
        if (IsGiftCandidate(*candidate)) ++count;
    // The integer range draw gives 0 for an empty range: no division by a count of 0.
    const int chosen = Platform::Random::Range(0, count);
    // The second pass must use the same filter as the count. With three candidates and chosen 1,
    // the first is passed over and the second returned; with none, the loop skips every boost and
    // falls through to false.
    int index = 0;
    for (BoostBase* candidate : _allBoosts) {
        if (!IsGiftCandidate(*candidate)) continue;
        if (index == chosen) {
            boost = candidate;
            return true;
        }
        ++index;
    }
    return false;
}

bool BoostManager::GiveRandomBoostAsGift() {
    BoostBase* boost = nullptr;
    if (!TryGetRandomBoostForGift(boost)) return false;
    if (!boost->TryStartAsGift()) return false;
    Platform::Log::Info("Gift boost " + std::string(boost->Key()) + " started for " +
                        std::to_string(boost->CurrentEffectTotalDuration) + " s");
    return true;
}

void BoostManager::Unload() {
    if (!_isInitialized) return;
    for (BoostBase* boost : _allBoosts) boost->Unload();
}

void BoostManager::OnDestroy() {
    OnBoostEffectStateChanged.Clear();
    // The subscribed lambdas hold this manager's address, so they are removed under the same key
    // they were added with.
    for (BoostBase* boost : _allBoosts) boost->OnStateChanged.Unsubscribe(this);
}
