/*
 * Checks that registered classes can be listed, created and related to each other by name. The
 * registry is static and shared by the whole process, so what one test registers stays there for
 * the next; the fixture registers the common classes before each test, and the conflict test adds
 * one more of its own. Failed requests must return something empty and log an error that quotes
 * the name, which the tests read through a LogCapture.
 */
#include "platform/log/Log.h"
#include "platform/registry/TypeRegistry.h"
#include "tests/registry/RegistryTestTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::TypeRegistry;

namespace {

using Names = std::vector<std::string_view>;

class TypeRegistryTest : public ::testing::Test {
protected:
    // Runs before each test, so registration is repeated many times in one process and has to be
    // harmless when it is.
    void SetUp() override { RegisterRegistryTestTypes(); }
};

TEST_F(TypeRegistryTest, DerivedOfListsCreatableSubclassesInNameOrder) {
    // TestUpgrade and TimedUpgrade are missing because they are abstract, yet the classes below
    // TimedUpgrade are found through it.
    const Names upgrades{"AutoDropUpgrade", "ComboUpgrade", "GoldenSpeedUpgrade", "MoneyUpgrade", "SpeedUpgrade"};
    EXPECT_EQ(TypeRegistry::DerivedOf<TestUpgrade>(), upgrades);
    EXPECT_EQ(TypeRegistry::DerivedOf("TestUpgrade"), upgrades);
    EXPECT_EQ(TypeRegistry::DerivedOf<TimedUpgrade>(), (Names{"GoldenSpeedUpgrade", "SpeedUpgrade"}));
    // The class asked about is not part of its own result, even though it can be created.
    EXPECT_EQ(TypeRegistry::DerivedOf<SpeedUpgrade>(), (Names{"GoldenSpeedUpgrade"}));
    EXPECT_EQ(TypeRegistry::DerivedOf<TestVaultItem>(), (Names{"CoinStack"}));
    EXPECT_TRUE(TypeRegistry::DerivedOf<CoinStack>().empty());

    // A class registered in a file the library's list leaves out never appears.
    EXPECT_FALSE(TypeRegistry::Contains("UnlistedUpgrade"));

    // Registering again (a second start-up path) changes nothing and logs nothing.
    LogCapture log;
    // SetUp has already registered these, so this call is a repeat.
    RegisterRegistryTestTypes();
    EXPECT_EQ(TypeRegistry::DerivedOf<TestUpgrade>(), upgrades);
    EXPECT_TRUE(log.Records().empty());

    EXPECT_TRUE(TypeRegistry::DerivedOf("NoSuchBase").empty());
    EXPECT_TRUE(log.Contains("\"NoSuchBase\"", LogLevel::Error));

    // CreateAll follows the same order.
    std::vector<std::string_view> created;
    // The created objects are gone when the loop ends, but the names are compared after it, so
    // NameOf must return views that do not point into the objects.
    for (const auto& upgrade : TypeRegistry::CreateAll<TestUpgrade>())
        created.push_back(TypeRegistry::NameOf(*upgrade));
    EXPECT_EQ(created, upgrades);
}

TEST_F(TypeRegistryTest, CreateByName) {
    struct Case {
        const char* Name;
        bool ForTimed; // Create<TimedUpgrade> instead of Create<TestUpgrade>
        const char* Kind; // nullptr: nothing is created, and an error line names the class
    };
    // The type asked for limits what may be created: GoldenSpeedUpgrade passes as a TimedUpgrade
    // through SpeedUpgrade, MoneyUpgrade does not.
    const Case cases[] = {
        {"SpeedUpgrade", false, "speed"},
        {"GoldenSpeedUpgrade", false, "golden speed"},
        {"GoldenSpeedUpgrade", true, "golden speed"},
        {"MoneyUpgrade", false, "money"},
        {"TimedUpgrade", false, nullptr}, // abstract
        {"TestUpgrade", false, nullptr}, // abstract root
        {"MoneyUpgrade", true, nullptr}, // not a TimedUpgrade
        {"CoinStack", false, nullptr}, // another hierarchy
        {"NoSuchUpgrade", false, nullptr},
        {"UnlistedUpgrade", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + (c.ForTimed ? " as TimedUpgrade" : " as TestUpgrade"));
        LogCapture log;
        // Holds either result: a unique_ptr to TimedUpgrade converts to its base, and the virtual
        // destructor makes deletion through it valid.
        std::unique_ptr<TestUpgrade> object;
        if (c.ForTimed) {
            object = TypeRegistry::Create<TimedUpgrade>(c.Name);
        } else {
            object = TypeRegistry::Create<TestUpgrade>(c.Name);
        }
        if (c.Kind != nullptr) {
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->Kind(), c.Kind);
            EXPECT_EQ(TypeRegistry::NameOf(*object), c.Name);
            EXPECT_TRUE(log.Records().empty());
        } else {
            EXPECT_EQ(object, nullptr);
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            // The name is searched with its quotes, so the row with an empty name looks for a bare
            // pair of quotes.
            EXPECT_TRUE(log.Contains("\"" + std::string(c.Name) + "\"", LogLevel::Error));
        }
    }

