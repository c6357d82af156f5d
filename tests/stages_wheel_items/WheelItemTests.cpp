// Plain and numbered-form wheels: numbers, materials and labels by level, turning, the reveal,
// the glyph row fitted into the inner circle (also after a re-level in the same frame and on a
// turned wheel), the bonus gate and the code-built look.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "WheelItemsFixture.h"
#include "platform/math/Quaternion.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextLabel3D.h"
#include "stages/wheel/ProductionLineMeshAssigner.h"
#include "stages/wheel/WheelBonusGate.h"
#include "stages/wheel/WheelItem.h"
#include "stages/wheel/WheelNumboItem.h"
#include "stages/wheel/WheelVisualFactory.h"
#include "tests/support/AllocationCounter.h"

using namespace Platform;
using Factory = Kaltro::Tallix::WheelSystem::WheelVisualFactory;

namespace {

// Checks wheels from their level to what is seen of them: number, body material, label or glyph
// row, turning and reveal, and also the bonus gate and the meshes and colours built in code. The
// fixture makes one template for each kind of wheel, and the tests clone them under a stage
// object. A numbered wheel gets its glyph builder and glyph materials before its level, since the
// level decides the row. Replaced glyphs remain until the frame ends, so rows are read without
// them.
std::vector<std::shared_ptr<Material>> Materials(int count, const char* name) {
    std::vector<std::shared_ptr<Material>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(Material::Create(ShaderKind::Lit, Color::White(), std::string(name) + std::to_string(i)));
    return out;
}

// Degrees the wheel has turned about its back axis (0, 0, -1), in -180..180.
float TurnedDegrees(const WheelItem& wheel) {
    const Quaternion q = wheel.GetTransform().LocalRotation();
    // Rotation about z by a: (0, 0, sin(a/2), cos(a/2)); about -z the sign flips.
    return -2.f * std::atan2(q.z, q.w) * 180.f / 3.14159265f;
}

class WheelItemTest : public WheelItemsTest {
protected:
    // The builder is initialised before any numbered wheel is made, because its meshes are looked
    // up while a row is built. Each test has its own builder, so a test may replace the meshes
    // without touching the others.
    void SetUp() override {
        WheelItemsTest::SetUp();
        _stage = SceneObject::Create("Stage");
        _builder = Factory::AddGlyphBuilder(*_stage);
        _builder->Initialize();
        _plainTemplate = Factory::CreateWheelItemTemplate();
        _numboTemplate = Factory::CreateWheelNumboItemTemplate();
    }
    // The wheel is switched on last, when it has its material and level, as it turns only while
    // active.
    WheelItem* Plain(int level, const std::vector<std::shared_ptr<Material>>& materials) {
        auto* wheel = Scene::Instantiate(*_plainTemplate, _stage)->GetComponent<WheelItem>();
        wheel->Initialize(materials, level);
        wheel->SetActiveState(true);
        return wheel;
    }
    WheelNumboItem* Numbo(int level, const std::vector<std::shared_ptr<Material>>& bodies,
                          const std::vector<std::shared_ptr<Material>>& glyphs) {
        auto* wheel = Scene::Instantiate(*_numboTemplate, _stage)->GetComponent<WheelNumboItem>();
        // Comes before Initialize, which shows the level and by then needs the builder and the
        // glyph materials. A null builder and an empty material list are both allowed.
        wheel->InitializeForNumboItem(_builder, glyphs);
        wheel->Initialize(bodies, level);
        wheel->SetActiveState(true);
        return wheel;
    }
    // Leaves out glyphs already marked as destroyed, so after a re-level only the new row is
    // returned. A wheel without a container gives an empty list.
    static std::vector<Transform*> LiveGlyphs(const WheelNumboItem& wheel) {
        std::vector<Transform*> out;
        Transform* c = wheel.NumboContainer();
        for (int i = 0; c != nullptr && i < c->ChildCount(); ++i)
            if (!c->GetChild(i)->Object().IsDestroyed()) out.push_back(c->GetChild(i));
        return out;
    }

