// The glyph text builder: the character table (UTF-8 currency signs included), the equal-step
// row layout for each justification, materials, skipped characters and the removal of a row.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "WheelItemsFixture.h"
#include "core/utilities/GenericUtilities.h"
#include "platform/math/Quaternion.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "stages/wheel/ProductionLineMeshAssigner.h"
#include "stages/wheel/WheelVisualFactory.h"

using namespace Platform;
using Justify = ProductionLineMeshAssigner::Justify;

namespace {

// Checks the builder that turns text into a row of glyph objects under a parent. A test keeps the
// built-in meshes or swaps in boxes of known width, calls one of the Create methods and reads the
// parent's children back, comparing meshes by pointer and positions by number. Each call adds its
// glyphs after those already there, so child order stands for text order. Destroyed glyphs remain
// children until the frame ends, so rows are read through a helper that leaves them out.
class GlyphTextBuilderTest : public WheelItemsTest {
protected:
    // The builder and the row's parent are separate objects, so the parent's children are glyphs
    // and nothing else.
    void SetUp() override {
        WheelItemsTest::SetUp();
        _host = SceneObject::Create("GlyphBuilder");
        _builder = Kaltro::Tallix::WheelSystem::WheelVisualFactory::AddGlyphBuilder(*_host);
        _builder->Initialize();
        _parent = SceneObject::Create("Row");
    }
    // A builder whose glyphs are boxes: numeral n is n wide (0 is 0.5 wide), every other glyph 1.
    void UseBoxGlyphs() {
        for (int i = 0; i < 10; ++i)
            _builder->numberMeshes[static_cast<size_t>(i)] =
                MeshFactory::Box(Vector3(i == 0 ? 0.5f : static_cast<float>(i), 1.f, 0.2f));
        // Initialize runs a second time because the character table was filled from the earlier
        // meshes in SetUp.
        _builder->Initialize();
    }
    std::vector<Transform*> Glyphs() const {
        std::vector<Transform*> out;
        Transform& t = _parent->GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i)
            if (!t.GetChild(i)->Object().IsDestroyed()) out.push_back(t.GetChild(i));
        return out;
    }
    // The bare pointer serves to compare identity only; the renderer keeps the mesh alive. The
    // glyph must have a MeshRenderer, as the component is used without a check.
    static const Mesh* MeshOf(const Transform* glyph) {
        return glyph->Object().GetComponent<MeshRenderer>()->GetMesh().get();
    }

    SceneObject* _host = nullptr;
    SceneObject* _parent = nullptr;
    ProductionLineMeshAssigner* _builder = nullptr;
};

} // namespace

TEST_F(GlyphTextBuilderTest, DollarsOfTheKiloFormatterBuildTheirGlyphsInOrder) {
    // 1250 / 1000 = 1.25, so the sign, the digits, the point and the k make six characters. The
    // text is checked first, so that a change in the formatter is not taken for one in the
    // builder.
    const std::string text = std::string(GenericUtilities::CurrencyType(1)) + GenericUtilities::KiloFormatNumber(1250);
    ASSERT_EQ(text, "$1.25k");
    EXPECT_EQ(_builder->CreateMesh(_parent->GetTransform(), text, nullptr, Justify::Center, 1.f), 6);
    const auto glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 6u);
    // The point and the k come from the quantity list, at 0 and 1; the sign comes from the
    // currency list.
    const std::vector<const Mesh*> expected = {_builder->currencyMeshes[0].get(), _builder->numberMeshes[1].get(),
                                               _builder->quantityMeshes[0].get(), _builder->numberMeshes[2].get(),
                                               _builder->numberMeshes[5].get(), _builder->quantityMeshes[1].get()};
    for (size_t i = 0; i < glyphs.size(); ++i) EXPECT_EQ(MeshOf(glyphs[i]), expected[i]) << "glyph " << i;
}

