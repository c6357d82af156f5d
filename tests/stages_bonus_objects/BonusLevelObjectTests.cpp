// The objects of a bonus map as the bonus stage builds them: the glyph table of the number
// rows (the currency signs sharing their letters), a row rebuilt from the pool and centred,
// the count-up through fractions and its replacement, negative numbers and characters without
// a glyph, the operation labels and bumper forms, the red / green colouring, the contact
// trigger on its layer, the shrink and its restore, tweens ending with their objects, and a
// count-up that allocates nothing once the pool has grown.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "playfield/balls/NumboVisual.h"
#include "stages/bonus/BonusLevelNumboTweenController.h"
#include "stages/bonus/InGameNumboController.h"
#include "stages/bonus/LastNumboController.h"
#include "stages/bonus/NumboMeshGenerator.h"
#include "stages/bonus/OperationNumboController.h"
#include "stages/bonus/OperationNumboVisual.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CleanTestState.h"

namespace {

using namespace Platform;
using Kaltro::Tallix::BonusLevel::InGameNumboController;
using Kaltro::Tallix::BonusLevel::LastNumboController;
using Kaltro::Tallix::BonusLevel::MaterialArray;
using Kaltro::Tallix::BonusLevel::NumboMeshGenerator;

class BonusObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CleanTestState::ResetPlayfield();
        TagsAndLayers::DefineGameLayers();
        Tweens::SetCapacity(64, 64);
        configs.Initialize();
        _sink = Log::AddSink([this](LogLevel level, const std::string& message) {
            if (level == LogLevel::Error) errors.push_back(message);
        });
        root = SceneObject::Create("BonusMap");
    }
    void TearDown() override {
        Log::RemoveSink(_sink);
        Tweens::ResetForTests();
        Scene::Clear(true);
        GameConfigs::Instance = nullptr;
    }

    NumboMeshGenerator& Generator(int number) {
        SceneObject* o = SceneObject::Create("Row", root);
        auto* g = o->AddComponent<NumboMeshGenerator>();
        g->Initialize(red, number);
        return *g;
    }
    void Frames(int count, double seconds = 1.0 / 30.0) { FrameLoop::RunFrames(count, seconds); }
    static float Width(const NumboVisual& v) { return v.Width; }
    static bool Shown(const Ref<NumboVisual>& v) { return v.Get() != nullptr && v->Object().ActiveSelf(); }

    GameConfigs configs;
    std::vector<std::string> errors;
    SceneObject* root = nullptr;
    std::shared_ptr<Material> red = Material::Create(ShaderKind::Lit, Color::Red(), "TestRed");
    std::shared_ptr<Material> green = Material::Create(ShaderKind::Lit, Color::Green(), "TestGreen");
    MaterialArray addition{Material::Create(ShaderKind::Lit, Color::Blue(), "Add0"), Material::Create()};
    MaterialArray multiplication{Material::Create(ShaderKind::Lit, Color::Yellow(), "Mul0"), Material::Create()};
    MaterialArray bases{Material::Create(ShaderKind::Lit, Color::Gray(), "Base0"), Material::Create()};

private:
    int _sink = 0;
};

