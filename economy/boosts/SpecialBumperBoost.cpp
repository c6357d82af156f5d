/*
 * Places one temporary bumper when the boost starts and leaves its removal to the bumper's own
 * countdown. The availability check and the start hook both go through CurrentSocketManager, so
 * they agree on which sockets count. The start draws an operation, derives the level from it and
 * configures the bumper in a callback given to the socket.
 */
#include "economy/boosts/SpecialBumperBoost.h"

#include <cstdint>
#include <limits>

#include "core/config/GameConfigs.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "core/maps/LevelManager.h"
#include "core/savedata/MathOperationType.h"
#include "platform/random/Random.h"
#include "playfield/bumpers/BumperController.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "playfield/sockets/SlotManagerBase.h"

bool SpecialBumperBoost::IsEnabled() const { return Configs().SideRewardBoostBumperActive; }
float SpecialBumperBoost::CooldownTotalDuration() const { return Configs().SideRewardBoostBumperCooldownDuration; }
float SpecialBumperBoost::EffectBaseTotalDuration() const { return Configs().SideRewardBoostBumperDuration; }
float SpecialBumperBoost::EffectGiftTotalDuration() const {
    return Configs().GiftBoxTriggeredSideRewardBoostBumperDuration;
}
std::span<const int> SpecialBumperBoost::GoldPriceList() const { return Configs().SideRewardBoostBumperGoldPriceList; }

int SpecialBumperBoost::SpecialBumperLevel(int highestLevel, int increment) {
    // Summed in 64 bits because two ints can exceed the int range: 2147483647 + 1 is held as
    // 2147483648 and then capped, while 1 + -3 becomes 0.
    const int64_t level = static_cast<int64_t>(highestLevel) + static_cast<int64_t>(increment);
    if (level < 0) return 0;
    if (level > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(level);
}

SlotManagerBase* SpecialBumperBoost::CurrentSocketManager() const {
    if (gameplayController == nullptr || gameplayController->levelManager == nullptr) return nullptr;
    if (gameplayController->levelManager->CurrentLevelInstanceAsLevel == nullptr) return nullptr;
    GameplayServices* services = Services();
    SlotManagerBase* sockets = services != nullptr ? services->CurrentSocketManager() : nullptr;
    // Sockets that are not initialised yet count as none, so callers need only test for null.
    return sockets != nullptr && sockets->IsInitialized ? sockets : nullptr;
}

// Without a map or its sockets the boost stays available (its start then places nothing).
bool SpecialBumperBoost::CheckAvailableCondition() {
    const SlotManagerBase* sockets = CurrentSocketManager();
    return sockets == nullptr || sockets->EmptySlotCountWithAttachAttribute() != 0;
}

void SpecialBumperBoost::OnStartBoost() {
    SlotManagerBase* sockets = CurrentSocketManager();
    SlotControllerBase* slot = nullptr;
    // The socket is looked up afresh, as StartBoost can run this hook without the availability
    // check. Returning here does not cancel the boost, since the hook has no result to report.
    if (sockets == nullptr || !sockets->TryGetEmptySlotWithAttachAttribute(slot) || slot == nullptr) return;
    const GameConfigs& c = Configs();
    const float roll = Platform::Random::Range(0.f, 100.f);
    // The chance is a percentage: at 25, a roll of 25 or less multiplies and a higher one adds.
    const MathOperationType operation = roll <= c.SideRewardBoosBumperMultiplyOperationChance
                                            ? MathOperationType::Multiplication
                                            : MathOperationType::Addition;
    // The operation has to be drawn first, because the highest level is looked up per operation.
    // The controller is not null here, or there would be no sockets.
    const int level = SpecialBumperLevel(gameplayController->GetHighestItemLevelForOperation(operation),
                                         c.SideRewardBoostBumperLevelIncrement);
    // Copied to a local so that the callback captures the number and not this boost. It is the
    // length of this very start, gift or claimed.
    const float lifetime = CurrentEffectTotalDuration;
    // Set up before the socket reports the bumper for saving: it never enters the saved list.
    slot->SpawnBumperController(operation, level, [lifetime](BumperController& bumper) {
        bumper.SetProperties(false, false, false, true, false);
        bumper.SetDestructDuration(lifetime);
        bumper.SetAsSpecialBumper();
    });
}

// The special bumper removes itself when its own countdown runs out.
void SpecialBumperBoost::OnEndBoost() {}