TEST_F(GlyphTextBuilderTest, CurrencySignsAreReadAsCodePoints) {
    struct Case {
        std::string Text;
        size_t CurrencyIndex;
    };
    // CurrencyType counts from 1 and the mesh list from 0, so type 2 is mesh 1. A lone byte 0x80
    // is not valid UTF-8, yet it has to be read as code 128.
    const std::vector<Case> cases = {
        {std::string(GenericUtilities::CurrencyType(2)), 1}, // "€" as the game writes it (U+20AC)
        {"\x80", 1},                                         // the one-byte euro, code 128
        {std::string(GenericUtilities::CurrencyType(3)), 2}, // "£"
        {std::string(GenericUtilities::CurrencyType(4)), 3}, // "¥"
        {"$", 0}};
    for (const Case& c : cases) {
        SceneObject* parent = SceneObject::Create("Currency");
        // In UTF-8 the euro takes three bytes and the pound and yen two each. A result of 2 shows
        // that each sign is read as one character, and the 7 shows that reading goes on at the
        // right byte after it.
        ASSERT_EQ(_builder->CreateMesh(parent->GetTransform(), c.Text + "7", nullptr, Justify::Left, 1.f), 2) << c.Text;
        Transform* first = parent->GetTransform().GetChild(0);
        EXPECT_EQ(MeshOf(first), _builder->currencyMeshes[c.CurrencyIndex].get()) << c.Text;
        EXPECT_EQ(MeshOf(parent->GetTransform().GetChild(1)), _builder->numberMeshes[7].get());
    }
    // Checked first, because two missing meshes would also be equal in the next line.
    EXPECT_NE(_builder->FindMesh(0x20AC), nullptr);
    EXPECT_EQ(_builder->FindMesh(0x20AC), _builder->FindMesh(128));
}

TEST_F(GlyphTextBuilderTest, RowsTakeEqualStepsForEachJustification) {
    UseBoxGlyphs();
    struct Case {
        Justify J;
        float Scale;
        std::vector<float> Xs;
    };
    // "13": widths 1 and 3, so W = 4 x scale and step = 2 x scale whatever the own widths.
    const std::vector<Case> cases = {{Justify::Center, 1.f, {-1.f, 1.f}},
                                     {Justify::Left, 1.f, {-2.f, 0.f}},
                                     {Justify::Right, 1.f, {0.f, 2.f}},
                                     {Justify::Center, 0.5f, {-0.5f, 0.5f}}};
    for (const Case& c : cases) {
        SceneObject* parent = SceneObject::Create("Row");
        // The parent stands away from the origin, so a glyph placed in world space would miss the
        // expected local x.
        parent->GetTransform().SetPosition(Vector3(10.f, 5.f, 0.f));
        ASSERT_EQ(_builder->CreateMesh(parent->GetTransform(), "13", nullptr, c.J, c.Scale), 2);
        for (int i = 0; i < 2; ++i) {
            Transform* glyph = parent->GetTransform().GetChild(i);
            EXPECT_NEAR(glyph->LocalPosition().x, c.Xs[static_cast<size_t>(i)], 1e-5f)
                << "justify " << static_cast<int>(c.J) << " glyph " << i;
            EXPECT_NEAR(glyph->LocalScale().y, c.Scale, 1e-6f);
        }
    }
    // Three glyphs of widths 1, 0.5 and 9: step (10.5 / 3) for all of them.
    ASSERT_EQ(_builder->CreateMesh(_parent->GetTransform(), "109", nullptr, Justify::Center, 1.f), 3);
    const auto g = Glyphs();
    // The centred row is 10.5 wide and starts at -5.25. The first glyph sits half a step in, at
    // -3.5, so the middle one lands on 0 although its neighbours differ in width.
    EXPECT_NEAR(g[1]->LocalPosition().x - g[0]->LocalPosition().x, 3.5f, 1e-5f);
    EXPECT_NEAR(g[2]->LocalPosition().x - g[1]->LocalPosition().x, 3.5f, 1e-5f);
    EXPECT_NEAR(g[1]->LocalPosition().x, 0.f, 1e-5f);
}

