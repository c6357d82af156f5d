// Plinko rows: slots laid out by their shares of the row's width with sticks only between them,
// coloured by the rank of their multipliers, labels that show the money boost, and a real ball
// that takes the multiplier of the slot it stays in and is paid number x multiplier.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "playfield/balls/NumboControllerBase.h"
#include "playfield/balls/NumboTemplates.h"
#include "playfield/plinko/PlinkoController.h"
#include "tests/support/CleanTestState.h"

using namespace Platform;

namespace {

const Color Red(1.f, 0.f, 0.f, 1.f);
const Color Green(0.f, 1.f, 0.f, 1.f);
const Color Blue(0.f, 0.f, 1.f, 1.f);

// Physics and the config singleton are global state, so each test starts from a reset playfield
// and clears both again afterwards. Contacts come about only in a test's own call to
// Physics::Simulate.
class PlinkoTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::ResetPlayfield();
        TagsAndLayers::DefineGameLayers();
        // With automatic stepping off and gravity at zero, a ball stays where a test puts it, and
        // the slot it meets depends on its position alone.
        Physics::SetAutoSimulation(false);
        Physics::SetGravity(Vector3::Zero());
        _configs.Initialize();
    }
    // The scene goes first, while physics and the configs are still there for its objects. The
    // static Instance is cleared because _configs is a member and dies with the fixture.
    void TearDown() override {
        Scene::Clear(true);
        Physics::ResetForTests();
        GameConfigs::Instance = nullptr;
    }

    // A row at the origin with these multipliers and ratios, built with the colours.
    PlinkoController* Row(const std::vector<float>& multipliers, const std::vector<float>& ratios, float width,
                          const std::vector<Color>& colors = {}) {
        // The width and the slot data have to be in place before Initialize, which builds the
        // slots and sticks from them. Ratios may be shorter than the multipliers: a missing one
        // becomes 1, so three multipliers with no ratios on a width of 9 give three slots of 3.
        SceneObject* root = SceneObject::Create("PlinkoRow_0");
        root->SetLayer(TagsAndLayers::PlinkoLayerIndex());
        auto* row = root->AddComponent<PlinkoController>();
        row->totalWidth = width;
        for (size_t i = 0; i < multipliers.size(); ++i)
            row->slotDatas.push_back({multipliers[i], i < ratios.size() ? ratios[i] : 1.f});
        row->Initialize(colors, nullptr);
        return row;
    }
    // Positions are local to the row, so they stay comparable with the expected values wherever
    // the row stands.
    static std::vector<float> SlotX(const PlinkoController& row) {
        std::vector<float> x;
        for (const auto& slot : row.PlinkoSlots) x.push_back(slot->GetTransform().LocalPosition().x);
        return x;
    }
    static std::vector<float> StickX(const PlinkoController& row) {
        std::vector<float> x;
        for (const auto& stick : row.Sticks) x.push_back(stick->GetTransform().LocalPosition().x);
        return x;
    }

    GameConfigs _configs;
};

// The size check returns from this helper before an index could run past the shorter list. It does
// not end the calling test, which goes on with its next check.
void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "at " << i;
}

} // namespace

