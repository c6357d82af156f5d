#pragma once
// LocalStoreInAppPurchasePlatform: the purchase simulator, the store adapter the platform
// scan picks on a desktop build. It behaves as a phone's store does, without money:
// - Start-up: ready InitializeDelay seconds of real time after it is asked (at once for 0),
//   or failing then with InitializeError (LocalStoreSettings).
// - Store data from the asset (LocalStoreProductData): title + " (" + display name + ")",
//   "$1.99", "USD", the decimal price, always purchasable, transaction identifiers, and a
//   proof of purchase for owned non-consumables.
// - Its own books (LocalStorePurchaseRecord, a JSON file next to the game's settings store):
//   the owned non-consumables and the purchases waiting for approval, kept across runs
//   (deleting the game's save keeps them, as a store account would).
// - Each purchase shows the purchase sheet (LocalStorePurchaseSheet: Buy, Pending, Fail,
//   Cancel), or takes the configured Answer instead. Buy succeeds; Fail and Cancel fail with
//   "PaymentFailed" and "UserCancelled". Pending ends the request with "PurchasePending" and
//   keeps the purchase waiting for approval: PendingDelay seconds later the sheet asks to
//   Approve or Decline (or PendingAnswer answers); an approved purchase comes as bought with
//   no request waiting; a purchase still waiting when the game stops completes at the next
//   start (declined there when PendingAnswer is "Decline").
// - At start (once ready and the catalogue has its data) owned non-consumables that the
//   game's settings store does not mark owned come back as restores.
// Every result reaches the purchase manager one frame after its cause, on the main loop.
#include "marketing/InAppPurchase/InAppPurchasePlatformBase.h"
#include "marketing/adapters/LocalStorePurchaseRecord.h"
#include "marketing/adapters/LocalStorePurchaseSheet.h"
#include "marketing/adapters/LocalStoreSettings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KaltroGames::Marketing::InAppPurchase {

class LocalStoreInAppPurchasePlatform : public InAppPurchasePlatformBase {
public:
    static constexpr std::string_view StoreName = "LocalStore";
    static constexpr std::string_view CancelledError = "UserCancelled";
    static constexpr std::string_view FailedError = "PaymentFailed";
    static constexpr std::string_view PendingError = "PurchasePending";
    static constexpr std::string_view DeclinedError = "PurchaseDeclined";

    LocalStoreInAppPurchasePlatform();
    ~LocalStoreInAppPurchasePlatform() override;

    // Before Initialize: settings and record file to use instead of the configured ones
    // (tests); an empty path keeps the configured one.
    void UseSettings(LocalStoreSettings settings);
    void UseRecordPath(std::string path);

    // The per-frame work: the start-up delay, due answers and approvals. Hooked into the
    // frame loop at Initialize; tests may call it themselves.
    void Update();

    const LocalStoreSettings& Settings() const { return _settings; }
    const LocalStorePurchaseRecord& Record() const;
    LocalStorePurchaseSheet& Sheet() { return *_sheet; }
    // Answers the sheet would give (or the settings gave) not yet delivered.
    std::size_t QueuedResultCount() const { return _queue.size(); }
    // Purchases waiting for approval, in the order they were made.
    std::size_t PendingApprovalCount() const;

protected:
    void OnInitialize() override;
    void OnInitializeProductData(IAPProduct& product) override;
    void OnPurchaseProduct(IAPProduct& product, const std::string& source) override;

private:
    class Books;
    struct Request {
        std::string ProductID;
        ProductType Type = ProductType::Consumable;
        std::string Title;
        std::string Description;
        std::string PriceText;
    };
    struct QueuedResult {
        std::string ProductID;
        bool IsFromRestore = false;
        bool Success = false;
        std::string Error;
        int64_t DueFrame = 0;
    };
    struct Approval {
        std::string ProductID;
        std::string TransactionID;
        double DueTime = 0.0;
        bool Asked = false; // the sheet shows it now
    };

    void Queue(std::string productID, bool isFromRestore, bool success, std::string error);
    void AnswerRequest(LocalStoreAnswer answer);
    void SheetChoice(LocalStorePurchaseSheet::Choice choice);
    void FinishApproval(const std::string& transactionID, bool approved);
    void ShowNextApproval();
    void QueueStartUpResults();
    void DeliverDueResults();
    ProductType TypeOf(const std::string& productID) const;
    std::string TitleOf(const std::string& productID) const;
    void SaveRecord();

    LocalStoreSettings _settings;
    bool _settingsGiven = false;
    std::string _recordPath;
    std::shared_ptr<Books> _books;
    std::unique_ptr<LocalStorePurchaseSheet> _sheet;
    std::optional<Request> _request;
    std::vector<QueuedResult> _queue;
    std::vector<Approval> _approvals;
    double _initializeStart = 0.0;
    bool _initializing = false;
    bool _startUpResultsQueued = false;
    uint64_t _frameHook = 0;
};

} // namespace KaltroGames::Marketing::InAppPurchase