TEST_F(GlyphTextBuilderTest, StartingPointOfEachJustification) {
    // For a row 4 wide with a step of 2, left starts at -4 / 2 = -2, centre half a step further in
    // at -1, and right at 0, which puts the second glyph at 2.
    EXPECT_FLOAT_EQ(ProductionLineMeshAssigner::FindStartingPointOnX(Justify::Left, 4.f, 2.f), -2.f);
    EXPECT_FLOAT_EQ(ProductionLineMeshAssigner::FindStartingPointOnX(Justify::Center, 4.f, 2.f), -1.f);
    EXPECT_FLOAT_EQ(ProductionLineMeshAssigner::FindStartingPointOnX(Justify::Right, 4.f, 2.f), 0.f);
}

TEST_F(GlyphTextBuilderTest, CharactersWithoutGlyphsAreSkippedAndBlankTextsBuildNothing) {
    // Minus, space and comma have no glyph here. The result counts glyphs built and not
    // characters, so five characters give 2.
    EXPECT_EQ(_builder->CreateMesh(_parent->GetTransform(), "-1 2,", nullptr, Justify::Center, 1.f), 2);
    const auto glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(MeshOf(glyphs[0]), _builder->numberMeshes[1].get());
    EXPECT_EQ(MeshOf(glyphs[1]), _builder->numberMeshes[2].get());
    // The operation signs are not in the text table.
    for (const char* text : {"", "   ", "\t\n", "+x", "-"}) {
        SceneObject* parent = SceneObject::Create("Blank");
        EXPECT_EQ(_builder->CreateMesh(parent->GetTransform(), text, nullptr, Justify::Center, 1.f), 0) << text;
        // No glyphs must also mean no children, so a blank text leaves no empty object behind.
        EXPECT_EQ(parent->GetTransform().ChildCount(), 0) << text;
    }
}

TEST_F(GlyphTextBuilderTest, GlyphsTakeTheGivenMaterialOrTheDefaultAndStandUnturnedInTheWorld) {
    // With the parent turned by 40 degrees, a glyph that only inherited its rotation would stand
    // tilted in the world.
    _parent->GetTransform().SetRotation(Quaternion::Euler(0.f, 0.f, 40.f));
    auto red = Material::Create(ShaderKind::Lit, Color(1.f, 0.f, 0.f), "Red");
    ASSERT_EQ(_builder->CreateMesh(_parent->GetTransform(), "12", red, Justify::Center, 1.f), 2);
    // Goes onto the same parent after the two red glyphs, so this one is at index 2.
    ASSERT_EQ(_builder->CreateMesh(_parent->GetTransform(), "3", nullptr, Justify::Center, 1.f), 1);
    const auto glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0]->Object().GetComponent<MeshRenderer>()->SharedMaterial(), red);
    EXPECT_EQ(glyphs[2]->Object().GetComponent<MeshRenderer>()->SharedMaterial(), _builder->defaultMaterial);
    const Quaternion world = glyphs[0]->Rotation();
    // An unturned quaternion has w = 1 or -1, as q and -q are the same rotation; hence the
    // absolute value.
    EXPECT_NEAR(std::fabs(world.w), 1.f, 1e-5f);
}

TEST_F(GlyphTextBuilderTest, RemovingARowLevelsTheParentAndDestroysTheGlyphsAtTheEndOfTheFrame) {
    Transform& parent = _parent->GetTransform();
    _builder->DestroyAllChildObjects(parent); // no children: the rotation stays
    parent.SetRotation(Quaternion::Euler(0.f, 0.f, 30.f));
    _builder->DestroyAllChildObjects(parent);
    // A turn of 30 degrees about z has z = sin(15 degrees), about 0.26, so a value above 0.1 means
    // that the turn is still there.
    EXPECT_GT(std::fabs(parent.Rotation().z), 0.1f);

    ASSERT_EQ(_builder->CreateMesh(parent, "123", nullptr, Justify::Center, 1.f), 3);
    _builder->DestroyAllChildObjects(parent);
    // With glyphs to remove, the parent is levelled within the call, before the glyphs have left
    // its child list.
    EXPECT_NEAR(std::fabs(parent.Rotation().w), 1.f, 1e-5f);
    EXPECT_EQ(Glyphs().size(), 0u); // waiting for their destruction
    Frames(1);
    EXPECT_EQ(parent.ChildCount(), 0);
}

