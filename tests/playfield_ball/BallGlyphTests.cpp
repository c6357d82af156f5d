// The glyph row of a ball's number: text, glyph indices, reuse of glyph objects, material
// choice, layout and the bouncy kind's sphere.
#include "BallFixture.h"
#include "NumboLinksDouble.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "playfield/balls/NumboBouncyController.h"
#include "playfield/balls/NumboGlyphLibrary.h"
#include "playfield/balls/NumboTemplates.h"

using namespace Platform;

namespace {
std::vector<int> ActiveIndices(const NumboController& ball) {
    std::vector<int> out;
    for (int i = 0; i < ball.ActiveGlyphCount(); ++i) {
        const NumboVisual* v = ball.ActiveNumboVisuals[static_cast<size_t>(i)].Get();
        out.push_back(v != nullptr && v->Object().ActiveSelf() ? v->VisualIndex : -1);
    }
    return out;
}
} // namespace

TEST(NumboGlyphIndex, CharactersMapToTheirGlyph) {
    const std::pair<char32_t, int> cases[] = {{U'0', 0}, {U'9', 9},       {U'-', 10},      {U'$', 11}, {128, 12},
                                              {U'e', 12}, {U'\u20AC', 12}, {163, 13},       {U'p', 13}, {165, 14},
                                              {U'y', 14}, {U'.', 15},      {U'k', 16},      {U'M', 17}, {U'B', 18},
                                              {U'T', 29}, {U'x', -1},      {U' ', -1}};
    for (const auto& [c, index] : cases) EXPECT_EQ(NumboGlyphLibrary::CharIndex(c), index) << static_cast<int>(c);
}

TEST_F(BallTest, RowOf1250ShowsDollarOnePointTwoFiveK) {
    NumboController* ball = MakeBall(1250.f);
    EXPECT_EQ(ball->ShownText(), "$1.25k");
    EXPECT_EQ(ActiveIndices(*ball), (std::vector<int>{11, 1, 15, 2, 5, 16}));
    // Centred on the visual parent, left to right.
    float previous = -1e9f;
    float left = 0.f, right = 0.f;
    for (int i = 0; i < ball->ActiveGlyphCount(); ++i) {
        NumboVisual* v = ball->ActiveNumboVisuals[static_cast<size_t>(i)].Get();
        const float x = v->GetTransform().LocalPosition().x;
        EXPECT_GT(x, previous);
        previous = x;
        if (i == 0) left = x - v->Width / 2.f;
        right = x + v->Width / 2.f;
    }
    EXPECT_NEAR(left, -ball->RowWidth() / 2.f, 1e-4f);
    EXPECT_NEAR(right, ball->RowWidth() / 2.f, 1e-4f);
    EXPECT_EQ(ball->NumberDefaultMaterial(), NumboLinksRecord::Get().Thousands);
}

TEST_F(BallTest, NegativeNumberPutsMinusFirstAndUsesNegativeMaterial) {
    NumboController* ball = MakeBall(-5.f);
    EXPECT_EQ(ball->ShownText(), "-$5");
    EXPECT_EQ(ActiveIndices(*ball), (std::vector<int>{10, 11, 5}));
    EXPECT_EQ(ball->NumberDefaultMaterial(), ball->negativeMaterial);
    NumboVisual* first = ball->ActiveNumboVisuals[0].Get();
    EXPECT_EQ(first->meshRenderer->SharedMaterial(), ball->negativeMaterial);
}

TEST_F(BallTest, WithoutCurrencyASingleDigitIsOneGlyph) {
    _configs.CurrencyType = MoneyType::None;
    NumboController* ball = MakeBall(7.f);
    EXPECT_EQ(ball->ShownText(), "7");
    EXPECT_EQ(ActiveIndices(*ball), (std::vector<int>{7}));
    NumboController* negative = MakeBall(-7.f, {2.f, 20.f, 0.f});
    EXPECT_EQ(negative->ShownText(), "-7");
}

// Glyph objects are slots by position: a redraw switches a slot's mesh and keeps the slots
// beyond the text as spares. A ball comes with seven, so its counts make none.
TEST_F(BallTest, RedrawSwitchesSlotMeshesAndKeepsSpares) {
    NumboController* ball = MakeBall(100.f);
    EXPECT_EQ(ActiveIndices(*ball), (std::vector<int>{11, 1, 0, 0}));
    std::vector<NumboVisual*> slots;
    for (const auto& glyph : ball->ActiveNumboVisuals) slots.push_back(glyph.Get());
    ball->Number = 1000.f;
    ASSERT_TRUE(Hit(*ball, MathOperationType::Addition, 0.f));
    Frames(20); // the count-up ends on 1,000 (through "$100" .. "$999"), the cool-down too
    EXPECT_EQ(ball->ShownText(), "$1k");
    EXPECT_EQ(ActiveIndices(*ball), (std::vector<int>{11, 1, 16}));
    EXPECT_EQ(ball->CreatedGlyphCount(), 7);
    for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(ball->ActiveNumboVisuals[i].Get(), slots[i]) << i;
    // The third slot now draws the "k" mesh; the fourth is off and kept.
    EXPECT_EQ(slots[2]->meshRenderer->GetMesh(), NumboGlyphLibrary::GlyphMesh(16));
    EXPECT_NEAR(slots[2]->Width, slots[2]->meshRenderer->LocalBounds().Size().x, 1e-6f);
    EXPECT_FALSE(slots[3]->Object().ActiveSelf());
    // Five characters: the spares come back on.
    ball->Number = 2500.f;
    ASSERT_TRUE(Hit(*ball, MathOperationType::Addition, 0.f));
    Frames(12);
    EXPECT_EQ(ball->ShownText(), "$2.5k");
    EXPECT_EQ(ActiveIndices(*ball), (std::vector<int>{11, 2, 15, 5, 16}));
    EXPECT_EQ(ball->CreatedGlyphCount(), 7);
    EXPECT_TRUE(slots[3]->Object().ActiveSelf());
}

