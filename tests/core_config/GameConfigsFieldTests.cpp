// The field tables of GameConfigs and SpecialEditorConfigs: their names are JSON keys and remote
// keys, so their names, kinds, defaults, groups and marks must not drift.
#include "core/config/GameConfigs.h"
#include "core/config/SpecialEditorConfigs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using Platform::FieldInfo;
using Platform::FieldKind;
using Platform::FieldMark;
using Platform::FieldValue;

// Enumeration fields are held as ints and can be written as numbers in JSON, so these values are
// part of the data format. Inserting or reordering an enumerator would change what existing data
// means, and it stops the build here instead of failing at run time.
static_assert(static_cast<int>(GameConfigs::BumperForms::Ngon) == 0);
static_assert(static_cast<int>(GameConfigs::BumperForms::Sphere) == 1);
static_assert(static_cast<int>(GameConfigs::BumperForms::Square) == 2);
static_assert(static_cast<int>(GameConfigs::BumperForms::Triangle) == 3);
// For example, a file with "CurrencyType": 3 loads as Pound. A new currency placed before Pound
// would silently turn that into another one.
static_assert(static_cast<int>(GameConfigs::MoneyType::None) == 0);
static_assert(static_cast<int>(GameConfigs::MoneyType::Dollar) == 1);
static_assert(static_cast<int>(GameConfigs::MoneyType::Euro) == 2);
static_assert(static_cast<int>(GameConfigs::MoneyType::Pound) == 3);
static_assert(static_cast<int>(GameConfigs::MoneyType::Yen) == 4);
// Values 0 and 3 are pinned; the enumerators between them are not checked here.
static_assert(static_cast<int>(SpecialEditorConfigs::BumperRotationType::Any) == 0);
static_assert(static_cast<int>(SpecialEditorConfigs::BumperRotationType::Random) == 3);

namespace {

// Lists the kinds that remote values do not reach. A kind that is not named here counts as remote,
// so a new FieldKind raises the remote key count below unless it is added to this list.
bool IsRemoteKind(FieldKind kind) {
    return kind != FieldKind::TextList && kind != FieldKind::Enum && kind != FieldKind::AssetRef;
}

// One expected row of a field table. Default is a variant, and two variants are equal only if they
// hold the same type as well as the same value. A Float row therefore needs 50.f and not 50, a
// Text row needs a std::string, and an Enum row carries the enumerator cast to int.
struct FieldCase {
    const char* Name;
    FieldKind Kind;
    FieldValue Default;
    const char* Group;
    bool Discard;
};

// Looks up the rows by name, so their order does not matter and a table may have fields that are
// not listed. It is a template because the two records have tables of different types. Float
// defaults are compared exactly, which works when the row uses the same literal as the record.
template <class Record>
void ExpectFields(const Platform::FieldTable<Record>& table, const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        const FieldInfo* field = table.Find(c.Name);
        // Must stop here, since field is dereferenced below. The return leaves this helper, so the
        // rows after an unknown name go unchecked, but the calling test carries on.
        ASSERT_NE(field, nullptr) << c.Name;
        EXPECT_EQ(field->Kind, c.Kind) << c.Name;
        EXPECT_EQ(field->Default, c.Default) << c.Name;
        EXPECT_EQ(field->Group, c.Group) << c.Name;
        EXPECT_EQ(field->Has(FieldMark::Discard), c.Discard) << c.Name;
        // In these tables the remote key is the field name itself, so renaming a field also cuts
        // it off from the remote value sent under the old name.
        EXPECT_EQ(field->RemoteKey(), c.Name);
    }
}

using Ints = std::vector<int>;
using Floats = std::vector<float>;
using Texts = std::vector<std::string>;