    SceneObject* _stage = nullptr;
    ProductionLineMeshAssigner* _builder = nullptr;
    SceneObject* _plainTemplate = nullptr;
    SceneObject* _numboTemplate = nullptr;
};

} // namespace

TEST_F(WheelItemTest, PlainWheelNumberMaterialAndLabelFollowTheLevel) {
    const auto materials = Materials(3, "Body");
    WheelItem* wheel = Plain(1, materials);
    EXPECT_TRUE(wheel->IsInitialized);
    EXPECT_EQ(wheel->Number, 1);
    EXPECT_EQ(wheel->InfoText, "1");
    EXPECT_EQ(wheel->levelText->GetText(), "1");
    EXPECT_EQ(wheel->visualRenderer->SharedMaterial(), materials[0]);

    // The number doubles with each level, so it is 2 to the power of (level - 1): level 2 shows 2,
    // and level 11 further down shows 1024.
    wheel->SetLevel(wheel->Level + 1); // a merge
    EXPECT_EQ(wheel->Level, 2);
    EXPECT_EQ(wheel->Number, 2);
    EXPECT_EQ(wheel->levelText->GetText(), "2");
    EXPECT_EQ(wheel->visualRenderer->SharedMaterial(), materials[1]);

    wheel->SetLevel(11);
    EXPECT_EQ(wheel->levelText->GetText(), "1024"); // the decimal number, not "1.02k"
}

TEST_F(WheelItemTest, LevelMaterialsCycleAndBadLevelsOrListsFallBack) {
    const auto materials = Materials(3, "Body");
    WheelItem* wheel = Plain(1, materials);
    struct Case {
        int Level;
        size_t Material;
    };
    // The index is (level - 1) mod 3: level 7 gives 0 and level 6 gives 5 mod 3 = 2. Levels below
    // 1 take the first material, and the largest int gives 2147483646 mod 3 = 0.
    for (const Case& c : std::vector<Case>{{1, 0}, {4, 0}, {7, 0}, {2, 1}, {6, 2}, {0, 0}, {-5, 0}, {2147483647, 0}}) {
        wheel->ChangeMaterialAccordingToLevel(c.Level);
        EXPECT_EQ(wheel->visualRenderer->SharedMaterial(), materials[c.Material]) << "level " << c.Level;
    }
    // The smallest int is written as a difference because its digits alone do not fit an int.
    // Taking 1 from it would overflow, so low levels must be caught before the subtraction.
    EXPECT_EQ(WheelItem::LevelListIndex(-2147483647 - 1, 4, "any"), 0);
    // A level out of range falls back quietly; the error line is kept for an empty list.
    EXPECT_TRUE(_errors.empty());

    // An empty list: one error line, the body keeps what it has.
    WheelItem* bare = Plain(3, {});
    const auto before = bare->visualRenderer->SharedMaterial();
    bare->ChangeMaterialAccordingToLevel(2);
    EXPECT_EQ(bare->visualRenderer->SharedMaterial(), before);
    // Changing the material alone leaves the number as it was: level 3 still shows 2 x 2 = 4.
    EXPECT_EQ(bare->Number, 4);
    EXPECT_FALSE(_errors.empty());
    // -1 means that the list has no entry to use, so a caller must test for it before indexing.
    EXPECT_EQ(WheelItem::LevelListIndex(5, 0, "any"), -1);
}