TEST_F(BallTest, CountUpMaterialFollowsTheBallsNumber) {
    NumboController* ball = MakeBall(500.f);
    EXPECT_EQ(ball->NumberDefaultMaterial(), NumboLinksRecord::Get().Units);
    ASSERT_TRUE(Hit(*ball, MathOperationType::Addition, 700.f));
    Frames(2);
    // Still counting below 1,000, already drawn with the material of 1,200.
    EXPECT_EQ(ball->ShownText().find('k'), std::string::npos);
    EXPECT_EQ(ball->ActiveNumboVisuals[0]->meshRenderer->SharedMaterial(), NumboLinksRecord::Get().Thousands);
    Frames(10);
    EXPECT_EQ(ball->ShownText(), "$1.2k");
}

TEST_F(BallTest, SteadyBallMakesNoGlyphsAndLooksNothingUp) {
    NumboController* ball = MakeBall(1234.f);
    Hit(*ball, MathOperationType::Addition, 1.f);
    Frames(20);
    const int created = ball->CreatedGlyphCount();
    const int lookups = NumboLinksRecord::Get().MaterialLookups;
    const std::string text = ball->ShownText();
    Frames(60);
    EXPECT_EQ(ball->CreatedGlyphCount(), created);
    EXPECT_EQ(NumboLinksRecord::Get().MaterialLookups, lookups);
    EXPECT_EQ(ball->ShownText(), text);
}

// A ball's number is drawn on the ball: the row is centred on it and no wider than a little
// past its sphere, so that balls side by side do not show one number over the other. Short
// numbers keep their full size; longer ones (and the texts of a count) are drawn smaller,
// and a redraw to a short number brings the full size back.
TEST_F(BallTest, NumberIsDrawnWithinItsBall) {
    struct Case {
        float Number;
        const char* Text;
        bool FullSize;
    } cases[] = {{1.f, "$1", true}, {5.f, "$5", true}, {40.f, "$40", false}, {1250.f, "$1.25k", false},
                 {-12.5f, "-$12.5", false}};
    float x = -8.f;
    for (const Case& c : cases) {
        NumboController* ball = MakeBall(c.Number, {x, 20.f, 0.f});
        x += 4.f;
        Frames(1);
        ASSERT_EQ(ball->ShownText(), c.Text);
        const auto* sphere = ball->Object().GetComponent<SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        const float diameter = 2.f * sphere->Radius() * ball->GetTransform().LossyScale().x;
        Bounds row;
        for (int i = 0; i < ball->ActiveGlyphCount(); ++i) {
            const Bounds b = ball->ActiveNumboVisuals[static_cast<size_t>(i)]->meshRenderer->WorldBounds();
            if (i == 0) row = b;
            else row.Encapsulate(b);
        }
        const Vector3 centre = ball->GetTransform().Position();
        EXPECT_NEAR(row.Center.x, centre.x, 1e-3f) << c.Text;
        EXPECT_LE(row.Size().x, diameter * 1.25f + 1e-3f) << c.Text;
        EXPECT_EQ(ball->RowScale() == 1.f, c.FullSize) << c.Text;
        if (c.FullSize) {
            EXPECT_GT(row.Size().x, diameter) << c.Text << " is not shrunk more than it needs";
        }
    }
    NumboController* ball = MakeBall(1250.f, {0.f, 30.f, 0.f});
    ASSERT_LT(ball->RowScale(), 1.f);
    ball->Number = 2.f;
    ASSERT_TRUE(Hit(*ball, MathOperationType::Addition, 0.f));
    Frames(20);
    EXPECT_EQ(ball->ShownText(), "$2");
    EXPECT_EQ(ball->RowScale(), 1.f);
    EXPECT_EQ(ball->visualParent->GetTransform().LocalScale(), Vector3::One());
}

TEST_F(BallTest, BouncyKindWrapsTheRowInOneSphere) {
    SceneObject* bouncyTemplate = NumboTemplates::CreateNumboBouncyController();
    SceneObject* o = Scene::Instantiate(*bouncyTemplate, Vector3(0.f, 20.f, 0.f), Quaternion::Identity());
    auto* ball = o->GetComponent<NumboBouncyController>();
    ball->Initialize(42.f, _rect);
    SphereCollider* sphere = ball->BouncyCollider();
    ASSERT_NE(sphere, nullptr);
    float sum = 0.f;
    for (int i = 0; i < ball->ActiveGlyphCount(); ++i) {
        NumboVisual* v = ball->ActiveNumboVisuals[static_cast<size_t>(i)].Get();
        sum += v->Width;
        if (Collider* glyphCollider = v->GetComponent<Collider>()) {
            EXPECT_FALSE(glyphCollider->Enabled());
        }
    }
    EXPECT_NEAR(sphere->Radius(), sum / 2.f, 1e-5f);
    EXPECT_EQ(sphere->Center(), Vector3(0.f, 0.5f, 0.f));
    EXPECT_EQ(ball->RowScale(), 1.f) << "its sphere is made around the row, which keeps its size";
    // No extra gravity: the body's velocity is only recorded.
    Frames(3);
    EXPECT_EQ(ball->LastRecordedPhysicsVelocity.x, ball->numboRigidBody->Velocity().x);
}
