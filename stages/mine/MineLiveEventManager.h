#pragma once
// MineLiveEventManager: the mine live event. Its wallet ("MinePlayerCurrencyAmount", icon 1,
// initial 0) and the stored level indexes that decide when it comes next are real; the mine
// stage itself (board, sockets, gems, tasks) is not part of the game yet, so the event can
// never start: StartEvent logs that and returns false.
#include <memory>

#include "platform/math/Color.h"
#include "stages/mine/LiveEventManagerBase.h"

class PlayerWallet;

class MineLiveEventManager : public LiveEventManagerBase {
public:
    PLATFORM_CLONEABLE(MineLiveEventManager)

    MineLiveEventManager();
    MineLiveEventManager(const MineLiveEventManager& other);
    ~MineLiveEventManager() override;

    // Scene settings: colours copied to the drag item on entering the mine stage.
    Platform::Color innerAdditionColor{1.f, 0.85f, 0.f, 1.f};
    Platform::Color outerAdditionColor{1.f, 0.6f, 0.f, 1.f};

    // "MineLastFinishAtLevelIndex" (default -100), "MineLastStartAtLevelIndex" (default -100).
    static int MineLastFinishAtLevelIndex();
    static int MineLastStartAtLevelIndex();
    // "IsMineEventEverPlayed" == 1.
    static bool IsMineEventEverPlayed();

    // The mine money wallet; created by Initialize, null before.
    ::PlayerWallet* PlayerWallet() const { return _wallet.get(); }

protected:
    void OnInitialize() override;
    std::string CannotStartReason() const override;

private:
    std::unique_ptr<::PlayerWallet> _wallet;
};