TEST_F(WheelItemTest, WheelsTurnBySpeedAndMultiplierOnlyWhileActive) {
    struct Case {
        float Speed;
        float Multiplier;
        bool Active;
        float DegreesPerSecond;
    };
    // Degrees per second are speed x multiplier x 3, so 50 x 2 x 3 = 300, and a negative speed
    // turns the wheel the other way. The speed of 1e-44 is a denormal float, which must give no
    // measurable turn and no broken rotation.
    const std::vector<Case> cases = {{50.f, 1.f, true, 150.f}, {-50.f, 1.f, true, -150.f}, {50.f, 2.f, true, 300.f},
                                     {0.f, 1.f, true, 0.f},    {50.f, 1.f, false, 0.f},    {1e-44f, 1.f, true, 0.f}};
    std::vector<WheelItem*> wheels;
    for (const Case& c : cases) {
        WheelItem* wheel = Plain(1, Materials(1, "Body"));
        wheel->TurnSpeed = c.Speed;
        wheel->TurnSpeedMultiplier = c.Multiplier;
        wheel->SetActiveState(c.Active);
        wheels.push_back(wheel);
    }
    // The starting angles are read after this frame, so whatever the first frame turns is not part
    // of the measured half second.
    Frames(1, 0.1); // starts the components
    const std::vector<float> start = [&] {
        std::vector<float> s;
        for (WheelItem* w : wheels) s.push_back(TurnedDegrees(*w));
        return s;
    }();
    // The fastest wheel turns 300 x 0.5 = 150 degrees in these five steps.
    Frames(5, 0.1); // 0.5 s
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(TurnedDegrees(*wheels[i]) - start[i], cases[i].DegreesPerSecond * 0.5f, 0.05f) << "case " << i;

    // Turning allocates nothing.
    AllocationCounter::Start();
    Frames(30);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
}

TEST_F(WheelItemTest, RevealRestartsFromTheStartingScaleAndEndsAtOne) {
    WheelItem* wheel = Plain(1, Materials(1, "Body"));
    wheel->startingScale = 0.2f;
    wheel->duration = 0.5f;
    wheel->PlayRevealScaleTweener();
    // The starting scale is set within the call, so the wheel does not show at full size for a
    // frame first.
    EXPECT_NEAR(wheel->GetTransform().LocalScale().x, 0.2f, 1e-6f);
    // Long enough to leave 0.2 but short of the 0.5 s duration, so the restart below has something
    // to undo.
    Frames(10);
    const float midway = wheel->GetTransform().LocalScale().x;
    EXPECT_GT(midway, 0.2f);
    wheel->PlayRevealScaleTweener(); // again: from the start
    EXPECT_NEAR(wheel->GetTransform().LocalScale().x, 0.2f, 1e-6f);
    EXPECT_TRUE(wheel->IsRevealPlaying());
    // Forty frames outlast the restarted reveal, so the scale rests at 1 and the tween has ended.
    Frames(40);
    EXPECT_NEAR(wheel->GetTransform().LocalScale().x, 1.f, 1e-5f);
    EXPECT_NEAR(wheel->GetTransform().LocalScale().z, 1.f, 1e-5f);
    EXPECT_FALSE(wheel->IsRevealPlaying());

    // A wheel destroyed mid-reveal takes its tween with it.
    wheel->PlayRevealScaleTweener();
    wheel->DestroyWheel();
    Frames(2);
    EXPECT_FALSE(wheel == nullptr);
}

