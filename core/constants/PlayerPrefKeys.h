/*
 * Gathers fixed key texts as compile-time constants, so that code reading and code writing a
 * stored value can name the same key without repeating its text. A second list holds the same
 * constants in one array, which lets a check walk through them and compare. The constants are
 * views of string literals, so they need no set-up and stay valid for the whole run. Nothing here
 * reads or writes the store.
 */
#pragma once
// PlayerPrefKeys: the settings-store keys shared across the game. Each key text equals its
// constant's name except four older keys kept as they were first stored. Keys built from a
// kind's own key (upgrades, boosts, offers, the session clock, marketing) live with their owners.
#include <array>
#include <string_view>

// The text on the right is what identifies a stored value, not the constant's name. Renaming a
// constant leaves saved data reachable, but changing its text makes values saved under the old
// text no longer found.
class PlayerPrefKeys {
public:
    // Game manager: sound, vibration, map index and first-play flags.
    static constexpr std::string_view IsSoundEnabled = "IsSoundEnabled";
    static constexpr std::string_view IsVibrationEnabled = "IsVibrationEnabled";
    static constexpr std::string_view LastLevelStartEventIndex = "LastLevelStartEventIndex";
    static constexpr std::string_view LinearLevelIndex = "LinearLevelIndex";
    static constexpr std::string_view CanResetWheelSystemProgress = "CanResetWheelSystemProgress";
    // One of the four texts that differ from their constant: it ends in "Key".
    static constexpr std::string_view OfflineIncomeAverage = "OfflineIncomeAverageKey";
    static constexpr std::string_view IsTutorialCompleted = "IsTutorialCompleted";
    static constexpr std::string_view IsWheelTutorialCompleted = "IsWheelTutorialCompleted";
    // The stored text has its own spelling, "Confrimation", and ends in "Key". Correcting the
    // spelling would cut the link to values already saved under it.
    static constexpr std::string_view TrashCanConfirmation = "TrashCanConfrimationKey";
    // Gameplay controller.
    static constexpr std::string_view NumboTotalEarnedSoftCurrencyAmount = "NumboTotalEarnedSoftCurrencyAmount";
    // Wallets.
    static constexpr std::string_view PlayerCurrencyAmount = "PlayerCurrencyAmount";
    // The text ends in "Key" here too, unlike the plain PlayerCurrencyAmount above, so the two
    // wallets stay separate records.
    static constexpr std::string_view PlayerIAPCurrencyAmount = "PlayerIAPCurrencyAmountKey";
    static constexpr std::string_view IAPCurrencyRewardLevelSaveData = "IAPCurrencyRewardLevelSaveData";
    // Playfield sockets, merge board and add-number button.
    static constexpr std::string_view LastSavedInGameOperatorData = "LastSavedInGameOperatorData";
    static constexpr std::string_view AcquiredSlotsSaveData = "AcquiredSlotsSaveData";
    static constexpr std::string_view LastSavedMathOperatorOnBoardData = "LastSavedMathOperatorOnBoardData";
    static constexpr std::string_view AddNumberButtonLevelData = "AddNumberButtonLevelData";
    // Storage, gift boxes, bricks and obstacles.
    static constexpr std::string_view LastSavedStorageOperatorData = "LastSavedStorageOperatorData";
    static constexpr std::string_view AcquiredStorageSlotsSaveData = "AcquiredStorageSlotsSaveData";
    static constexpr std::string_view GiftBoxSaveData = "GiftBoxSaveData";
    static constexpr std::string_view BrickData = "BrickData";
    static constexpr std::string_view ObstacleData = "ObstacleData";
    // Economy: vault and money transfer.
    static constexpr std::string_view CanShowVaultPanel = "CanShowVaultPanel";
    static constexpr std::string_view MoneyTransferedAtLastMapChange = "MoneyTransferedAtLastMapChange";
    // Wheel stage.
    static constexpr std::string_view AddWheelButtonLevelData = "AddWheelButtonLevelData";
    // This key and the next differ only by "Board" and name two separate records; mixing them up
    // would still compile.
    static constexpr std::string_view WheelSlotSaveData = "WheelSlotSaveData";
    static constexpr std::string_view WheelBoardSlotSaveData = "WheelBoardSlotSaveData";
    static constexpr std::string_view AcquiredWheelLockedAreasSaveData = "AcquiredWheelLockedAreasSaveData";
    static constexpr std::string_view AcquiredWheelPowerSourcesSaveData = "AcquiredWheelPowerSourcesSaveData";
    // The constant says "Initialized" but the stored text says "Enabled"; a search of saved data
    // has to use the stored text.
    static constexpr std::string_view IsWheelSystemEverInitialized = "IsWheelSystemEverEnabled";
    // Mine live event.
    static constexpr std::string_view MineBoardSlotSaveData = "MineBoardSlotSaveData";
    static constexpr std::string_view MineSlotSaveData = "MineSlotSaveData";
    static constexpr std::string_view MineAcquiredSlotSaveData = "MineAcquiredSlotSaveData";
    static constexpr std::string_view MineAddNumberButtonLevelData = "MineAddNumberButtonLevelData";
    // The "Mine" prefix alone keeps this amount apart from PlayerCurrencyAmount, so dropping it
    // would make both share one record.
    static constexpr std::string_view MinePlayerCurrencyAmount = "MinePlayerCurrencyAmount";
    static constexpr std::string_view IsMineEventEverPlayed = "IsMineEventEverPlayed";
    static constexpr std::string_view MineLastStartAtLevelIndex = "MineLastStartAtLevelIndex";
    static constexpr std::string_view MineLastFinishAtLevelIndex = "MineLastFinishAtLevelIndex";
    static constexpr std::string_view IsMineEventOnGoing = "IsMineEventOnGoing";
    static constexpr std::string_view MineEventStartTime = "MineEventStartTime";
    // Has no "Mine" prefix, unlike its neighbours, and is a different key from
    // NumboTotalEarnedSoftCurrencyAmount further up.
    static constexpr std::string_view TotalEarnedSoftCurrencyAmount = "TotalEarnedSoftCurrencyAmount";
    // Offers.
    static constexpr std::string_view PermanentStartCountOfferData = "PermanentStartCountOfferData";
    // A key added after this one also needs an entry in All and a larger array size. With the size
    // left at 43, a 44th entry does not compile; a key left out of All compiles but escapes the
    // duplicate check.
    static constexpr std::string_view NoAdsPurchaseRemainderShown = "NoAdsPurchaseRemainderShown";