    // A creatable class is also creatable as itself.
    auto speed = TypeRegistry::Create<SpeedUpgrade>("SpeedUpgrade");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->Seconds(), 5);
    auto coins = TypeRegistry::Create<TestVaultItem>("CoinStack");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->Value(), 10);
}

TEST_F(TypeRegistryTest, CreateAdjustsThePointerToASecondBase) {
    auto combo = TypeRegistry::Create<TestUpgrade>("ComboUpgrade");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Kind(), "combo");
    // A cast across to the sibling base works only if the pointer really addresses the TestUpgrade
    // part of the object; Serial then reads back as 42.
    auto* tracked = dynamic_cast<Tracked*>(combo.get());
    ASSERT_NE(tracked, nullptr);
    EXPECT_EQ(tracked->Serial, 42);
    // Deleting through TestUpgrade* is checked by the sanitizer build.
}

TEST_F(TypeRegistryTest, NamesAndSubclasses) {
    EXPECT_EQ(TypeRegistry::NameOf<SpeedUpgrade>(), "SpeedUpgrade");
    EXPECT_EQ(TypeRegistry::NameOf<TestUpgrade>(), "TestUpgrade");
    GoldenSpeedUpgrade golden;
    const TestUpgrade& asBase = golden;
    EXPECT_EQ(TypeRegistry::NameOf(asBase), "GoldenSpeedUpgrade"); // the object's own class

    // Derives from a registered class but is not registered itself: NameOf gives an empty name and
    // an error, not the parent's name.
    struct Unregistered : TestUpgrade {
        std::string_view Kind() const override { return "none"; }
    };
    LogCapture log;
    EXPECT_EQ(TypeRegistry::NameOf<Unregistered>(), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    struct Case {
        const char* Name;
        const char* Base;
        bool Expected;
    };
    // The relation goes through any number of levels, never upwards, and is false when either name
    // is unknown.
    const Case cases[] = {
        {"SpeedUpgrade", "TimedUpgrade", true},       {"GoldenSpeedUpgrade", "TestUpgrade", true}, // two levels up
        {"GoldenSpeedUpgrade", "SpeedUpgrade", true}, {"TimedUpgrade", "TestUpgrade", true},
        {"SpeedUpgrade", "SpeedUpgrade", false}, // not a subclass of itself
        {"MoneyUpgrade", "TimedUpgrade", false},      {"CoinStack", "TestUpgrade", false},
        {"TestUpgrade", "SpeedUpgrade", false},       {"NoSuchUpgrade", "TestUpgrade", false},
        {"SpeedUpgrade", "NoSuchBase", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeRegistry::IsSubclassOf(c.Name, c.Base), c.Expected) << c.Name << " / " << c.Base;
    EXPECT_TRUE(TypeRegistry::IsCreatable("SpeedUpgrade"));
    EXPECT_FALSE(TypeRegistry::IsCreatable("TimedUpgrade"));
}

// Exists only to claim a name that SpeedUpgrade already holds.
struct OtherUpgrade : TestUpgrade {
    std::string_view Kind() const override { return "other"; }
};
// Left out of the registry on purpose, so that Orphan has a parent the registry does not know.
struct UnregisteredBase {
    virtual ~UnregisteredBase() = default;
};
struct Orphan : UnregisteredBase {};

TEST_F(TypeRegistryTest, ConflictsKeepTheFirstAndGapsAreReported) {
    // Orphan stays registered once this test has run, so when tests are repeated in one process
    // the hierarchy already has its gap and cannot pass this check.
    if (!TypeRegistry::Contains("Orphan")) { // the first run in this process
        EXPECT_TRUE(TypeRegistry::CheckHierarchy());
    }

    LogCapture log;
    TypeRegistry::Register<OtherUpgrade, TestUpgrade>("SpeedUpgrade"); // name taken by another class
    EXPECT_TRUE(log.Contains("\"SpeedUpgrade\" is already registered", LogLevel::Error));
    EXPECT_EQ(TypeRegistry::Create<TestUpgrade>("SpeedUpgrade")->Kind(), "speed");
    // The opposite conflict: a new name for a class that has one. The first registration wins both
    // times, with one error each.
    TypeRegistry::Register<SpeedUpgrade, TimedUpgrade>("FastUpgrade"); // class already has a name
    EXPECT_FALSE(TypeRegistry::Contains("FastUpgrade"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    // Drops the two conflict errors so the next check sees only what follows.
    log.Clear();
    TypeRegistry::Register<Orphan, UnregisteredBase>("Orphan");
    // Registering a class with an unknown parent is accepted; the gap is reported when the
    // hierarchy is checked.
    EXPECT_FALSE(TypeRegistry::CheckHierarchy());
    EXPECT_TRUE(log.Contains("\"Orphan\"", LogLevel::Error));
    EXPECT_TRUE(TypeRegistry::DerivedOf<UnregisteredBase>() == Names{"Orphan"}); // typed queries still work
}

} // namespace
