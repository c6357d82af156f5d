#include "economy/nextmap/MoneyTransferPriceHandler.h"

#include <cmath>
#include <string>

#include "core/constants/PlayerPrefKeys.h"
#include "platform/numbers/TextSplit.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberText.h"
#include "platform/store/SettingsStore.h"

int MoneyTransferPriceHandler::TransferedMoneyAtLastMapChange() {
    return Platform::SettingsStore::GetInt(PlayerPrefKeys::MoneyTransferedAtLastMapChange, 0);
}

void MoneyTransferPriceHandler::InitializeData(std::string_view data) {
    _limits.clear();
    bool ok = true;
    if (!data.empty()) {
        const auto parts = Platform::TextSplit::Split(data, '_');
        if (parts.size() % 2 != 0) ok = false;
        for (size_t i = 0; ok && i + 1 < parts.size(); i += 2) {
            int32_t limit = 0;
            float multiplier = 0.f;
            if (!Platform::NumberText::ParseInt32(parts[i], limit) ||
                !Platform::NumberText::ParseFloat(parts[i + 1], multiplier) || !std::isfinite(multiplier) ||
                multiplier < 0.f) {
                ok = false;
                break;
            }
            _limits.emplace_back(limit, multiplier);
        }
    }
    if (!ok) {
        Platform::Log::Error("MoneyTransferPriceHandler parse error!");
        _limits.clear();
    }
    Recalculate();
}

void MoneyTransferPriceHandler::HandleMoneyTransfer(int transferedMoney) {
    if (transferedMoney < 0) return;
    Platform::SettingsStore::SetInt(PlayerPrefKeys::MoneyTransferedAtLastMapChange, transferedMoney);
    Recalculate();
}

void MoneyTransferPriceHandler::Recalculate() {
    const int carried = TransferedMoneyAtLastMapChange();
    float multiplier = 1.f;
    for (const auto& [limit, factor] : _limits)
        if (limit <= carried) multiplier = factor;
    _nextMapMultiplier = multiplier;
    _isCalculated = true;
}
