/*
 * Simulates a store: purchases are answered from the settings or by a sheet, booked in a record
 * file and reported through a queue. OnInitialize loads settings and record and adds the frame
 * hook; Update then completes the initialization, delivers due results and looks for an approval
 * to settle. A purchase goes from OnPurchaseProduct to AnswerRequest, which books it, saves the
 * record and queues the result for a later frame. Start-up results need the product table, so they
 * are queued only after InitializeCompleted(true) has returned.
 */
#include "marketing/adapters/LocalStoreInAppPurchasePlatform.h"

#include "marketing/MarketingConfigs.h"
#include "marketing/adapters/LocalStoreProductData.h"
#include "platform/log/Log.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/FrameLoop.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <utility>

namespace KaltroGames::Marketing::InAppPurchase {

PLATFORM_REGISTER_TYPE(LocalStoreInAppPurchasePlatform, InAppPurchasePlatformBase)

namespace {

constexpr int FrameHookOrder = 45; // before the facade's tick

using Choice = LocalStorePurchaseSheet::Choice;

} // namespace

// The simulator's books: its record file, the products it sells and the transactions of
// this run. The store data's queries read them through a weak link.
class LocalStoreInAppPurchasePlatform::Books : public LocalStoreBooks {
public:
    // The copy of a catalogue product that later steps look up by id: the type decides ownership,
    // the texts fill the approval sheet.
    struct ProductInfo {
        ProductType Type = ProductType::Consumable;
        std::string Title;
        std::string PriceText;
    };

    bool IsAvailableToPurchase(const std::string&) const override { return true; }
    // The last transaction of this run wins over the owned entry. A consumable is not booked as
    // owned, so after a restart its id is empty until it is bought again.
    std::string TransactionID(const std::string& productID) const override {
        const auto it = LastTransactions.find(productID);
        if (it != LastTransactions.end()) return it->second;
        const LocalStorePurchaseRecord::Entry* owned = Record.FindOwned(productID);
        return owned != nullptr ? owned->TransactionID : std::string();
    }
    // Built from the owned entry only, so a consumable gets an empty receipt even right after its
    // purchase.
    std::string Receipt(const std::string& productID) const override {
        const LocalStorePurchaseRecord::Entry* owned = Record.FindOwned(productID);
        if (owned == nullptr) return {};
        return LocalStoreProductData::MakeReceipt(StoreName, productID, owned->TransactionID);
    }