// Guards the table as a whole, where the sample test below looks at single rows. Adding, removing
// or re-marking a field has to be matched in these totals.
TEST(GameConfigsFields, CountsGroupsAndRemoteKeys) {
    const auto& table = GameConfigs::Fields();
    EXPECT_EQ(table.RecordName(), "GameConfigs");
    // Stops the test on a wrong count, before front() and back() are used.
    ASSERT_EQ(table.Count(), 411u);
    // The first and last names pin the ends of the table, so a field put before or after them is
    // noticed along with the changed count.
    EXPECT_EQ(table.Fields().front().Name, "AutoRemoteConfig");
    EXPECT_EQ(table.Fields().back().Name, "divisionBumperMaterials");

    int groups = 0;
    std::string lastGroup;
    std::set<std::string> discarded;
    std::map<FieldKind, int> kinds;
    int remoteKeys = 0;
    for (const FieldInfo& field : table) {
        // Counts runs of neighbouring fields with the same group, not distinct names: A, A, B, A
        // gives 3. Moving a field away from its group can therefore change the total even though
        // no group was added. lastGroup starts empty, so the first named group counts as a change.
        if (field.Group != lastGroup) ++groups;
        lastGroup = field.Group;
        // A kind seen for the first time starts at 0 in the map, so no set-up is needed.
        ++kinds[field.Kind];
        EXPECT_FALSE(field.Has(FieldMark::NamePrefix)) << field.Name;
        EXPECT_FALSE(field.Has(FieldMark::RemoteParameter)) << field.Name;
        if (field.Has(FieldMark::Discard)) discarded.insert(field.Name);
        // A field is remote when neither its mark nor its kind rules it out, so one ruled out by
        // both is still left out just once.
        if (!field.Has(FieldMark::Discard) && IsRemoteKind(field.Kind)) ++remoteKeys;
    }
    EXPECT_EQ(groups, 101);
    // Follows from the other totals: 411 fields, less 38 of a skipped kind (3 Enum, 30 AssetRef, 5
    // TextList), less the 3 discarded fields of other kinds, AutoRemoteConfig, SaveDataVersion and
    // EnableCursorImage, leaves 370.
    EXPECT_EQ(remoteKeys, 370);
    // Comparing whole sets names the exact members, so swapping one discarded field for another
    // fails even though the count is the same. The order in the braces does not matter.
    EXPECT_EQ(discarded, (std::set<std::string>{"AutoRemoteConfig", "SaveDataVersion", "bumperMaterials",
                                                "EnableCursorImage", "substractionBumperMaterials",
                                                "divisionBumperMaterials"}));
    // 35 fields the remote mechanism skips by type, 3 more of them discarded.
    EXPECT_EQ(kinds[FieldKind::Enum], 3);
    EXPECT_EQ(kinds[FieldKind::AssetRef], 30);
    EXPECT_EQ(kinds[FieldKind::TextList], 5);
    // Indexing a kind that never occurred adds it with 0, so the sum is 0 when none of these kinds
    // is used. The table keeps to int, float and their lists for numbers.
    EXPECT_EQ(kinds[FieldKind::Long] + kinds[FieldKind::Double] + kinds[FieldKind::BoolList] +
                  kinds[FieldKind::LongList] + kinds[FieldKind::DoubleList],
              0);
}