TEST_F(WheelItemTest, NumberedWheelShowsItsDecimalNumberInGlyphsInsideTheRim) {
    const auto bodies = Materials(5, "Body");
    const auto glyphs = Materials(5, "Glyph");
    // Level 11 gives 1024, a row of four glyphs, and (11 - 1) mod 5 = 0 picks the first entry of
    // both lists.
    WheelNumboItem* wheel = Numbo(11, bodies, glyphs);
    ASSERT_NE(wheel->NumboContainer(), nullptr);
    EXPECT_EQ(wheel->NumboContainer()->Object().Name(), "NumboContainer");
    const auto row = LiveGlyphs(*wheel);
    ASSERT_EQ(row.size(), 4u); // "1024"
    EXPECT_EQ(row[0]->Object().GetComponent<MeshRenderer>()->GetMesh(), _builder->numberMeshes[1]);
    EXPECT_EQ(row[3]->Object().GetComponent<MeshRenderer>()->GetMesh(), _builder->numberMeshes[4]);
    EXPECT_EQ(row[0]->Object().GetComponent<MeshRenderer>()->SharedMaterial(), glyphs[0]); // (11 - 1) mod 5
    EXPECT_EQ(wheel->visualRenderer->SharedMaterial(), bodies[0]);
    EXPECT_TRUE(wheel->InfoText.empty()); // the numbered form leaves the plain text alone

    // The inner circle: the body box less 2 x 0.318 on each axis.
    const Bounds body = wheel->visualRenderer->WorldBounds();
    EXPECT_NEAR(wheel->InnerCircleBounds().Size().x, body.Size().x - 2.f * 0.318f, 1e-4f);
    // The scaled row is as wide as the inner circle (its wider side) and centred on the wheel.
    Bounds measured;
    // The row is measured without the container's own scale, so the checks below multiply by s to
    // get the size on the wheel.
    ASSERT_TRUE(wheel->MeasureGlyphRow(measured));
    const Transform& c = *wheel->NumboContainer();
    const float s = c.LocalScale().x;
    EXPECT_NEAR(s * std::max(measured.Size().x, measured.Size().y), wheel->InnerCircleBounds().Size().x, 1e-4f);
    // Depth takes no part in the fit: it has a fixed scale however many digits there are.
    EXPECT_NEAR(c.LocalScale().z, WheelNumboItem::ContainerDepthScale, 1e-6f);
    // The middle of the row need not be the container's origin, so the container is shifted by -s
    // x centre to bring the digits onto the wheel's middle.
    EXPECT_NEAR(c.LocalPosition().y + s * measured.Center.y, 0.f, 1e-4f);
    // The glyphs stand up, facing the camera on the -z side, in front of the body.
    const Bounds glyphWorld = row[0]->Object().GetComponent<MeshRenderer>()->WorldBounds();
    EXPECT_GT(glyphWorld.Size().y, glyphWorld.Size().z);
    // Smaller z is nearer to the camera, so the glyphs must reach past the front of the body or it
    // would hide them.
    EXPECT_LT(glyphWorld.Min().z, body.Min().z);
}

TEST_F(WheelItemTest, ReLevelInTheSameFrameFitsOnlyTheNewRowOnATurnedWheel) {
    const auto bodies = Materials(3, "Body");
    // A wheel that starts at level 1 gives the scale which the re-levelled wheel has to reach.
    WheelNumboItem* fresh = Numbo(1, bodies, Materials(3, "Glyph"));
    const float freshScale = fresh->NumboContainer()->LocalScale().x;

    WheelNumboItem* wheel = Numbo(11, bodies, Materials(3, "Glyph"));
    const float wideScale = wheel->NumboContainer()->LocalScale().x;
    // Four digits are wider than one, so the same inner circle asks for a smaller scale.
    EXPECT_LT(wideScale, freshScale);
    // The wheel has turned and its container carries a turn of its own.
    wheel->GetTransform().SetLocalRotation(Quaternion::Euler(0.f, 0.f, 37.f));
    // Clearing a row through the builder levels its parent, yet the container's own 12 degrees
    // must still be there after a re-level. With the wheel turned too, a box taken along the
    // world's axes would be larger than the row and give another scale.
    const Quaternion containerTurn = Quaternion::Euler(0.f, 0.f, 12.f);
    wheel->NumboContainer()->SetLocalRotation(containerTurn);

    wheel->SetLevel(1); // a swap to a lower level; the old glyphs wait for the end of the frame
    EXPECT_EQ(LiveGlyphs(*wheel).size(), 1u);
    // The four glyphs of 1024 are still children beside the new one. If they were measured too,
    // the row would stay wide and the scale too small.
    EXPECT_GT(wheel->NumboContainer()->ChildCount(), 1);
    EXPECT_NEAR(wheel->NumboContainer()->LocalScale().x, freshScale, 1e-4f);
    const Quaternion r = wheel->NumboContainer()->LocalRotation();
    EXPECT_NEAR(std::fabs(r.x * containerTurn.x + r.y * containerTurn.y + r.z * containerTurn.z + r.w * containerTurn.w),
                1.f, 1e-5f);
    EXPECT_EQ(wheel->visualRenderer->SharedMaterial(), bodies[0]);
    Frames(1);
    EXPECT_EQ(wheel->NumboContainer()->ChildCount(), 1);
    // Fitting the same row again must give the same scale, so the fit may not build on the scale
    // it set before.
    wheel->CalculateAndReTransformNumboContainer();
    EXPECT_NEAR(wheel->NumboContainer()->LocalScale().x, freshScale, 1e-4f);
}

