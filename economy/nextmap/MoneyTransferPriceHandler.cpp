#include "economy/nextmap/MoneyTransferPriceHandler.h"

#include <cmath>

#include "core/constants/PlayerPrefKeys.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberText.h"
#include "platform/numbers/TextSplit.h"
#include "platform/store/SettingsStore.h"

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// The pairs of the text; false at the first piece that is not a number.
bool ParsePairs(std::string_view data, std::vector<MoneyTransferPriceHandler::LimitPair>& out) {
    const std::vector<std::string_view> pieces = Platform::TextSplit::Split(Trim(data), '_');
    // Pairs from the start; a last piece without its partner is left out.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        MoneyTransferPriceHandler::LimitPair pair;
        if (!Platform::NumberText::ParseInt32(Trim(pieces[i]), pair.Limit)) return false;
        // The number reader takes "NaN" and "Infinity", and a sign: neither is a price factor.
        if (!Platform::NumberText::ParseFloat(Trim(pieces[i + 1]), pair.Multiplier) ||
            !std::isfinite(pair.Multiplier) || pair.Multiplier < 0.f)
            return false;
        out.push_back(pair);
    }
    return true;
}

} // namespace

int MoneyTransferPriceHandler::MoneyTransferedAtLastMapChange() {
    return Platform::SettingsStore::GetInt(PlayerPrefKeys::MoneyTransferedAtLastMapChange, 0);
}

void MoneyTransferPriceHandler::SetMoneyTransferedAtLastMapChange(int amount) {
    Platform::SettingsStore::SetInt(PlayerPrefKeys::MoneyTransferedAtLastMapChange, amount);
}

void MoneyTransferPriceHandler::InitializeData(std::string_view data) {
    _limitPairList.clear();
    if (!ParsePairs(data, _limitPairList)) {
        Platform::Log::Error("MoneyTransferPriceHandler parse error!");
        _limitPairList.clear();
    }
    _nextMapMultiplier = CalculateMultiplier();
    _isInitialized = true;
}

void MoneyTransferPriceHandler::HandleMoneyTransfer(int transferedMoney) {
    if (transferedMoney >= 0) SetMoneyTransferedAtLastMapChange(transferedMoney);
    _nextMapMultiplier = CalculateMultiplier();
}

float MoneyTransferPriceHandler::CalculateMultiplier() const {
    const int carried = MoneyTransferedAtLastMapChange();
    float multiplier = 1.f;
    // The last pair reached in text order, not the one with the highest limit.
    for (const LimitPair& pair : _limitPairList)
        if (pair.Limit <= carried) multiplier = pair.Multiplier;
    return multiplier;
}
