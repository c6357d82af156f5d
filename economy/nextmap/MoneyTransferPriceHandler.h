#pragma once
// MoneyTransferPriceHandler: the next-map price multiplier from the money carried over at the
// last map change. Its table (GameConfigs::NextMapMultiplierDataForTransferedMoney) is pairs
// "limit_multiplier" joined by "_": "0_1_1000_1.5" means from 0 carried the factor is 1, from
// 1000 it is 1.5. The multiplier is that of the last limit not above the carried amount.
#include <string_view>
#include <utility>
#include <vector>

class MoneyTransferPriceHandler {
public:
    // An empty table; the multiplier is 1 until InitializeData.
    MoneyTransferPriceHandler() = default;

    // Reads the table and computes NextMapMultiplier from the stored carried amount. A parse
    // error logs "MoneyTransferPriceHandler parse error!", drops the table and leaves the
    // multiplier at 1. An empty text is an empty table.
    void InitializeData(std::string_view data);
    // A carried amount of at least 0 is stored under "MoneyTransferedAtLastMapChange" and
    // the multiplier is recomputed; a negative one changes nothing.
    void HandleMoneyTransfer(int transferedMoney);

    float NextMapMultiplier() const { return _nextMapMultiplier; }
    bool IsMultiplierCalculated() const { return _isCalculated; }
    const std::vector<std::pair<int, float>>& Limits() const { return _limits; }
    // The stored carried amount (0 when none).
    static int TransferedMoneyAtLastMapChange();

private:
    void Recalculate();

    std::vector<std::pair<int, float>> _limits;
    float _nextMapMultiplier = 1.f;
    bool _isCalculated = false;
};
