// PlayerWallet: balances kept only in the settings store, saturating adds, refused negative
// adds and purchases, the change events, the three currency kinds and the icon texts.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "core/utilities/GenericUtilities.h"
#include "core/wallet/CurrencyWallets.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "tests/core_wallet/WalletTestFixture.h"
#include "tests/support/AllocationCounter.h"

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::SettingsStore;
using Platform::Vector2;
using Platform::Vector3;

namespace {

// One received event, copied so that it can be checked after the call. The optionals keep "no
// position given" apart from a position of (0, 0).
struct Change {
    int32_t Total;
    int32_t Added;
    std::string Source;
    std::optional<Vector2> Position;
    std::optional<Vector2> Direction;
};

// Records every event of one wallet.
struct WalletEvents {
    std::vector<Change> Changes;
    int Refusals = 0;
    // Both listeners are registered under this object's address and capture it, so it must not be
    // copied or moved. Nothing unsubscribes on destruction: a test whose wallet changes again
    // after this object is gone has to remove both listeners itself.
    explicit WalletEvents(PlayerWallet& wallet) {
        wallet.OnCurrencyChanged.Subscribe(this, [this](int32_t total, int32_t added, const std::string& source,
                                                        std::optional<Vector2> position,
                                                        std::optional<Vector2> direction) {
            Changes.push_back({total, added, source, position, direction});
        });
        wallet.OnPurchaseFailedWithInsufficientFunds.Subscribe(this, [this] { ++Refusals; });
    }
};

constexpr std::string_view Key = "TestWalletAmount";

class PlayerWalletTest : public WalletTest {
protected:
    // GoogleTest builds a new fixture for each test, so listeners left on this wallet do not reach
    // the next one. With nothing stored it reads 0.
    PlayerWallet _wallet{std::string(Key), 0, 0, false};
};

TEST_F(PlayerWalletTest, BalanceLivesOnlyInTheStoreAndIsReadOnEveryAccess) {
    PlayerWallet wallet(std::string(Key), 40, 0, false);
    EXPECT_EQ(wallet.CurrencyAmount(), 40);
    // Reading the starting amount does not write it. The key appears with the first change, which
    // adds to that amount: 40 + 2 = 42.
    EXPECT_FALSE(SettingsStore::HasKey(Key));
    wallet.AddCurrency(2, "Grinder");
    EXPECT_EQ(SettingsStore::GetInt(Key), 42);
    // Someone else writing the key (a debug reset, a restore) is seen at once.
    SettingsStore::SetInt(Key, 7);
    EXPECT_EQ(wallet.CurrencyAmount(), 7);
    // Without the key the wallet falls back to its starting 40, not to 0 or to the last value it
    // read.
    SettingsStore::DeleteKey(Key);
    EXPECT_EQ(wallet.CurrencyAmount(), 40);
}

TEST_F(PlayerWalletTest, BalanceSurvivesReopeningTheStore) {
    _wallet.AddCurrency(1234, "Grinder");
    const std::string path = SettingsStore::Path();
    // Closing and opening the same path makes the balance come from the saved file rather than
    // from memory. The wallet object stays the same and needs no reload, since it holds no copy.
    SettingsStore::Close();
    ASSERT_TRUE(SettingsStore::Open(path));
    EXPECT_EQ(_wallet.CurrencyAmount(), 1234);
}

TEST_F(PlayerWalletTest, SumsBeyondThe32BitRangeSaturate) {
    struct Case {
        int32_t Start;
        int32_t Add;
        int32_t Stored;
    };
    const Case cases[] = {
        {2147483000, 1000, 2147483646},       // over the top: 2147483646, not 2147483647
        {2147483000, 646, 2147483646},        // exactly the saturated value
        {2147483000, 647, 2147483647},        // exactly the maximum still fits
        {INT32_MAX, INT32_MAX, 2147483646},   // no wrap even at the extremes
        {0, INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Start << " + " << c.Add);
        // Each case sets its own start before listening, so the one change expected below is the
        // add.
        _wallet.SetExactCurrency(c.Start);
        WalletEvents events(_wallet);
        _wallet.AddCurrency(c.Add, "Grinder");
        EXPECT_EQ(SettingsStore::GetInt(Key), c.Stored);
        ASSERT_EQ(events.Changes.size(), 1u);
        EXPECT_EQ(events.Changes[0].Total, c.Stored);
        // The event tells the amount asked for, not what fitted. In the first case the balance
        // grows by 646, yet Added is 1000, so listeners must not work out the old total as Total -
        // Added.
        EXPECT_EQ(events.Changes[0].Added, c.Add);
        EXPECT_EQ(events.Changes[0].Source, "Grinder");
        // The recorder lives for one case only. Left subscribed, its listeners would be called
        // through a dead object in the next case.
        _wallet.OnCurrencyChanged.Unsubscribe(&events);
        _wallet.OnPurchaseFailedWithInsufficientFunds.Unsubscribe(&events);
    }
}

TEST_F(PlayerWalletTest, PurchasesPayOrAreRefusedKeepingTheBalance) {
    struct Case {
        int32_t Price;
        bool Paid;
        int32_t After;
        int ChangeEvents;
        int Refusals;
    };
    const Case cases[] = {
        {60, false, 50, 0, 1},          // above the balance
        {-1, false, 50, 0, 1},          // a negative price never pays out
        {INT32_MIN, false, 50, 0, 1},
        {PlayerWallet::UnbuyablePrice, false, 50, 0, 1}, // what a price table cannot price
        {0, true, 50, 0, 0},            // free: succeeds without an event
        {50, true, 0, 1, 0},            // the whole balance
        {20, true, 30, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "price " << c.Price);
        // Every case starts from 50 again, so the order of the table does not matter.
        _wallet.SetExactCurrency(50);
        WalletEvents events(_wallet);
        // The query must agree with the purchase itself, or a button could look payable and then
        // refuse. It is asked first because a paid purchase changes the balance, and it must not
        // count as a refusal.
        EXPECT_EQ(_wallet.IsFundsEnough(c.Price), c.Paid);
        EXPECT_EQ(_wallet.TryPurchase(c.Price, "Shop"), c.Paid);
        EXPECT_EQ(_wallet.CurrencyAmount(), c.After);
        EXPECT_EQ(static_cast<int>(events.Changes.size()), c.ChangeEvents);
        EXPECT_EQ(events.Refusals, c.Refusals);
        if (c.ChangeEvents == 1) {
            EXPECT_EQ(events.Changes[0].Total, c.After);
            // A purchase is a change with a negative amount: price 20 gives Added -20 and Total
            // 30. The negation is reached only for paid prices, so INT32_MIN is not negated here.
            EXPECT_EQ(events.Changes[0].Added, -c.Price);
            EXPECT_EQ(events.Changes[0].Source, "Shop");
            EXPECT_FALSE(events.Changes[0].Position.has_value());
        }
        _wallet.OnCurrencyChanged.Unsubscribe(&events);
        _wallet.OnPurchaseFailedWithInsufficientFunds.Unsubscribe(&events);
    }
}

TEST_F(PlayerWalletTest, NegativeAddIsRefusedWithTheLineAndAnExceptionRecord) {
    _wallet.SetExactCurrency(50);
    WalletEvents events(_wallet);
    LogCapture log;
    // The counter covers the whole process, so only its growth can be checked.
    const int64_t exceptionsBefore = Platform::Log::ExceptionCount();
    // The exception is recorded, not thrown: the call returns and the balance stays at 50.
    _wallet.AddCurrency(-5, "Shop");
    EXPECT_EQ(_wallet.CurrencyAmount(), 50);
    EXPECT_TRUE(events.Changes.empty());
    EXPECT_TRUE(log.Contains("Negative add currency (-5) detected by Shop!", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Negative add currency (-5) detected by Shop!", LogLevel::Exception));
    EXPECT_EQ(Platform::Log::ExceptionCount(), exceptionsBefore + 1);
    // The extreme value is refused the same way (no negation overflow on the way).
    _wallet.AddCurrency(INT32_MIN, "");
    EXPECT_EQ(_wallet.CurrencyAmount(), 50);
    // An empty source is allowed and simply leaves a gap in the text before the exclamation mark.
    EXPECT_TRUE(log.Contains("Negative add currency (-2147483648) detected by !", LogLevel::Error));
}

TEST_F(PlayerWalletTest, ZeroAddStoresNothingAndRaisesNothing) {
    WalletEvents events(_wallet);
    // A position does not turn a zero add into a change, so no listener would start an effect for
    // it.
    _wallet.AddCurrency(0, "Grinder", Vector2(1.f, 2.f));
    EXPECT_FALSE(SettingsStore::HasKey(Key));
    EXPECT_TRUE(events.Changes.empty());
    EXPECT_EQ(events.Refusals, 0);
}

TEST_F(PlayerWalletTest, SetExactAndResetStoreWithoutEvents) {
    WalletEvents events(_wallet);
    _wallet.SetExactCurrency(900);
    EXPECT_EQ(SettingsStore::GetInt(Key), 900);
    _wallet.ResetCurrencyAmount();
    // A reset writes the starting amount and does not delete the key. Reading with a default of -1
    // proves that the 0 is really stored.
    EXPECT_TRUE(SettingsStore::HasKey(Key));
    EXPECT_EQ(SettingsStore::GetInt(Key, -1), 0);
    EXPECT_TRUE(events.Changes.empty());

    _wallet.SetExactCurrency(30);
    LogCapture log;
    // A negative balance is refused with one error and the 30 stays. It is not clamped to 0, which
    // would wipe the player's money.
    _wallet.SetExactCurrency(-1);
    EXPECT_EQ(_wallet.CurrencyAmount(), 30);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(events.Changes.empty());
}

TEST_F(PlayerWalletTest, NegativeStoredBalanceFromBadDataReadsAsZero) {
    SettingsStore::SetInt(Key, -300);
    LogCapture log;
    // This first read does the work: it finds the negative value, logs it and writes 0 back. The
    // balance is read on every access, so without the write each frame would log again.
    EXPECT_EQ(_wallet.CurrencyAmount(), 0);
    // Mended in the store: later reads say nothing more.
    EXPECT_EQ(SettingsStore::GetInt(Key), 0);
    for (int frame = 0; frame < 100; ++frame) _wallet.CurrencyAmount();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(_wallet.TryPurchase(1, "Shop"));
    // The unbuyable price fits in an int32, so a plain test for balance >= price would let the
    // largest balance pay it. The refusal has to be a rule of its own.
    SettingsStore::SetInt(Key, INT32_MAX);
    EXPECT_FALSE(_wallet.TryPurchase(PlayerWallet::UnbuyablePrice, "Shop")) << "not even by the largest balance";
    EXPECT_EQ(_wallet.CurrencyAmount(), INT32_MAX);
    WalletEvents events(_wallet);
    // After the mend the wallet works as usual: the add builds on 0, and only the add raises an
    // event.
    _wallet.SetExactCurrency(0);
    _wallet.AddCurrency(10, "Grinder");
    EXPECT_EQ(SettingsStore::GetInt(Key), 10);
    ASSERT_EQ(events.Changes.size(), 1u);
    EXPECT_EQ(events.Changes[0].Total, 10);
}

TEST_F(PlayerWalletTest, PositionsReachTheEvent) {
    // A fixed size puts the screen centre at x = 400, which the comparison further down relies on.
    Platform::Screen::SetSize(800, 600);
    Platform::SceneObject* cameraObject = Platform::SceneObject::Create("GameCamera");
    Platform::Camera* camera = cameraObject->AddComponent<Platform::Camera>();
    cameraObject->GetTransform().SetPosition({0.f, 0.f, -10.f});

    // Two wallets that differ in having a camera get the same world position, so any difference in
    // their events comes from the camera.
    PlayerWallet withCamera("WithCamera", 0, 0, true, GameCamera(camera));
    PlayerWallet withoutCamera("WithoutCamera", 0, 0, true);
    WalletEvents a(withCamera);
    WalletEvents b(withoutCamera);

    const Vector3 world(2.f, 1.f, 0.f);
    withCamera.AddCurrency(5, "Grinder", world, Vector2(0.f, 1.f));
    withoutCamera.AddCurrency(5, "Grinder", world, Vector2(0.f, 1.f));
    // A Vector2 position is already on the screen and is passed on as given, without projection.
    // The direction left out here arrives as empty.
    withCamera.AddCurrency(5, "Grinder", Vector2(3.f, 4.f));

    ASSERT_EQ(a.Changes.size(), 2u);
    // The expected point is taken from the same camera, so the test does not depend on its field
    // of view. The later check against 400 makes sure the projection is a real one: x = 2 lies to
    // the right of the camera's axis.
    const Vector3 expected = camera->WorldToScreenPoint(world);
    ASSERT_TRUE(a.Changes[0].Position.has_value());
    EXPECT_FLOAT_EQ(a.Changes[0].Position->x, expected.x);
    EXPECT_FLOAT_EQ(a.Changes[0].Position->y, expected.y);
    EXPECT_GT(a.Changes[0].Position->x, 400.f); // right of the screen centre
    ASSERT_TRUE(a.Changes[0].Direction.has_value());
    EXPECT_EQ(*a.Changes[0].Direction, Vector2(0.f, 1.f));
    EXPECT_EQ(*a.Changes[1].Position, Vector2(3.f, 4.f));
    EXPECT_FALSE(a.Changes[1].Direction.has_value());

    ASSERT_EQ(b.Changes.size(), 1u);
    // A world position cannot be projected without a camera, so it is dropped. The credit and the
    // direction still arrive.
    EXPECT_FALSE(b.Changes[0].Position.has_value());
    EXPECT_TRUE(b.Changes[0].Direction.has_value());

    // A destroyed camera reads as none instead of dangling.
    cameraObject->Destroy();
    // The frame is ended before the next credit so that the destroyed camera is gone by then. The
    // wallet still holds its GameCamera and has to notice.
    Platform::Scene::EndOfFrame();
    withCamera.AddCurrency(1, "Grinder", world);
    ASSERT_EQ(a.Changes.size(), 3u);
    EXPECT_FALSE(a.Changes[2].Position.has_value());
    // Scene and screen are global, so both are put back for the tests that follow.
    Platform::Scene::Clear(true);
    Platform::Screen::ResetForTests();
}

TEST_F(PlayerWalletTest, CurrencyKindsHaveTheirKeysIconsAndInitialAmounts) {
    auto money = CurrencyWallets::CreateMoneyWallet(GameCamera());
    auto gold = CurrencyWallets::CreateGoldWallet(GameCamera());
    auto mine = CurrencyWallets::CreateMineMoneyWallet();
    EXPECT_EQ(money->DataPrefKey(), "PlayerCurrencyAmount");
    EXPECT_EQ(gold->DataPrefKey(), "PlayerIAPCurrencyAmountKey");
    EXPECT_EQ(mine->DataPrefKey(), "MinePlayerCurrencyAmount");
    EXPECT_EQ(money->IconIndex(), 0);
    EXPECT_EQ(gold->IconIndex(), 2);
    EXPECT_EQ(mine->IconIndex(), 1);
    EXPECT_TRUE(money->IsSymbolIncreaseUsed());
    EXPECT_FALSE(gold->IsSymbolIncreaseUsed());
    EXPECT_FALSE(mine->IsSymbolIncreaseUsed());
    // The mine wallet's factory takes no camera, so its wallet has to find one through the main
    // camera.
    EXPECT_TRUE(mine->Camera().FollowsMainCamera());
    // A fresh player: the configured starting amounts without anything stored.
    EXPECT_EQ(money->CurrencyAmount(), 150);
    EXPECT_EQ(gold->CurrencyAmount(), 25);
    EXPECT_EQ(mine->CurrencyAmount(), 0);
    money->AddCurrency(10, "Grinder");
    // The first credit adds to the configured start: 150 + 10 = 160. The gold key stays absent
    // because each wallet writes only its own.
    EXPECT_EQ(SettingsStore::GetInt("PlayerCurrencyAmount"), 160);
    EXPECT_FALSE(SettingsStore::HasKey("PlayerIAPCurrencyAmountKey"));
}

TEST_F(PlayerWalletTest, IconTextsFollowTheMoneySymbolOnlyForTheMoneyWallet) {
    auto money = CurrencyWallets::CreateMoneyWallet(GameCamera());
    auto gold = CurrencyWallets::CreateGoldWallet(GameCamera());
    // The number in the sprite tag is the wallet's icon index, 2 for gold and 0 for money, and the
    // placement decides which side of the amount it stands on.
    EXPECT_EQ(gold->CreateTextWithIcon(1500, PlayerWallet::IconPlacement::After),
              GenericUtilities::KiloFormatNumber(1500) + " <sprite=2>");
    EXPECT_EQ(money->CreateTextWithIcon(1500, PlayerWallet::IconPlacement::Before),
              "<sprite=0> " + GenericUtilities::KiloFormatNumber(1500));

    // On the third map the money symbol has moved up two steps; gold does not follow.
    _configs.EnableMoneySymbolIncreaseAtLevels = true;
    // The stored index counts from 0, so 2 is the third map.
    SettingsStore::SetInt("LinearLevelIndex", 2);
    EXPECT_EQ(money->CreateTextWithIcon(500, PlayerWallet::IconPlacement::After),
              GenericUtilities::KiloFormatNumber(500, 6) + " <sprite=0>");
    EXPECT_EQ(gold->CreateTextWithIcon(500, PlayerWallet::IconPlacement::After),
              GenericUtilities::KiloFormatNumber(500) + " <sprite=2>");
    // Map and wallet stay the same and only the setting changes. The text returns to the plain
    // form, so the setting must be read for each text and not kept from construction.
    _configs.EnableMoneySymbolIncreaseAtLevels = false;
    EXPECT_EQ(money->CreateTextWithIcon(500, PlayerWallet::IconPlacement::After),
              GenericUtilities::KiloFormatNumber(500) + " <sprite=0>");
}

} // namespace

namespace {

// A credit per ground ball: once the store key and the listener's buffers exist, crediting with
// a source text too long for a string's inline buffer allocates nothing. A change made by a
// listener of another still gives every listener of the outer change its own source.
TEST_F(PlayerWalletTest, CreditsAllocateNothingOnceWarmAndNestedChangesKeepTheirSources) {
    std::string lastSource;
    // Room is reserved up front so that the listener's own assign does not allocate and spoil the
    // count.
    lastSource.reserve(64);
    int seen = 0;
    _wallet.OnCurrencyChanged.Subscribe(&seen, [&](int32_t, int32_t, const std::string& source, auto, auto) {
        lastSource.assign(source);
        ++seen;
    });
    const std::string_view source = "GrinderPayoutOfAGroundBall";
    // This credit is the warm-up: it creates the store key and grows what has to grow. Counting
    // starts only after it.
    _wallet.AddCurrency(1, source, Vector2(10.f, 20.f));
    AllocationCounter::Start();
    for (int i = 0; i < 100; ++i) _wallet.AddCurrency(3, source, Vector2(10.f, 20.f), Vector2(0.f, 1.f));
    const long allocated = AllocationCounter::Stop();
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(allocated, 0); // the sanitizers' own allocator is not counted
#else
    (void)allocated;
#endif
    EXPECT_EQ(seen, 101);
    EXPECT_EQ(lastSource, source);
    // 1 from the warm-up and 100 * 3 from the loop.
    EXPECT_EQ(_wallet.CurrencyAmount(), 301);
    // The listener has to go before the second half, which would otherwise keep calling it.
    _wallet.OnCurrencyChanged.Unsubscribe(&seen);

    // The first listener pays a bonus from inside the change; the second still sees "Outer".
    std::vector<std::string> second;
    bool paying = false;
    _wallet.OnCurrencyChanged.Subscribe(&paying, [&](int32_t, int32_t added, const std::string&, auto, auto) {
        // The bonus is a change of its own and comes back to this listener with 7 added. Checking
        // the amount, and setting the flag before the nested credit, keeps it from paying bonuses
        // without end.
        if (added == 5 && !paying) {
            paying = true;
            _wallet.AddCurrency(7, "InnerBonusFromAListener");
        }
    });
    _wallet.OnCurrencyChanged.Subscribe(&second, [&](int32_t, int32_t, const std::string& source, auto, auto) {
        second.push_back(source);
    });
    _wallet.AddCurrency(5, "OuterCreditOfAGroundBall");
    // The inner source comes first because the nested credit runs to its end, second listener
    // included, before the outer change goes on to that listener. If both changes shared one
    // source buffer, the outer text would be overwritten by then.
    EXPECT_EQ(second, (std::vector<std::string>{"InnerBonusFromAListener", "OuterCreditOfAGroundBall"}));
    // 301 from the first half, plus the outer 5 and the bonus 7.
    EXPECT_EQ(_wallet.CurrencyAmount(), 313);
}

} // namespace