TEST_F(BonusObjectsTest, GlyphTableMapsEveryCharacterAndSharesTheCurrencySigns) {
    struct Case {
        char32_t c;
        int index;
    };
    const std::vector<Case> cases = {
        {U'0', 0},  {U'7', 7},  {U'9', 9},  {U'$', 10}, {U'\u20AC', 11}, {128, 11},  {U'e', 11},  {163, 12},
        {U'p', 12}, {165, 13},  {U'y', 13}, {U'.', 14}, {U'+', 15},      {U'x', 16}, {U'k', 17},  {U'M', 18},
        {U'B', 19}, {U't', 20}, {U'q', 21}, {U'Q', 22}, {U's', 23},      {U'S', 24}, {U'o', 25},  {U'n', 26},
        {U'd', 27}, {U'u', 28}, {U'D', 29}, {U'T', 30}, {U'-', NumboMeshGenerator::MinusGlyphIndex},
        {U',', -1}, {U' ', -1}, {U'a', -1}, {U'K', -1}, {U'%', -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.c));
        EXPECT_EQ(NumboMeshGenerator::CharIndex(c.c), c.index);
    }
    // Every template draws a real glyph mesh of its own: the row is built with the platform's
    // glyph builder, "+" and "x" included.
    const auto& templates = NumboMeshGenerator::Templates();
    for (int i = 0; i < NumboMeshGenerator::TemplateCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(templates[static_cast<size_t>(i)], nullptr);
        const auto* renderer = templates[static_cast<size_t>(i)]->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_GT(renderer->LocalBounds().Size().x, 0.f);
        EXPECT_NE(templates[static_cast<size_t>(i)]->GetComponent<NumboVisual>(), nullptr);
    }
    EXPECT_NE(templates[15]->GetComponent<MeshRenderer>()->GetMesh(), templates[16]->GetComponent<MeshRenderer>()->GetMesh());
}

TEST_F(BonusObjectsTest, RebuildReusesThePoolAndCentresTheRow) {
    NumboMeshGenerator& g = Generator(123);
    EXPECT_EQ(g.ShownText(), "$123");
    ASSERT_EQ(g.ActiveNumboVisuals.size(), 4u);
    NumboVisual* dollar = g.ActiveNumboVisuals[0].Get();
    std::vector<NumboVisual*> digits = {g.ActiveNumboVisuals[1].Get(), g.ActiveNumboVisuals[2].Get(),
                                        g.ActiveNumboVisuals[3].Get()};

    g.ShowAmount(7.f);
    EXPECT_EQ(g.ShownText(), "$7");
    ASSERT_EQ(g.ActiveNumboVisuals.size(), 5u); // one new mesh: the 7
    EXPECT_EQ(g.ActiveNumboVisuals[0].Get(), dollar);
    EXPECT_EQ(g.ActiveNumboVisuals[1]->VisualIndex, 7);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g.ActiveNumboVisuals[2 + i].Get(), digits[i]) << "the 1, 2 and 3 wait at the end in order";
        EXPECT_FALSE(Shown(g.ActiveNumboVisuals[2 + i]));
    }
    EXPECT_TRUE(Shown(g.ActiveNumboVisuals[0]));
    EXPECT_TRUE(Shown(g.ActiveNumboVisuals[1]));
    // Centred on the generator: left edge of the first at -total/2, right edge of the last at +total/2.
    const NumboVisual& first = *g.ActiveNumboVisuals[0];
    const NumboVisual& last = *g.ActiveNumboVisuals[1];
    const float total = Width(first) + Width(last);
    EXPECT_NEAR(g.TotalSize(), total, 1e-5f);
    EXPECT_NEAR(first.GetTransform().LocalPosition().x - Width(first) / 2.f, -total / 2.f, 1e-5f);
    EXPECT_NEAR(last.GetTransform().LocalPosition().x + Width(last) / 2.f, total / 2.f, 1e-5f);
    // Stood up facing the camera.
    EXPECT_NEAR(first.GetTransform().LocalEulerAngles().x, 270.f, 0.01f);

    // A character that occurs twice takes two meshes of its glyph: the waiting 1 and one more.
    g.ShowAmount(11.f);
    EXPECT_EQ(g.ShownText(), "$11");
    EXPECT_EQ(g.ActiveNumboVisuals.size(), 6u);
    EXPECT_EQ(g.ActiveNumboVisuals[1].Get(), digits[0]);
    EXPECT_NE(g.ActiveNumboVisuals[1].Get(), g.ActiveNumboVisuals[2].Get());
    EXPECT_EQ(g.ActiveNumboVisuals[1]->VisualIndex, 1);
    EXPECT_EQ(g.ActiveNumboVisuals[2]->VisualIndex, 1);
    EXPECT_EQ(g.ShownCount(), 3);
    // Back to a longer text: every mesh it needs is waiting, nothing new is made.
    g.ShowAmount(123.f);
    EXPECT_EQ(g.ShownText(), "$123");
    EXPECT_EQ(g.ActiveNumboVisuals.size(), 6u);
    std::set<NumboVisual*> distinct;
    for (auto& v : g.ActiveNumboVisuals) distinct.insert(v.Get());
    EXPECT_EQ(distinct.size(), 6u);
}