// Takes rows from many groups and from all the kinds the table uses. Empty defaults such as
// AddOperationNumbersList mark fields whose values come from the asset; the shipped-data tests
// check that they are filled.
TEST(GameConfigsFields, SampleOfNamesKindsDefaultsAndGroups) {
    // The names are matched letter for letter, including spellings such as FauceAnimatorSpeedLimit
    // and RopeStrechingScaleFactor. They are keys in files and remote values, so respelling one in
    // the record makes Find return null here and leaves existing data under the old key unread.
    ExpectFields(GameConfigs::Fields(), {
        {"AutoRemoteConfig", FieldKind::Bool, true, "CONFIG", true},
        {"SaveDataVersion", FieldKind::Int, 110, "VERSION", true},
        {"EnableDebugConsole", FieldKind::Bool, false, "Debug console", false},
        {"LevelOrder", FieldKind::IntList, Ints{1, 2, 3}, "Level", false},
        {"BonusLevelStartAfterIndex", FieldKind::Int, -1, "Level", false},
        {"BonusLevelOrder", FieldKind::IntList, Ints{1001, 1002, 1003, 1004}, "Level", false},
        {"SoftCurrencyPriceMultiplierPerLevel", FieldKind::FloatList, Floats{1.f, 1.1f, 1.2f, 1.3f},
         "Economy - General", false},
        {"physicsGravity", FieldKind::Float, 9.8f, "Physics", false},
        {"NumboInitialStartMaxSpeed", FieldKind::Float, 50.f, "Numbo", false},
        {"NumboLimitForLevel", FieldKind::Int, 1000000, "Numbo - Extended", false},
        {"FaucetSpawnConditionHeightOffset", FieldKind::Float, -1.f, "Faucet", false},
        {"FauceAnimatorSpeedLimit", FieldKind::Float, 0.66f, "Faucet", false},
        {"AddOperationNumbersList", FieldKind::FloatList, Floats{}, "Bumpers - General", false},
        {"bumperMaterials", FieldKind::TextList, Texts{}, "Bumpers - General", true},
        {"AddFreeBumperMultiplyOperationGoldPriceList", FieldKind::IntList, Ints{2, 3, 4},
         "Bumpers and Wheels - Gold or Rewarded", false},
        {"RandomAddNumberMinFactor", FieldKind::Int, -3, "Add Number Button - Random Rewarded", false},
        {"NextMapMultiplierDataForTransferedMoney", FieldKind::Text, std::string(), "Next Map - Currency", false},
        {"NextMapAchievementsPerLevel", FieldKind::Text, std::string("1*3 & 2*3 & 3*10000 & 4*3 & 5*3 _ 2*2"),
         "Next Map - Achievement", false},
        {"NumberLevelIcon", FieldKind::AssetRef, std::string(), "Upgrades - Visuals", false},
        {"RateOfFireUpgradeMultipliers", FieldKind::FloatList, Floats{}, "Upgrades - Functionality", false},
        {"SlotPurchaseTypes", FieldKind::IntList, Ints{0, 1, 0, 2, 0, 1, 2, 0, 1, 0}, "Slots", false},
        {"SlotGoldCurrencyPurchaseAmounts", FieldKind::IntList, Ints{1, 1000, 3000, 10000, 50000, 100000, 200000},
         "Slots", false},
        {"LevelBasedOverrideSlotPurchaseTypes", FieldKind::Text, std::string(), "Slots", false},
        {"StorageSlotSpacing", FieldKind::Float, 36.f, "Storage", false},
        {"MultiplyChanceVaultItemIcon", FieldKind::AssetRef, std::string(), "Vault - Multiply Chance", false},
        {"PermanenStartCountPopupOfferCanBeMissed", FieldKind::Bool, true, "Popup - Permanent Start Count", false},
        {"PermanentStartCountPopupPercentages", FieldKind::FloatList, Floats{20.f, 10.f, 5.f},
         "Popup - Permanent Start Count", false},
        {"OfflineIncomeMaxAcceptableOfflineMinutes", FieldKind::Int, 43200, "Popup - Offline Income", false},
        {"SideRewardMoneyMultiplier", FieldKind::Int, 2, "Side Reward - Money", false},
        {"SideRewardBoosBumperMultiplyOperationChance", FieldKind::Float, 50.f, "Side Reward - Boost Bumper", false},
        {"NormalObstaclesValue", FieldKind::IntList, Ints{25, 50, 70, 100, 125}, "Obstacle", false},
        {"ShopDisabledBundleIDs", FieldKind::IntList, Ints{}, "Shop", false},
        {"ShopBundleBumperOperationTypes", FieldKind::TextList, Texts{"O", "O", "+", "*", "O", "*"},
         "Shop - Bundle Bumpers", false},
        {"GrinderTransactionSendEventInterval", FieldKind::Float, 60.f, "Olvast", false},
        {"mergeSound", FieldKind::AssetRef, std::string(), "Audio", false},
        {"CurrentBonusLevelBumperForm", FieldKind::Enum, static_cast<int>(BumperForms::Sphere), "Bonus Level", false},
        {"MineLiveEventGemNames", FieldKind::TextList,
         Texts{"Bronze", "Silver", "Gold", "Diamond", "Amber", "Emerald", "Amethyst", "Quartz", "Saphire", "Ruby"},
         "Mine Live Event", false},
        {"MineLiveEventAchievementsAndReward", FieldKind::Text, std::string("1*3 > 1*1000 _ 1*4 > 1*2000"),
         "Mine Live Event", false},
        {"MineSlotGoldCurrencyPurchaseAmounts", FieldKind::IntList, Ints{2, 1000, 3000, 10000, 50000, 100000, 200000},
         "Slots", false},
        {"WheelSystemPowerSourcesLevelBottomToTop", FieldKind::FloatList, Floats{1.1f, 1.2f, 1.3f, 1.4f},
         "Wheel System - Power Source", false},
        {"MagnetAttractionPowerMultiplierCurve", FieldKind::AssetRef, std::string(), "Magnet", false},
        {"EnableCursorImage", FieldKind::Bool, false, "Creative Specific", true},
        {"CurrencyType", FieldKind::Enum, static_cast<int>(MoneyType::Dollar), "Creative Specific", false},
        {"BumperFormType", FieldKind::Enum, static_cast<int>(BumperForms::Sphere), "Creative Specific", false},
        {"RopeStrechingScaleFactor", FieldKind::Float, 0.5f, "Rope", false},
        {"divisionBumperMaterials", FieldKind::TextList, Texts{}, "Temporary", true},
    });
}

