#pragma once
// PlayerWallet: one currency of the player. The balance is a signed 32-bit integer kept only
// in the settings store under the wallet's key and read back on every access, so every change
// is stored at once. Adds and purchases saturate instead of wrapping, never leave a negative
// balance, and announce every non-zero change with its source text and optional screen
// position and direction (for the HUD's floating amounts).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/camera/GameCamera.h"
#include "platform/events/Event.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class PlayerWallet {
public:
    enum class IconPlacement { Before = 0, After = 1 };

    // The balance stored when a sum leaves the 32-bit range.
    static constexpr int32_t SaturatedAmount = 2147483646;
    // The price of what cannot be bought (a price table that gives none): never paid, even
    // by a balance of 2147483647.
    static constexpr int32_t UnbuyablePrice = 2147483647;

    PlayerWallet(std::string dataPrefKey, int32_t initialAmount, int32_t iconIndex, bool useSymbolIncrease,
                 GameCamera gameCamera = GameCamera());
    PlayerWallet(const PlayerWallet&) = delete;
    PlayerWallet& operator=(const PlayerWallet&) = delete;

    const std::string& DataPrefKey() const { return _dataPrefKey; }
    int32_t InitialAmount() const { return _initialAmount; }
    int32_t IconIndex() const { return _iconIndex; }
    bool IsSymbolIncreaseUsed() const { return _isSymbolIncreaseUsed; }
    const GameCamera& Camera() const { return _gameCamera; }

    // The stored balance (InitialAmount while the key is absent).
    int32_t CurrencyAmount() const;

    // Adds a non-negative amount. A negative amount is refused with an error line (and an
    // exception record); an amount of 0 stores nothing and raises nothing.
    void AddCurrency(int32_t addedCurrencyAmount, std::string_view source,
                     std::optional<Platform::Vector2> screenPosition = std::nullopt,
                     std::optional<Platform::Vector2> screenDirection = std::nullopt);
    // As above; the screen position is the game camera's screen point of the world position
    // (none without a camera).
    void AddCurrency(int32_t currencyAmount, std::string_view source, const Platform::Vector3& worldPosition,
                     std::optional<Platform::Vector2> screenDirection = std::nullopt);

    // Pays price when 0 <= price <= balance (a price of 0 succeeds without an event); else
    // raises OnPurchaseFailedWithInsufficientFunds, keeps the balance and returns false.
    bool TryPurchase(int32_t price, std::string_view transactionSource);
    // price >= 0 and balance >= price; no events.
    bool IsFundsEnough(int32_t price) const;

    // Stores the amount without an event. A negative amount is refused with an error line.
    void SetExactCurrency(int32_t newCurrencyAmount);
    // Stores 0 without an event.
    void ResetCurrencyAmount();

    // The amount's kilo text with the currency's sprite tag "<sprite={0}>" before or after
    // it; only a wallet with the symbol increase follows the map's money symbol.
    std::string CreateTextWithIcon(int32_t value, IconPlacement iconPlacement);

    // (total as stored, added, source, screen position, screen direction) after every non-zero change.
    Platform::Event<int32_t, int32_t, const std::string&, std::optional<Platform::Vector2>,
                    std::optional<Platform::Vector2>>
        OnCurrencyChanged;
    Platform::Event<> OnPurchaseFailedWithInsufficientFunds;

private:
    void ApplyChange(int64_t change, std::string_view source, std::optional<Platform::Vector2> screenPosition,
                     std::optional<Platform::Vector2> screenDirection);
    void StoreAmount(int32_t amount) const;

    std::string _dataPrefKey;
    int32_t _initialAmount;
    int32_t _iconIndex;
    bool _isSymbolIncreaseUsed;
    GameCamera _gameCamera;
    std::string _stringBuilder;
    std::string _sourceText; // the text of the change being announced
    bool _announcing = false;
};