TEST_F(BonusObjectsTest, CountUpPassesThroughFractionsEndsExactlyAndIsReplacedByANewOne) {
    NumboMeshGenerator& g = Generator(5);
    g.NumboNumberIncrease(5, 12);
    EXPECT_EQ(g.Number, 5) << "the count-up does not change the given number";
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        Tweens::Update(0.0375f, 0.0375f);
        seen.insert(g.ShownText());
    }
    EXPECT_TRUE(seen.count("$8.5")) << "halfway from 5 to 12 keeps its fraction";
    EXPECT_EQ(g.ShownText(), "$12");
    EXPECT_FALSE(g.IsCounting());

    // A second count-up while one runs starts from its own first value.
    g.NumboNumberIncrease(12, 40);
    Tweens::Update(0.0375f, 0.0375f);
    Tweens::Update(0.0375f, 0.0375f);
    g.NumboNumberIncrease(100, 200);
    Tweens::Update(0.01f, 0.01f);
    Tweens::Update(0.01f, 0.01f);
    const std::string midway = g.ShownText();
    ASSERT_GE(midway.size(), 4u);
    EXPECT_GE(std::stof(midway.substr(1)), 100.f) << midway;
    for (int i = 0; i < 10; ++i) Tweens::Update(0.05f, 0.05f);
    EXPECT_EQ(g.ShownText(), "$200");
    // Counting down works the same way (a send-back resets the number).
    g.NumboNumberIncrease(200, 3);
    for (int i = 0; i < 10; ++i) Tweens::Update(0.05f, 0.05f);
    EXPECT_EQ(g.ShownText(), "$3");
}

TEST_F(BonusObjectsTest, NegativeNumbersKeepTheirSignAndAMissingGlyphIsReportedOnce) {
    NumboMeshGenerator& g = Generator(-25);
    EXPECT_EQ(g.ShownText(), "-$25");
    EXPECT_EQ(g.ActiveNumboVisuals[0]->VisualIndex, NumboMeshGenerator::MinusGlyphIndex);
    EXPECT_TRUE(errors.empty());
    g.NumboNumberIncrease(-25, -2147483647 - 1);
    for (int i = 0; i < 10; ++i) Tweens::Update(0.05f, 0.05f);
    EXPECT_EQ(g.ShownText().substr(0, 2), "-$");

    // A character without a glyph is left out and logged once, however often the row is rebuilt.
    for (int i = 0; i < 20; ++i) g.CreateGlyphs(U"$1,5");
    EXPECT_EQ(g.ShownText(), "$15");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("','"), std::string::npos) << errors[0];

    // Other currencies: the glyph of the configured sign.
    configs.CurrencyType = MoneyType::Euro;
    g.ShowAmount(1500.f);
    EXPECT_EQ(g.ShownText(), "\xE2\x82\xAC" "1.5k");
    EXPECT_EQ(g.ActiveNumboVisuals[0]->VisualIndex, 11);
}