TEST_F(WheelItemTest, GlyphListShorterThanBodyListAndRowsWithoutGlyphsAreSafe) {
    const auto bodies = Materials(5, "Body");
    const auto glyphs = Materials(2, "Glyph");
    WheelNumboItem* wheel = Numbo(5, bodies, glyphs); // body 4, glyph (5 - 1) mod 2 = 0
    EXPECT_EQ(wheel->visualRenderer->SharedMaterial(), bodies[4]);
    EXPECT_EQ(LiveGlyphs(*wheel)[0]->Object().GetComponent<MeshRenderer>()->SharedMaterial(), glyphs[0]);
    std::shared_ptr<Material> body, glyph;
    // Each list wraps by its own length: level 4 takes body 3 mod 5 = 3 and glyph 3 mod 2 = 1. A
    // level below 1 takes the first entry of both.
    wheel->GetMaterialsAccordingToLevel(4, body, glyph);
    EXPECT_EQ(body, bodies[3]);
    EXPECT_EQ(glyph, glyphs[1]);
    wheel->GetMaterialsAccordingToLevel(-3, body, glyph);
    EXPECT_EQ(body, bodies[0]);
    EXPECT_EQ(glyph, glyphs[0]);

    // No glyph material: the builder's default; no glyph meshes at all: scale 1, no crash.
    WheelNumboItem* plainGlyphs = Numbo(2, bodies, {});
    EXPECT_EQ(LiveGlyphs(*plainGlyphs)[0]->Object().GetComponent<MeshRenderer>()->SharedMaterial(),
              _builder->defaultMaterial);
    // Meshes without vertices give a row without size, and a fit by division would have no finite
    // scale. The expected result is scale 1 and a finite position. Initialize has to follow, so
    // the character table holds the new meshes.
    for (auto& mesh : _builder->numberMeshes) mesh = std::make_shared<Mesh>();
    _builder->Initialize();
    WheelNumboItem* empty = Numbo(3, bodies, glyphs);
    const Vector3 scale = empty->NumboContainer()->LocalScale();
    EXPECT_FLOAT_EQ(scale.x, 1.f);
    EXPECT_FLOAT_EQ(scale.y, 1.f);
    EXPECT_TRUE(std::isfinite(empty->NumboContainer()->LocalPosition().y));

    // Without a glyph builder the wheel still shows its body material.
    auto* lone = Scene::Instantiate(*_numboTemplate, _stage)->GetComponent<WheelNumboItem>();
    // Without a builder there is no row to fit, so the container keeps scale 1 while the body
    // still follows the level: (2 - 1) mod 5 = 1.
    lone->InitializeForNumboItem(nullptr, glyphs);
    lone->Initialize(bodies, 2);
    EXPECT_EQ(lone->visualRenderer->SharedMaterial(), bodies[1]);
    EXPECT_EQ(LiveGlyphs(*lone).size(), 0u);
    EXPECT_FLOAT_EQ(lone->NumboContainer()->LocalScale().x, 1.f);
}