    LocalStorePurchaseRecord Record;
    std::map<std::string, std::string> LastTransactions;
    std::map<std::string, ProductInfo> Products;
};

LocalStoreInAppPurchasePlatform::LocalStoreInAppPurchasePlatform()
    : _books(std::make_shared<Books>()), _sheet(std::make_unique<LocalStorePurchaseSheet>()) {
    _sheet->OnChoice.Subscribe(this, [this](Choice choice) { SheetChoice(choice); });
}

LocalStoreInAppPurchasePlatform::~LocalStoreInAppPurchasePlatform() {
    // The hook's function captures this; left in place, the frame loop would call into a destroyed
    // platform.
    if (_frameHook != 0) Platform::FrameLoop::RemoveHook(_frameHook);
    _sheet->OnChoice.Unsubscribe(this);
}

void LocalStoreInAppPurchasePlatform::UseSettings(LocalStoreSettings settings) {
    // Given settings keep OnInitialize from loading the file; given later, they replace the ones
    // in use.
    _settings = std::move(settings);
    _settingsGiven = true;
}

void LocalStoreInAppPurchasePlatform::UseRecordPath(std::string path) { _recordPath = std::move(path); }

const LocalStorePurchaseRecord& LocalStoreInAppPurchasePlatform::Record() const { return _books->Record; }

std::size_t LocalStoreInAppPurchasePlatform::PendingApprovalCount() const { return _books->Record.Pending().size(); }

void LocalStoreInAppPurchasePlatform::OnInitialize() {
    const MarketingConfigs* configs = Configs();
    if (!_settingsGiven) {
        const std::string path = configs != nullptr && !configs->LocalStoreSettingsFilePath.empty()
                                     ? configs->LocalStoreSettingsFilePath
                                     : LocalStoreSettings::DefaultPath();
        _settings = LocalStoreSettings::LoadFromFile(path);
    }
    // A path given through UseRecordPath wins, then the configs' path, then the default. The
    // choice is stored, so a further initialization reuses it.
    if (_recordPath.empty())
        _recordPath = configs != nullptr && !configs->LocalStoreRecordFilePath.empty()
                          ? configs->LocalStoreRecordFilePath
                          : LocalStorePurchaseRecord::DefaultPath();
    _books->Record.Load(_recordPath);
    Platform::Log::Info("Local store: purchase record \"" + _recordPath + "\" (" +
                        std::to_string(_books->Record.Owned().size()) + " owned, " +
                        std::to_string(_books->Record.Pending().size()) + " waiting for approval)");
    // Hooked once, so a repeated initialization does not run Update twice a frame.
    if (_frameHook == 0)
        _frameHook = Platform::FrameLoop::AddHook(Platform::LoopPhase::Frame, FrameHookOrder, [this] { Update(); });
    _initializeStart = Platform::Time::UnscaledTime();
    _initializing = true;
    if (_settings.InitializeDelay <= 0.f) Update();
}

void LocalStoreInAppPurchasePlatform::OnInitializeProductData(IAPProduct& product) {
    // Entered before the store data is made. TypeOf, TitleOf and the start-up check read this
    // table; TypeOf takes a product absent from it for a consumable.
    Books::ProductInfo& info = _books->Products[product.OwnProductID()];
    info.Type = product.productType();
    info.Title = product.OwnTitle();
    info.PriceText = LocalStoreProductData::PriceText(product.OriginalUSDPrice());
    product.Initialize(LocalStoreProductData::Make(product, _books));
}

void LocalStoreInAppPurchasePlatform::OnPurchaseProduct(IAPProduct& product, const std::string&) {
    // Texts and type are copied, so answering the request later does not need the product object.
    Request request;
    request.ProductID = AwaitingPurchaseProductID().empty() ? product.ProductID() : AwaitingPurchaseProductID();
    request.Type = product.productType();
    request.Title = product.Title();
    request.Description = product.Description();
    request.PriceText = product.PriceText();
    _request = std::move(request);
    if (_settings.Answer != LocalStoreAnswer::None) {
        AnswerRequest(_settings.Answer);
        return;
    }
    // An approval on screen gives way to the player's new purchase and comes back after it.
    for (Approval& approval : _approvals) approval.Asked = false;
    _sheet->ShowOffer(_request->Title, _request->Description, _request->PriceText);
}

void LocalStoreInAppPurchasePlatform::Queue(std::string productID, bool isFromRestore, bool success,
                                            std::string error) {
    // Due one frame on: a result queued at frame 100 is delivered from frame 101, so the caller of
    // a purchase is not answered inside its own call.
    _queue.push_back({std::move(productID), isFromRestore, success, std::move(error), Platform::Time::FrameCount() + 1});
}

void LocalStoreInAppPurchasePlatform::SaveRecord() { _books->Record.Save(); }

void LocalStoreInAppPurchasePlatform::AnswerRequest(LocalStoreAnswer answer) {
    if (!_request) return;
    // Taken out first, so a second answer for the same request finds none and returns.
    const Request request = std::move(*_request);
    _request.reset();
    switch (answer) {
    case LocalStoreAnswer::Buy: {
        const std::string transaction = _books->Record.NextTransactionID();
        _books->LastTransactions[request.ProductID] = transaction;
        // Consumables leave no owned entry, so there is nothing to restore for them later. Saving
        // comes before queueing, so a purchase is booked before it is reported.
        if (request.Type == ProductType::NonConsumable) _books->Record.AddOwned(request.ProductID, transaction);
        SaveRecord();
        Queue(request.ProductID, false, true, "");
        return;
    }
    // The request itself fails now with PendingError; the approval is kept apart, in the record
    // and in _approvals, to be settled later.
    case LocalStoreAnswer::Pending: {
        const std::string transaction = _books->Record.NextTransactionID();
        _books->Record.AddPending(request.ProductID, transaction);
        SaveRecord();
        _approvals.push_back({request.ProductID, transaction, Platform::Time::UnscaledTime() + _settings.PendingDelay});
        Queue(request.ProductID, false, false, std::string(PendingError));
        return;
    }
    case LocalStoreAnswer::Fail: Queue(request.ProductID, false, false, std::string(FailedError)); return;
    case LocalStoreAnswer::Cancel:
    case LocalStoreAnswer::None: Queue(request.ProductID, false, false, std::string(CancelledError)); return;
    }
}

void LocalStoreInAppPurchasePlatform::SheetChoice(Choice choice) {
    switch (choice) {
    case Choice::Buy: AnswerRequest(LocalStoreAnswer::Buy); break;
    case Choice::Pending: AnswerRequest(LocalStoreAnswer::Pending); break;
    case Choice::Fail: AnswerRequest(LocalStoreAnswer::Fail); break;
    case Choice::Cancel: AnswerRequest(LocalStoreAnswer::Cancel); break;
    case Choice::Approve:
    case Choice::Decline: {
        const auto asked = std::find_if(_approvals.begin(), _approvals.end(), [](const Approval& a) { return a.Asked; });
        if (asked != _approvals.end()) FinishApproval(asked->TransactionID, choice == Choice::Approve);
        break;
    }
    }
}

void LocalStoreInAppPurchasePlatform::FinishApproval(const std::string& transactionID, bool approved) {
    const auto it = std::find_if(_approvals.begin(), _approvals.end(),
                                 [&](const Approval& a) { return a.TransactionID == transactionID; });
    std::string productID;
    if (it != _approvals.end()) {
        productID = it->ProductID;
        _approvals.erase(it);
    }
    for (const auto& entry : _books->Record.Pending())
        if (entry.TransactionID == transactionID) productID = entry.ProductID;
    if (productID.empty() || !_books->Record.RemovePending(transactionID)) return;
    if (approved) {
        _books->LastTransactions[productID] = transactionID;
        if (TypeOf(productID) == ProductType::NonConsumable) _books->Record.AddOwned(productID, transactionID);
    }
    SaveRecord();
    // No request waits for it: a purchase finished later is bought, not restored.
    Queue(productID, false, approved, approved ? std::string() : std::string(DeclinedError));
}

void LocalStoreInAppPurchasePlatform::ShowNextApproval() {
    // One thing on screen at a time: an approval waits while a request is open, a purchase awaits
    // its result or the sheet is up.
    if (_request || IsPurchaseWaiting() || _sheet->IsShown()) return;
    const double now = Platform::Time::UnscaledTime();
    for (Approval& approval : _approvals) {
        if (approval.DueTime > now) continue;
        switch (_settings.PendingAnswer) {
        case LocalStorePendingAnswer::Approve: FinishApproval(approval.TransactionID, true); return;
        case LocalStorePendingAnswer::Decline: FinishApproval(approval.TransactionID, false); return;
        // Leaves only the switch, not the loop: the approval goes on to the sheet below for the
        // player to answer.
        case LocalStorePendingAnswer::None: break;
        }
        // Marks which approval the sheet is about, since the sheet's choice carries no id;
        // OnPurchaseProduct clears the mark when a new offer takes the sheet.
        approval.Asked = true;
        const auto info = _books->Products.find(approval.ProductID);
        _sheet->ShowWaitingForApproval(TitleOf(approval.ProductID),
                                       info != _books->Products.end() ? info->second.PriceText : std::string());
        return;
    }
}

ProductType LocalStoreInAppPurchasePlatform::TypeOf(const std::string& productID) const {
    const auto it = _books->Products.find(productID);
    return it != _books->Products.end() ? it->second.Type : ProductType::Consumable;
}

std::string LocalStoreInAppPurchasePlatform::TitleOf(const std::string& productID) const {
    const auto it = _books->Products.find(productID);
    return it != _books->Products.end() && !it->second.Title.empty() ? it->second.Title : productID;
}

void LocalStoreInAppPurchasePlatform::QueueStartUpResults() {
    // Once for the platform's lifetime: a repeated initialization does not restore or settle
    // again.
    if (_startUpResultsQueued) return;
    _startUpResultsQueued = true;
    LocalStorePurchaseRecord& record = _books->Record;
    // Owned for good in the store's books but not in this save: restored.
    for (const auto& entry : record.Owned()) {
        if (_books->Products.find(entry.ProductID) == _books->Products.end()) {
            Platform::Log::Warning("Local store: the owned product " + entry.ProductID +
                                   " is not in the catalogue; not restored");
            continue;
        }
        if (TypeOf(entry.ProductID) != ProductType::NonConsumable) continue;
        const std::string key = std::string(IAPProduct::PurchasedKeyPrefix) + entry.ProductID;
        // A count above 0 means this save already has the product; a missing key reads as 0 and
        // leads to a restore.
        if (Platform::SettingsStore::GetInt(key, 0) > 0) continue;
        Queue(entry.ProductID, true, true, "");
    }
    // Purchases still waiting for approval when the game stopped complete now, once.
    const std::vector<LocalStorePurchaseRecord::Entry> pending = record.Pending();
    // Walks a copy, because FinishApproval removes entries from the record's own list. With no
    // fixed answer in the settings the purchase is approved; only Decline refuses it.
    for (const auto& entry : pending)
        FinishApproval(entry.TransactionID, _settings.PendingAnswer != LocalStorePendingAnswer::Decline);
}

void LocalStoreInAppPurchasePlatform::DeliverDueResults() {
    const int64_t frame = Platform::Time::FrameCount();
    // Counts the due entries at the front. New ones go to the back with the frame after the
    // current one, so due frames do not fall along the queue and the first one not due ends the
    // count.
    std::size_t due = 0;
    while (due < _queue.size() && _queue[due].DueFrame <= frame) ++due;
    if (due == 0) return;
    // Delivered in order; a handler may start another purchase, whose answer queues behind.
    std::vector<QueuedResult> results(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(due));
    // Removed before any is delivered: a handler can queue a new result, which would upset a walk
    // over _queue itself, and a nested delivery would not repeat these.
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(due));
    for (const QueuedResult& result : results)
        PurchaseResult(result.ProductID, result.IsFromRestore, result.Success, result.Error);
}

void LocalStoreInAppPurchasePlatform::Update() {
    if (_initializing) {
        if (Platform::Time::UnscaledTime() - _initializeStart < _settings.InitializeDelay) return;
        // Cleared before InitializeCompleted, so an Update reached from inside that call does not
        // complete it twice.
        _initializing = false;
        if (!_settings.InitializeError.empty()) {
            InitializeCompleted(false, _settings.InitializeError);
            return;
        }
        // The purchase manager hands out every product's store data inside this call.
        InitializeCompleted(true);
        QueueStartUpResults();
        return;
    }
    if (!IsInitialized()) return;
    // Delivery goes first, so a purchase started by a handler keeps an approval from taking the
    // sheet in the same frame.
    DeliverDueResults();
    ShowNextApproval();
}

} // namespace KaltroGames::Marketing::InAppPurchase