TEST_F(BonusObjectsTest, OperationLabelsAndTheConfiguredForm) {
    struct Case {
        OperationNumboController::OperationType op;
        int number;
        const char* label;
    };
    const std::vector<Case> cases = {
        {OperationNumboController::OperationType::Multiplication, 3, "x3"},
        {OperationNumboController::OperationType::Multiplication, 1500, "x1500"},
        {OperationNumboController::OperationType::Addition, 1500, "+1.5k"},
        {OperationNumboController::OperationType::Addition, 7, "+7"},
    };
    configs.CurrentBonusLevelBumperForm = BumperForms::Square;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* op = OperationNumboController::Create(*root, {0.f, 0.f, 0.f}, c.op, c.number);
        op->Initialize(addition, multiplication, bases);
        const bool multiply = c.op == OperationNumboController::OperationType::Multiplication;
        EXPECT_EQ(op->OperationInfo(), multiply ? "x" : "+");
        OperationNumboVisual* visual = op->numboMeshGenerator->ActiveOperationNumboVisual.Get();
        ASSERT_NE(visual, nullptr);
        EXPECT_EQ(visual->visualText->GetText(), c.label);
        EXPECT_TRUE(op->numboMeshGenerator->ActiveNumboVisuals.empty()) << "no glyph row on an operation object";
        // The Square form is the one shown, painted with the operation's first material,
        // and the label stands on it.
        EXPECT_EQ(visual->CurrentFormType(), BumperForms::Square);
        ASSERT_EQ(visual->VisualMeshRenderer.Get(), visual->operationBumperVisualMeshRenderers[2].Get());
        for (int i = 0; i < OperationNumboVisual::FormCount; ++i)
            EXPECT_EQ(visual->operationBumperVisualMeshRenderers[static_cast<size_t>(i)]->Object().ActiveSelf(), i == 2);
        EXPECT_EQ(visual->VisualMeshRenderer->SharedMaterial(), multiply ? multiplication[0] : addition[0]);
        EXPECT_EQ(visual->visualText->Object().Parent(), &visual->VisualMeshRenderer->Object());
        EXPECT_EQ(op->OperationMaterials, multiply ? multiplication : addition);
    }
    EXPECT_TRUE(errors.empty());

    // A form outside the four falls back to Sphere, with one error line.
    configs.CurrentBonusLevelBumperForm = static_cast<BumperForms>(9);
    auto* op = OperationNumboController::Create(*root, {}, OperationNumboController::OperationType::Addition, 2);
    op->Initialize(addition, multiplication, bases);
    OperationNumboVisual* visual = op->numboMeshGenerator->ActiveOperationNumboVisual.Get();
    EXPECT_EQ(visual->CurrentFormType(), BumperForms::Sphere);
    EXPECT_EQ(visual->VisualMeshRenderer.Get(), visual->operationBumperVisualMeshRenderers[1].Get());
    EXPECT_EQ(visual->BumperVisualIndex(), 1);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(BonusObjectsTest, ObjectsAreTriggersOnTheirLayerAndTakeTheirColours) {
    auto* numbo = InGameNumboController::Create(*root, {2.f, 3.f, 0.f}, 40);
    numbo->redMaterial = red;
    numbo->greenMaterial = green;
    auto* last = LastNumboController::Create(*root, {-2.f, 8.f, 0.f}, 90);
    last->redMaterial = red;
    last->greenMaterial = green;
    numbo->Initialize(addition, multiplication, bases);
    last->Initialize(addition, multiplication, bases);

    // Painted red at first; the final object's base takes the first base material.
    EXPECT_EQ(numbo->numboMeshGenerator->ShownText(), "$40");
    for (auto& v : numbo->numboMeshGenerator->ActiveNumboVisuals) EXPECT_EQ(v->meshRenderer->SharedMaterial(), red);
    EXPECT_EQ(last->currentColor, LastNumboController::NumberColor::Red);
    EXPECT_EQ(last->bumperBaseRenderer->SharedMaterial(), bases[0]);
    EXPECT_EQ(last->BumperBaseMaterials, bases);

    // Every mesh, shown or waiting, takes the new colour; later rebuilds keep it.
    numbo->numboMeshGenerator->ShowAmount(7.f);
    numbo->UpdateMaterial(green);
    EXPECT_EQ(numbo->currentColor, InGameNumboController::NumberColor::Green);
    for (auto& v : numbo->numboMeshGenerator->ActiveNumboVisuals) EXPECT_EQ(v->meshRenderer->SharedMaterial(), green);
    last->UpdateColor(green);
    EXPECT_EQ(last->currentColor, LastNumboController::NumberColor::Green);
    for (auto& v : last->numboMeshGenerator->ActiveNumboVisuals) EXPECT_EQ(v->meshRenderer->SharedMaterial(), green);

    // On the "NumboController" layer as triggers: the player's check finds them there.
    const int layer = TagsAndLayers::NumboControllerLayerIndex();
    EXPECT_EQ(numbo->Object().Layer(), layer);
    auto* collider = numbo->GetComponent<SphereCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsTrigger());
    Collider* found[5] = {};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({2.f, 3.6f, 0.f}, 0.5f, found, 5, Layers::Mask(layer)), 1);
    EXPECT_EQ(found[0], collider);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({2.f, 3.6f, 0.f}, 0.5f, found, 5, Layers::Mask(layer),
                                             QueryTriggers::Ignore),
              0);
    EXPECT_EQ(found[0]->GetComponentInParent<InGameNumboController>(), numbo);
}