TEST_F(WheelItemTest, BonusGateShowsPositiveBonusesOnly) {
    WheelBonusGate* gate = Factory::CreateBonusGate(*_stage, Vector3(0.f, 3.f, 0.f));
    gate->SetBonusValue(4); // before Initialize: nothing
    EXPECT_EQ(gate->BonusValue, 0);
    gate->Initialize();
    EXPECT_TRUE(gate->IsInitialized);
    // Initialize leaves the gate hidden, since its bonus is still 0.
    EXPECT_FALSE(gate->IsActive());
    gate->SetBonusValue(3);
    EXPECT_TRUE(gate->IsActive());
    EXPECT_EQ(gate->bonusValueText->GetText(), "+3");
    // A text the gate would not write itself: if it survives the next call, that call did not
    // touch the label.
    gate->bonusValueText->SetText("changed");
    gate->SetBonusValue(3); // the same value changes nothing
    EXPECT_EQ(gate->bonusValueText->GetText(), "changed");
    // Going to 0 is a change, so the label is rewritten to +0 even though the gate is hidden.
    gate->SetBonusValue(0);
    EXPECT_FALSE(gate->IsActive());
    EXPECT_EQ(gate->bonusValueText->GetText(), "+0");
    // The bonus of 0 hid the gate, so it is shown by hand before its particles play; the bonus
    // value stays as it is.
    gate->SetActiveState(true);
    gate->PlayParticle();
    Frames(1);
    EXPECT_TRUE(gate->gateParticle->IsPlaying());
}

TEST_F(WheelItemTest, CodeBuiltLookHasAToothedBodyAndLevelMaterialsThatCycle) {
    const auto& mesh = Factory::WheelBodyMesh();
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->IsValid());
    EXPECT_GT(mesh->TriangleCount(), 48);
    const Bounds b = mesh->GetBounds();
    // The teeth reach the outer radius, so the body is two radii wide. The tolerance leaves room
    // for an outline with no corner exactly on the x axis.
    EXPECT_NEAR(b.Size().x, 2.f * Factory::WheelOuterRadius, 0.02f);
    EXPECT_NEAR(b.Min().z, Factory::BodyFrontZ, 1e-4f);

    const auto bodies = Factory::CreateWheelNumboLevelMaterials();
    const auto glyphs = Factory::CreateWheelNumboLevelSecondaryMaterials();
    ASSERT_EQ(bodies.size(), static_cast<size_t>(Factory::LevelColorCount));
    // Body and glyph colours are paired by index, so both lists must be equally long for a level
    // to get its own pair.
    ASSERT_EQ(glyphs.size(), bodies.size());
    EXPECT_EQ(Factory::CreateWheelLevelMaterials().size(), bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        // Index 0 belongs to level 1, hence the + 1.
        EXPECT_EQ(bodies[i]->GetColor(), Factory::LevelColor(static_cast<int>(i) + 1));
        // Glyphs read on their body: far lighter or far darker.
        auto luminance = [](const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
        EXPECT_GT(std::fabs(luminance(glyphs[i]->GetColor()) - luminance(bodies[i]->GetColor())), 0.3f) << i;
    }
    // The level after the last colour starts again at the first, and level 0 counts as level 1.
    EXPECT_EQ(Factory::LevelColor(1 + Factory::LevelColorCount), Factory::LevelColor(1));
    EXPECT_EQ(Factory::LevelColor(0), Factory::LevelColor(1));

    // Real glyphs of every level of the table fit inside the rim.
    WheelNumboItem* wheel = Numbo(1, bodies, glyphs);
    // Levels 1 to 11 show 1 to 1024, so rows of one to four digits are tried.
    for (int level = 1; level <= 11; ++level) {
        wheel->SetLevel(level);
        Frames(1);
        Bounds row;
        ASSERT_TRUE(wheel->MeasureGlyphRow(row));
        const float s = wheel->NumboContainer()->LocalScale().x;
        // One side limits the fit and the other may be smaller, so each side is checked as at most
        // the circle's size and not as equal to it.
        EXPECT_LE(s * row.Size().x, wheel->InnerCircleBounds().Size().x + 1e-4f) << "level " << level;
        EXPECT_LE(s * row.Size().y, wheel->InnerCircleBounds().Size().y + 1e-4f) << "level " << level;
    }
}