TEST_F(PlinkoTest, SlotsTakeTheirShareOfTheWidthAndSticksStandOnlyBetweenThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Widths and Pivots hold one entry per slot, and Sticks one per gap between neighbours, so
    // always one fewer than the slots.
    struct Case {
        const char* Name;
        std::vector<float> Ratios;
        float Width;
        std::vector<float> Widths, Pivots, Sticks;
    };
    // In the first case the shares sum to 4 on a width of 8, so one share is 2 wide and the slots
    // are 2, 4 and 2. Starting from the left edge at -4 their centres fall at -3, 0 and 3, and the
    // inner borders at -2 and 2 carry the sticks. The outer edges at -4 and 4 get none.
    const Case cases[] = {
        {"1 2 1 on 8", {1.f, 2.f, 1.f}, 8.f, {2.f, 4.f, 2.f}, {-3.f, 0.f, 3.f}, {-2.f, 2.f}},
        {"one slot", {1.f}, 8.f, {8.f}, {0.f}, {}},
        {"equal shares", {2.f, 2.f, 2.f, 2.f}, 12.f, {3.f, 3.f, 3.f, 3.f}, {-4.5f, -1.5f, 1.5f, 4.5f}, {-3.f, 0.f, 3.f}},
        // A share of 0, below 0 or no number counts as 1: no slot without room, no sum of 0.
        {"bad shares", {0.f, -2.f, nan}, 9.f, {3.f, 3.f, 3.f}, {-3.f, 0.f, 3.f}, {-1.5f, 1.5f}},
        {"all zero", {0.f, 0.f}, 4.f, {2.f, 2.f}, {-1.f, 1.f}, {0.f}},
        // A row without width puts its slots at its centre, nothing divided by 0.
        {"no width", {1.f, 1.f}, 0.f, {0.f, 0.f}, {0.f, 0.f}, {0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The multipliers are all 1 here, since only the ratios and the width should decide the
        // layout.
        PlinkoController* row = Row(std::vector<float>(c.Ratios.size(), 1.f), c.Ratios, c.Width);
        const auto layout = row->CalculateSlotTransformData();
        ASSERT_EQ(layout.size(), c.Ratios.size());
        // The computed layout is checked for widths and the built objects for positions, so a row
        // that calculates correctly but places its children elsewhere still fails.
        for (size_t i = 0; i < layout.size(); ++i) {
            EXPECT_TRUE(std::isfinite(layout[i].slotPivot.x) && std::isfinite(layout[i].slotSize.x));
            EXPECT_NEAR(layout[i].slotSize.x, c.Widths[i], 1e-4f) << i;
            EXPECT_FLOAT_EQ(layout[i].slotSize.y, row->slotHeight);
        }
        ExpectNear(SlotX(*row), c.Pivots);
        ExpectNear(StickX(*row), c.Sticks);
        row->Object().Destroy();
    }
}

TEST_F(PlinkoTest, SlotsAndSticksAreBuiltFromTheMapsRow) {
    // The values differ from one another where they could be confused: a height of 2.5, a width of
    // 8 and a middle share of 2 out of 4 each lead to a different number below.
    PlinkoRowPoint point;
    point.Width = 8.f;
    point.Slots = 3;
    point.StickHeight = 2.5f;
    point.Multipliers = {2.f, 1.f, 2.f};
    point.Ratios = {1.f, 2.f, 1.f};
    point.Alignment = PlinkoAlignment::Top;
    SceneObject* root = SceneObject::Create("PlinkoRow_0");
    root->SetLayer(TagsAndLayers::PlinkoLayerIndex());
    auto stickMaterial = Material::Create(ShaderKind::Lit, Color(0.9f, 0.9f, 1.f, 1.f), "Sticks");
    PlinkoController* row = PlinkoController::AddTo(*root, point);
    row->Initialize({}, stickMaterial);
    ASSERT_TRUE(row->IsInitialized);
    ASSERT_EQ(row->PlinkoSlots.size(), 3u);
    ASSERT_EQ(row->Sticks.size(), 2u);

    for (const auto& ref : row->PlinkoSlots) {
        PlinkoSlot* slot = ref.Get();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->Object().Parent(), root);
        // The trigger the balls read is on the "Plinko" layer and stands on the row line.
        BoxCollider* trigger = slot->trigger.Get();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->IsTrigger());
        EXPECT_EQ(trigger->Object().Layer(), TagsAndLayers::PlinkoLayerIndex());
        // Half of the stick height 2.5: scaled to 2.5 and centred at 1.25, a unit box reaches from
        // 0 to 2.5 above the row line.
        EXPECT_FLOAT_EQ(trigger->GetTransform().LocalPosition().y, 1.25f);
        EXPECT_FLOAT_EQ(trigger->GetTransform().LocalScale().y, 2.5f);
        // The Top sprite.
        EXPECT_EQ(slot->visualSprite->GetTexture(), slot->aligmentSprites[1]);
    }
    // The middle slot has 2 of the 4 shares of a width of 8, so its sprite is stretched to 4.
    EXPECT_FLOAT_EQ(row->PlinkoSlots[1]->visualSprite->GetTransform().LocalScale().x, 4.f);
    EXPECT_EQ(row->PlinkoSlots[0]->multiplierText->GetText(), "x2");

    // The sticks are solid, as high as the slots, in the row's own copy of the material.
    ASSERT_NE(row->StickMaterial(), nullptr);
    // The objects differ but the colours match, so a change to the row's material does not reach
    // the one handed in.
    EXPECT_NE(row->StickMaterial(), stickMaterial);
    EXPECT_EQ(row->StickMaterial()->GetColor(), stickMaterial->GetColor());
    for (const auto& ref : row->Sticks) {
        SceneObject* stick = ref.Get();
        ASSERT_NE(stick, nullptr);
        const auto* box = stick->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->IsTrigger());
        // A stick carries its height in the collider's size, whereas the slot's trigger above
        // carries it in the scale of its transform.
        EXPECT_FLOAT_EQ(box->Size().y, 2.5f);
        EXPECT_FLOAT_EQ(box->Size().x, row->stickThickness);
        const auto* visual = stick->GetComponentInChildren<MeshRenderer>();
        ASSERT_NE(visual, nullptr);
        // All sticks draw with the same material object, so one change to StickMaterial shows on
        // each of them.
        EXPECT_EQ(visual->SharedMaterial(), row->StickMaterial());
    }
}

