#pragma once
// DummyInAppPurchasePlatform: the built-in test store, used in the editor, with
// UseDummyPlatforms, or when no store adapter is found. It is ready at once, gives every
// product store data from the asset (see LocalStoreProductData), and every purchase succeeds
// one frame after it is asked for. Owned non-consumables are remembered for the run only
// (their proof of purchase); nothing is written anywhere.
#include "marketing/InAppPurchase/InAppPurchasePlatformBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KaltroGames::Marketing::InAppPurchase {

class DummyInAppPurchasePlatform : public InAppPurchasePlatformBase {
public:
    static constexpr std::string_view StoreName = "DummyStore";

    DummyInAppPurchasePlatform();
    ~DummyInAppPurchasePlatform() override;

    bool IsDummy() const override { return true; }

    // Delivers the answers that are due (one frame after their request). Called from the
    // frame loop once the platform is initialised; tests may call it themselves.
    void Update();
    // Answers waiting to be delivered.
    std::size_t QueuedResultCount() const { return _queue.size(); }

protected:
    void OnInitialize() override;
    void OnInitializeProductData(IAPProduct& product) override;
    void OnPurchaseProduct(IAPProduct& product, const std::string& source) override;

private:
    class Books;
    struct QueuedResult {
        std::string ProductID;
        int64_t DueFrame = 0;
    };

    std::shared_ptr<Books> _books;
    std::vector<QueuedResult> _queue;
    uint64_t _frameHook = 0;
};

} // namespace KaltroGames::Marketing::InAppPurchase
