/*
 * Keeps a currency balance in the settings store and funnels paid and credited changes through
 * ApplyChange, which limits the sum, stores it and then tells the listeners. AddCurrency and
 * TryPurchase check their input before they call it, while SetExactCurrency and
 * ResetCurrencyAmount go straight to StoreAmount and stay silent. CreateTextWithIcon only formats
 * a number it is given and does not read the balance.
 */
#include "core/wallet/PlayerWallet.h"

#include <climits>
#include "platform/numbers/TextFormat.h"
#include <utility>

#include "core/config/GameConfigs.h"
#include "core/constants/PlayerPrefKeys.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

// TryPurchase recognises an unbuyable item by this exact value, so a price table using another
// number could hand it a price that a large balance would pay.
static_assert(PlayerWallet::UnbuyablePrice == GenericUtilities::UnbuyablePrice,
              "price tables and wallets agree on the price of what cannot be bought");

using Platform::Log;
using Platform::SettingsStore;
using Platform::Vector2;
using Platform::Vector3;

// The initial amount is not written here; it serves as the default on reads until the first store.
// An empty key is logged, but the wallet is still built.
PlayerWallet::PlayerWallet(std::string dataPrefKey, int32_t initialAmount, int32_t iconIndex, bool useSymbolIncrease,
                           GameCamera gameCamera)
    : _dataPrefKey(std::move(dataPrefKey)), _initialAmount(initialAmount), _iconIndex(iconIndex),
      _isSymbolIncreaseUsed(useSymbolIncrease), _gameCamera(std::move(gameCamera)) {
    if (_dataPrefKey.empty()) Log::Error("PlayerWallet created without a settings key!");
}

// Although const, this may write: a stored -5 is logged, replaced by 0 in the store and returned
// as 0.
int32_t PlayerWallet::CurrencyAmount() const {
    const int32_t stored = SettingsStore::GetInt(_dataPrefKey, _initialAmount);
    if (stored >= 0) return stored;
    // Only bad saved data holds a negative balance: it is mended to 0 in the store, so this
    // is said once.
    Log::Error(Platform::TextFormat::Format("PlayerWallet {0} held a negative balance ({1}); 0 is stored.",
                                            _dataPrefKey, stored));
    StoreAmount(0);
    return 0;
}

// Writes the amount as it comes, with no range check and no event; callers must pass 0 or more.
void PlayerWallet::StoreAmount(int32_t amount) const { SettingsStore::SetInt(_dataPrefKey, amount); }

// The sum is made in 64 bits so that it cannot wrap before it is limited. With a balance of
// 2147483600 and a change of 100 it is 2147483700, above INT32_MAX, so 2147483646 is stored, while
// listeners are still told that 100 was added. A sum of exactly 2147483647 is kept.
void PlayerWallet::ApplyChange(int64_t change, std::string_view source, std::optional<Vector2> screenPosition,
                               std::optional<Vector2> screenDirection) {
    if (change == 0) return;
    const int64_t sum = static_cast<int64_t>(CurrencyAmount()) + change;
    int32_t stored;
    if (sum > INT32_MAX)
        stored = SaturatedAmount;
    else if (sum < 0)
        stored = 0;
    else
        stored = static_cast<int32_t>(sum);
    // Stored before the event, so a listener that reads the balance sees the new one.
    StoreAmount(stored);
    if (!OnCurrencyChanged.HasSubscribers()) return;
    // The change always fits: adds are int32 and purchases are -price with 0 <= price.
    const int32_t added = static_cast<int32_t>(change);
    // The source text is kept in a reused buffer, so a credit per ground ball builds no string;
    // a change announced from inside a listener of another gets a text of its own.
    if (_announcing) {
        const std::string sourceText(source);
        OnCurrencyChanged.Raise(CurrencyAmount(), added, sourceText, screenPosition, screenDirection);
        return;
    }
    // The shared buffer may be overwritten only while no announcement runs, since listeners hold a
    // reference to it; _announcing marks that time.
    _sourceText.assign(source.data(), source.size());
    _announcing = true;
    // The destructor clears the flag even when a listener throws; otherwise later changes would be
    // treated as nested for good.
    struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{_announcing};
    OnCurrencyChanged.Raise(CurrencyAmount(), added, _sourceText, screenPosition, screenDirection);
}

void PlayerWallet::AddCurrency(int32_t addedCurrencyAmount, std::string_view source,
                               std::optional<Vector2> screenPosition, std::optional<Vector2> screenDirection) {
    if (addedCurrencyAmount < 0) {
        const std::string message =
            Platform::TextFormat::Format("Negative add currency ({0}) detected by {1}!", addedCurrencyAmount, source);
        Log::Error(message);
        Log::Exception(message);
        return;
    }
    ApplyChange(addedCurrencyAmount, source, screenPosition, screenDirection);
}

// Only the position differs from the other overload, which does the sign check and the change.
void PlayerWallet::AddCurrency(int32_t currencyAmount, std::string_view source, const Vector3& worldPosition,
                               std::optional<Vector2> screenDirection) {
    AddCurrency(currencyAmount, source, _gameCamera.WorldToScreenPoint2D(worldPosition), screenDirection);
}

// The unbuyable price needs its own test because a balance can reach 2147483647, where the
// comparison alone would let it pass. A price of 0 gets through to ApplyChange, which ignores a
// zero change, and still returns true.
bool PlayerWallet::TryPurchase(int32_t price, std::string_view transactionSource) {
    if (price < 0 || price == UnbuyablePrice || price > CurrencyAmount()) {
        OnPurchaseFailedWithInsufficientFunds.Raise();
        return false;
    }
    ApplyChange(-static_cast<int64_t>(price), transactionSource, std::nullopt, std::nullopt);
    return true;
}

// Accepts the same prices as TryPurchase, so a button can be tested without raising the failure
// event.
bool PlayerWallet::IsFundsEnough(int32_t price) const {
    return price >= 0 && price != UnbuyablePrice && CurrencyAmount() >= price;
}

void PlayerWallet::SetExactCurrency(int32_t newCurrencyAmount) {
    if (newCurrencyAmount < 0) {
        Log::Error(Platform::TextFormat::Format("SetExactCurrency refused the negative amount ({0}) for {1}!",
                                                newCurrencyAmount, _dataPrefKey));
        return;
    }
    StoreAmount(newCurrencyAmount);
}

void PlayerWallet::ResetCurrencyAmount() { StoreAmount(0); }

// With icon index 2 and Before, the text is "<sprite=2> " followed by the number. The buffer is a
// member reused between calls, and the caller receives a copy. Without a configuration the symbol
// increase counts as off.
std::string PlayerWallet::CreateTextWithIcon(int32_t value, IconPlacement iconPlacement) {
    const GameConfigs* configs = GameConfigs::Instance;
    const bool symbolIncreaseEnabled = configs != nullptr && configs->EnableMoneySymbolIncreaseAtLevels;
    const int levelIndex = SettingsStore::GetInt(PlayerPrefKeys::LinearLevelIndex, 0);
    const int extraFigures =
        GenericUtilities::ExtraFiguresForLevel(levelIndex, symbolIncreaseEnabled, !_isSymbolIncreaseUsed);

    _stringBuilder.clear();
    if (iconPlacement == IconPlacement::Before)
        _stringBuilder += Platform::TextFormat::Format("<sprite={0}> ", _iconIndex);
    _stringBuilder += GenericUtilities::KiloFormatNumber(value, extraFigures);
    if (iconPlacement == IconPlacement::After)
        _stringBuilder += Platform::TextFormat::Format(" <sprite={0}>", _iconIndex);
    return _stringBuilder;
}