TEST_F(BonusObjectsTest, ShrinkThenRestoreNeverVanishesLater) {
    auto* numbo = InGameNumboController::Create(*root, {}, 4);
    numbo->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    numbo->Initialize(addition, multiplication, bases);
    EXPECT_TRUE(numbo->IsActive);

    // A full shrink: the callback deactivates, which puts the scale back.
    int done = 0;
    numbo->TriggerShrinkTween([&] {
        ++done;
        numbo->SetActiveState(false);
    });
    Frames(30);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(numbo->Object().ActiveSelf());
    EXPECT_FALSE(numbo->IsActive);
    EXPECT_FLOAT_EQ(numbo->GetTransform().LocalScale().x, 1.5f);

    // Restored while a shrink still runs: the shrink is stopped and never completes.
    numbo->SetActiveState(true);
    numbo->TriggerShrinkTween([&] {
        ++done;
        numbo->SetActiveState(false);
    });
    Frames(2);
    EXPECT_NE(numbo->GetTransform().LocalScale().x, 1.5f) << "the shrink is under way";
    numbo->SetActiveState(true);
    Frames(30);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(numbo->Object().ActiveSelf());
    EXPECT_TRUE(numbo->IsActive);
    EXPECT_FLOAT_EQ(numbo->GetTransform().LocalScale().x, 1.5f);
    EXPECT_FALSE(numbo->bonusLevelNumboTweenController->IsShrinking());
}

TEST_F(BonusObjectsTest, TweensAndCallbacksEndWithTheirObject) {
    auto* numbo = InGameNumboController::Create(*root, {}, 4);
    numbo->Initialize(addition, multiplication, bases);
    int called = 0;
    numbo->TriggerShrinkTween([&] { ++called; });
    numbo->numboMeshGenerator->NumboNumberIncrease(4, 90);
    Frames(1);
    EXPECT_GT(Tweens::ActiveCount(), 0);
    // The map goes away without any tween clean-up of its own.
    root->Destroy();
    Frames(30);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(BonusObjectsTest, CountUpAllocatesNothingOnceThePoolHasGrown) {
    NumboMeshGenerator& g = Generator(5);
    // Grow the pool: every glyph the count-ups below can show.
    g.NumboNumberIncrease(5, 12);
    Frames(10);
    g.NumboNumberIncrease(12, 5);
    Frames(10);
    ASSERT_EQ(g.ShownText(), "$5");
    AllocationCounter::Start();
    g.NumboNumberIncrease(5, 12);
    for (int i = 0; i < 10; ++i) FrameLoop::RunFrame(1.0 / 60.0);
    const long allocations = AllocationCounter::Stop();
    EXPECT_EQ(g.ShownText(), "$12");
    EXPECT_EQ(allocations, 0);
}

} // namespace