TEST_F(PlinkoTest, SlotsTakeTheColourOfTheirMultipliersRank) {
    // The tint is read from the template itself, so the cases keep holding if the template is
    // given another colour.
    const Color templateTint = PlinkoSlot::BuiltInTemplate()->GetComponent<PlinkoSlot>()->visualSprite->GetColor();
    struct Case {
        const char* Name;
        std::vector<float> Multipliers;
        std::vector<Color> Colors, Expected;
    };
    // Distinct multipliers are ranked from the lowest up, and the rank picks the colour. For 1, 3,
    // 1, 2 the ranks are 1, 2, 3, so both slots of 1 are Red, the 2 is Green and the 3 is Blue. In
    // the tolerance case 1.5 and 1.5000001 must share a rank: counted apart, they would push 3 to
    // a third rank, for which there is no colour.
    const Case cases[] = {
        {"1 3 1 2", {1.f, 3.f, 1.f, 2.f}, {Red, Green, Blue}, {Red, Blue, Red, Green}},
        // The slot of 5 has no colour of its rank: it keeps the template's tint.
        {"too few colours", {1.f, 2.f, 5.f}, {Red, Green}, {Red, Green, templateTint}},
        {"equal within float tolerance", {1.5f, 1.5000001f, 3.f}, {Red, Green}, {Red, Red, Green}},
        {"no colours", {1.f, 2.f}, {}, {templateTint, templateTint}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlinkoController* row = Row(c.Multipliers, {}, 8.f, c.Colors);
        ASSERT_EQ(row->PlinkoSlots.size(), c.Expected.size());
        for (size_t i = 0; i < c.Expected.size(); ++i)
            EXPECT_EQ(row->PlinkoSlots[i]->visualSprite->GetColor(), c.Expected[i]) << "slot " << i;
        row->Object().Destroy();
    }
}

TEST_F(PlinkoTest, LabelsShowTheMultiplierTimesTheBoostAndItsEndRestoresThem) {
    PlinkoController* row = Row({1.5f, 1.f, 1.1f}, {}, 9.f);
    // The texts are read anew on each call, so every comparison sees the labels as they are after
    // the latest boost.
    const auto labels = [row] {
        std::vector<std::string> texts;
        for (const auto& slot : row->PlinkoSlots) texts.push_back(slot->multiplierText->GetText());
        return texts;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"x1.5", "x1", "x1.1"}));
    row->SetTextMultiplier(2.f);
    EXPECT_EQ(labels(), (std::vector<std::string>{"x3", "x2", "x2.2"}));
    // A boost replaces the one before it and does not build on it: 1.5 goes to 4.5 here, not to 9
    // as it would if 3 were applied on top of the earlier 2.
    row->SetTextMultiplier(3.f);
    EXPECT_EQ(labels(), (std::vector<std::string>{"x4.5", "x3", "x3.3"})); // no float noise
    EXPECT_FLOAT_EQ(row->PlinkoSlots[0]->TextMultiplier(), 3.f);
    // What a ball takes stays the slot's own multiplier.
    EXPECT_FLOAT_EQ(row->PlinkoSlots[0]->Multiplier, 1.5f);
    // A factor of 1 is how a boost ends; there is no separate call to restore the labels.
    row->SetTextMultiplier(1.f);
    EXPECT_EQ(labels(), (std::vector<std::string>{"x1.5", "x1", "x1.1"}));
    EXPECT_EQ(row->PlinkoSlots[0]->DefaultText(), "x1.5");
}

