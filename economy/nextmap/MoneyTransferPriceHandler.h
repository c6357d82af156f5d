#pragma once
// MoneyTransferPriceHandler: the next-map price multiplier from the money carried over at the
// last map change. Its table (GameConfigs::NextMapMultiplierDataForTransferedMoney) is read
// once per start: limit, "_", multiplier, "_", limit ... ("1000_1.5_10000_2" gives the pairs
// (1000, 1.5) and (10000, 2)); a last piece without a partner is ignored. The multiplier is that
// of the last pair in text order whose limit is not above the stored carried amount, 1 when none
// is. The carried amount lives in the settings store, so the multiplier survives a restart.
#include <cstdint>
#include <string_view>
#include <vector>

class MoneyTransferPriceHandler {
public:
    struct LimitPair {
        int32_t Limit = 0;     // money carried over
        float Multiplier = 1.f;
    };

    // An empty table, not initialised (the multiplier reads 0 until InitializeData).
    MoneyTransferPriceHandler() = default;

    // Reads the table, then NextMapMultiplier = CalculateMultiplier() and initialised. Any
    // piece that is not a number (a limit that is not a 32-bit whole number, a multiplier that
    // is not a finite decimal of at least 0) writes "MoneyTransferPriceHandler parse error!"
    // and empties the table, the pairs read before the failure too.
    void InitializeData(std::string_view data);
    // A carried amount of 0 or more is stored under "MoneyTransferedAtLastMapChange"; in
    // every case the multiplier is recomputed from the stored amount.
    void HandleMoneyTransfer(int transferedMoney);
    // 1 for an empty table; else the multiplier of the last pair (text order) whose limit is
    // at most the stored carried amount, 1 when none is.
    float CalculateMultiplier() const;

    bool IsInitialized() const { return _isInitialized; }
    float NextMapMultiplier() const { return _nextMapMultiplier; }
    const std::vector<LimitPair>& LimitPairs() const { return _limitPairList; }

    // "MoneyTransferedAtLastMapChange" (0 when none stored).
    static int MoneyTransferedAtLastMapChange();
    static void SetMoneyTransferedAtLastMapChange(int amount);

private:
    bool _isInitialized = false;
    float _nextMapMultiplier = 0.f;
    std::vector<LimitPair> _limitPairList;
};