// The loader accepts an enumeration by name or by number, so the field has to support lookup in
// both directions: "Triangle" gives 3, and 4 gives "Yen".
TEST(GameConfigsFields, EnumerationFieldsCarryTheirNames) {
    const FieldInfo* form = GameConfigs::Fields().Find("BumperFormType");
    ASSERT_NE(form, nullptr);
    // Each pointer is asserted before use, because an unknown name or value has no entry to
    // dereference.
    ASSERT_NE(form->FindEnum("Triangle"), nullptr);
    EXPECT_EQ(form->FindEnum("Triangle")->Value, 3);
    const FieldInfo* currency = GameConfigs::Fields().Find("CurrencyType");
    ASSERT_NE(currency, nullptr);
    ASSERT_NE(currency->FindEnum(4), nullptr);
    EXPECT_EQ(currency->FindEnum(4)->Name, "Yen");

    // A freshly built record must agree with the defaults its table lists, which the sample test
    // gives as Dollar and Sphere for these fields.
    const GameConfigs config;
    EXPECT_EQ(config.CurrencyType, GameConfigs::MoneyType::Dollar);
    EXPECT_EQ(config.CurrentBonusLevelBumperForm, GameConfigs::BumperForms::Sphere);
    // The flag and the derived table are state beside the authored values. They start clear:
    // remote values are still to come, and the override text is not parsed yet.
    EXPECT_FALSE(config.IsRemoteConfigApplied);
    EXPECT_TRUE(config.LevelBasedSlotPurchaseTypes.empty());
}

// The editor record has its own table, although some names are shared with GameConfigs.
// CurrencyType is in group "Currency" here and in "Creative Specific" there, so a change to one
// record does not carry over to the other.
TEST(SpecialEditorConfigsFields, CountAndSample) {
    const auto& table = SpecialEditorConfigs::Fields();
    // 44 editor values.
    ASSERT_EQ(table.Count(), 44u);
    EXPECT_EQ(table.Fields().front().Name, "sideSpeedButtonVisible");
    EXPECT_EQ(table.Fields().back().Name, "DefaultCanPlayButtonSound");
    // Colours are lists of four floats and are compared element by element with their exact
    // literals. All the rows expect no Discard mark.
    ExpectFields(table, {
        {"sideSpeedButtonVisible", FieldKind::Bool, true, "UI", false},
        {"gravity", FieldKind::Float, 9.8f, "Physics", false},
        {"AdsEnabled", FieldKind::Bool, false, "Physics", false},
        {"CurrencyType", FieldKind::Enum, static_cast<int>(MoneyType::Dollar), "Currency", false},
        {"NumboStartScale", FieldKind::Float, 1.25f, "Numbo", false},
        {"NumboScaleExtractionCount", FieldKind::Int, 15, "Numbo", false},
        {"BumperFormType", FieldKind::Enum, static_cast<int>(BumperForms::Sphere), "Bumper", false},
        {"NumboDefaultColor", FieldKind::FloatList, Floats{0.f, 1.f, 0.f, 1.f}, "Colors", false},
        {"Numbo_B_Color", FieldKind::FloatList, Floats{1.f, 0.26f, 1.f, 1.f}, "Colors", false},
        {"SkyboxColor_1", FieldKind::FloatList, Floats{0.18f, 0.27f, 0.43f, 1.f}, "Colors", false},
        {"BumperCollisionColor_1", FieldKind::FloatList, Floats{0.74f, 1.f, 0.f, 1.f}, "Colors", false},
        {"SideRewardedSpecialBumperButtonActivated", FieldKind::Bool, true, "Side Rewarded Buttons Activated", false},
        {"AddNumberButtonActivated", FieldKind::Bool, true, "Settings - Balance", false},
        {"BumperRotationSpeed", FieldKind::Float, 0.f, "Bumper Rotation", false},
        {"ChoosenBumperRotationType", FieldKind::Enum, static_cast<int>(BumperRotationType::Any), "Bumper Rotation",
         false},
        {"IsPopEnabled", FieldKind::Bool, true, "Pop-up", false},
        {"IsMergeBoardVisible", FieldKind::Bool, true, "Merge board", false},
        {"DefaultHasFaucetSpawnCondition", FieldKind::Bool, true, "Faucet", false},
        {"DefaultCanPlayPinSound", FieldKind::Bool, true, "Sounds and SFX", false},
    });
}

} // namespace