TEST_F(GlyphTextBuilderTest, FittedRowsAndListBuildersUseTheDefaultMaterial) {
    UseBoxGlyphs();
    // "12": widths 1 and 2, depth 0.2: scale = 6 / 3 = 2, glyphs laid flat.
    ASSERT_EQ(_builder->CreateMeshFitted(_parent->GetTransform(), "12", Vector3(6.f, 1.f, 1.f)), 2);
    auto glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_NEAR(glyphs[0]->LocalScale().x, 2.f, 1e-5f);
    // The dot product of two unit quaternions is 1 or -1 when they stand for the same rotation,
    // which spares a comparison of each part with its sign.
    const Quaternion flat = Quaternion::Euler(-90.f, 0.f, 0.f), r = glyphs[0]->LocalRotation();
    EXPECT_NEAR(std::fabs(flat.x * r.x + flat.y * r.y + flat.z * r.z + flat.w * r.w), 1.f, 1e-5f);
    EXPECT_EQ(glyphs[1]->Object().GetComponent<MeshRenderer>()->SharedMaterial(), _builder->defaultMaterial);

    SceneObject* single = SceneObject::Create("Single");
    // This call and the next ones share a parent and add one child each: numeral at 0, currency at
    // 1, operation at 2, quantity at 3. The child indices below depend on that order.
    EXPECT_EQ(_builder->CreateNumeralMesh(single->GetTransform(), 4, Justify::Center, 1.f), 1);
    EXPECT_EQ(MeshOf(single->GetTransform().GetChild(0)), _builder->numberMeshes[4].get());
    EXPECT_EQ(_builder->CreateCurrencyMesh(single->GetTransform(), ProductionLineMeshAssigner::Currency::Euro,
                                           Justify::Center, 1.f), 1);
    EXPECT_EQ(MeshOf(single->GetTransform().GetChild(1)), _builder->currencyMeshes[1].get());
    EXPECT_EQ(_builder->CreateOperationMesh(single->GetTransform(), ProductionLineMeshAssigner::Operation::Multiplication,
                                            Justify::Center, 1.f), 1);
    EXPECT_EQ(_builder->CreateQuantityMesh(single->GetTransform(), ProductionLineMeshAssigner::Quantity::Million,
                                           Justify::Center, 1.f), 1);
    EXPECT_EQ(MeshOf(single->GetTransform().GetChild(3)), _builder->quantityMeshes[1].get());
    // Numerals run from 0 to 9; 10 builds nothing and leaves an error line instead of reading past
    // the list.
    EXPECT_EQ(_builder->CreateNumeralMesh(single->GetTransform(), 10, Justify::Center, 1.f), 0);
    EXPECT_FALSE(_errors.empty());
}

TEST_F(GlyphTextBuilderTest, ShortListsAndAMissingTemplateGiveErrorLinesNotCrashes) {
    SceneObject* host = SceneObject::Create("Bare");
    auto* bare = host->AddComponent<ProductionLineMeshAssigner>();
    bare->numberMeshes = {MeshFactory::Box()}; // only "0"
    bare->Initialize();
    // A short list does not stop the set-up: characters with a mesh can be found, and the others
    // give null, which callers must expect.
    EXPECT_TRUE(bare->IsInitialized);
    EXPECT_NE(bare->FindMesh(U'0'), nullptr);
    EXPECT_EQ(bare->FindMesh(U'1'), nullptr);
    EXPECT_FALSE(_errors.empty());
    // No glyph template: nothing is built.
    EXPECT_EQ(bare->CreateMesh(_parent->GetTransform(), "0", nullptr, Justify::Center, 1.f), 0);
    EXPECT_EQ(_parent->GetTransform().ChildCount(), 0);
}