// The ball's own trigger hook asks the game's links for the slot it is in.
TEST_F(PlinkoTest, ABallStayingInASlotTakesItsMultiplierAndIsPaidNumberTimesIt) {
    // Three equal slots on 9 are 3 wide, so the middle one, worth 3, covers x from -1.5 to 1.5.
    // With the row line lowered to -1, a ball at the origin is 1 above it and inside that slot's
    // trigger.
    PlinkoController* row = Row({1.f, 3.f, 1.f}, {}, 9.f);
    row->GetTransform().SetPosition({0.f, -1.f, 0.f});
    SceneObject* ballTemplate = NumboTemplates::CreateNumboSimpleController();
    SceneObject* object = Scene::Instantiate(*ballTemplate, Vector3(0.f, 0.f, 0.f), Quaternion::Identity());
    auto* ball = object->GetComponent<NumboControllerBase>();
    ASSERT_NE(ball, nullptr);
    ball->Number = 7.f;
    ASSERT_FLOAT_EQ(ball->PlinkoMultiplier, 1.f);

    // One step is enough for the trigger contact to set the multiplier.
    Physics::Simulate(1.f / 60.f);
    EXPECT_FLOAT_EQ(ball->PlinkoMultiplier, 3.f);

    // The start value of -1 cannot be a payout here, so a callback that never ran is told apart
    // from a payment of 0.
    float paid = -1.f;
    ball->AddMoney.Subscribe([&paid](NumboControllerBase*, float amount, GrinderSide) { paid = amount; });
    SceneObject* grinder = SceneObject::Create("Grinder");
    // The slot component only serves as the grinder's argument. The payment uses what the ball
    // took earlier: 7 x 3 = 21.
    ball->OnCollisionGrinder(*grinder->AddComponent<PlinkoSlot>(), GrinderSide::Bottom);
    EXPECT_FLOAT_EQ(paid, 21.f);

    // A ball that only passed through a slot not set up yet keeps its multiplier.
    SceneObject* bare = Scene::Instantiate(*PlinkoSlot::BuiltInTemplate(), Vector3(20.f, 0.f, 0.f), Quaternion::Identity());
    // At x = 20 this ball is far outside the row, which ends at 4.5, so only the bare slot could
    // change its multiplier.
    SceneObject* other = Scene::Instantiate(*ballTemplate, Vector3(20.f, 0.5f, 0.f), Quaternion::Identity());
    auto* passing = other->GetComponent<NumboControllerBase>();
    // A value other than the ball's starting 1 is needed, or a slot wrongly read would go
    // unnoticed.
    bare->GetComponent<PlinkoSlot>()->Multiplier = 9.f; // never initialised
    Physics::Simulate(1.f / 60.f);
    EXPECT_FLOAT_EQ(passing->PlinkoMultiplier, 1.f);
}