    // Every key above, in the order above (for checks that no two records share a key).
    static constexpr std::array<std::string_view, 43> All = {
        IsSoundEnabled, IsVibrationEnabled, LastLevelStartEventIndex, LinearLevelIndex,
        CanResetWheelSystemProgress, OfflineIncomeAverage, IsTutorialCompleted, IsWheelTutorialCompleted,
        TrashCanConfirmation, NumboTotalEarnedSoftCurrencyAmount, PlayerCurrencyAmount, PlayerIAPCurrencyAmount,
        IAPCurrencyRewardLevelSaveData, LastSavedInGameOperatorData, AcquiredSlotsSaveData,
        LastSavedMathOperatorOnBoardData, AddNumberButtonLevelData, LastSavedStorageOperatorData,
        AcquiredStorageSlotsSaveData, GiftBoxSaveData, BrickData, ObstacleData, CanShowVaultPanel,
        MoneyTransferedAtLastMapChange, AddWheelButtonLevelData, WheelSlotSaveData, WheelBoardSlotSaveData,
        AcquiredWheelLockedAreasSaveData, AcquiredWheelPowerSourcesSaveData, IsWheelSystemEverInitialized,
        MineBoardSlotSaveData, MineSlotSaveData, MineAcquiredSlotSaveData, MineAddNumberButtonLevelData,
        MinePlayerCurrencyAmount, IsMineEventEverPlayed, MineLastStartAtLevelIndex, MineLastFinishAtLevelIndex,
        IsMineEventOnGoing, MineEventStartTime, TotalEarnedSoftCurrencyAmount, PermanentStartCountOfferData,
        NoAdsPurchaseRemainderShown,
    };
};
