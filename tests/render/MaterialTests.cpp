// Materials: named parameters, per-renderer instances, copies through templates; textures.
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

using namespace Platform;

// Sets material parameters by name and by direct accessor, shares one material between renderers
// and splits off private copies, then checks texture pixels at and beyond their edges. Named and
// direct accessors must reach the same stored values, so the first test writes through one and
// reads through the other. Scene objects land in one static scene, which the renderer test clears
// at both ends to keep its objects away from other tests.
TEST(MaterialTest, NamedParametersAndTheShaderFields) {
    Material m(ShaderKind::Lit, Color::Red(), "Ball");
    EXPECT_EQ(m.GetColor(), Color::Red());
    EXPECT_EQ(m.GetColor("_Color"), Color::Red());
    m.SetColor("_Color", Color::Green());
    EXPECT_EQ(m.GetColor(), Color::Green()) << "the named and the direct colour are one";
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), m.Glossiness());
    m.SetFloat("_Glossiness", 0.9f);
    EXPECT_FLOAT_EQ(m.Glossiness(), 0.9f);
    EXPECT_FALSE(m.HasFloat("_Bulge"));
    // The second argument comes back only while the name is unset: 3 here, then the stored 1.5
    // once SetFloat has run.
    EXPECT_FLOAT_EQ(m.GetFloat("_Bulge", 3.f), 3.f);
    m.SetFloat("_Bulge", 1.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Bulge"), 1.5f);
    m.SetColor("_EmissionColor", Color(0.2f, 0.f, 0.f, 1.f));
    EXPECT_FLOAT_EQ(m.Emission().r, 0.2f);

    auto tex = Texture::Solid(Color::White());
    m.SetMainTexture(tex);
    EXPECT_EQ(m.MainTexture(), tex.get());
    EXPECT_EQ(m.GetTexture("_MainTex"), tex);
    EXPECT_EQ(m.GetTexture("_Other"), nullptr);
    // The detail map the shaders lay over the main texture, kept through copies.
    EXPECT_EQ(m.DetailTexture(), nullptr);
    auto cracks = std::make_shared<Texture>(4, 2);
    m.SetTexture("_DetailMap", cracks);
    EXPECT_EQ(m.DetailTexture(), cracks.get());
    // Copy construction and assignment are separate paths, so both are tried. Each carries the
    // pointer to the same texture; the pixels are not duplicated.
    EXPECT_EQ(Material(m).DetailTexture(), cracks.get());
    Material other;
    other = m;
    EXPECT_EQ(other.DetailTexture(), cracks.get());
    m.SetTexture("_DetailMap", nullptr);
    EXPECT_EQ(m.DetailTexture(), nullptr);
    // Clearing the map on m must leave the earlier copy alone, since each material holds its own
    // reference.
    EXPECT_EQ(other.DetailTexture(), cracks.get());

    // Read just before SetKind, so the rise can come only from the change of kind and not from the
    // setters above.
    const uint64_t v = m.Version();
    m.SetKind(ShaderKind::UnlitTransparent);
    EXPECT_TRUE(m.IsTransparent());
    EXPECT_GT(m.Version(), v);
}

TEST(MaterialTest, InstanceIsACopyMadeOnceAndSeparateFromTheSharedMaterial) {
    Scene::Clear(true);
    auto shared = Material::Create(ShaderKind::Lit, Color::Red(), "Number");
    auto mesh = MeshFactory::Sphere();
    auto* a = SceneObject::Create("a")->AddComponent<MeshRenderer>(mesh, shared);
    auto* b = SceneObject::Create("b")->AddComponent<MeshRenderer>(mesh, shared);

    EXPECT_FALSE(a->HasMaterialInstance());
    // The first request makes the copy: same red, a new id, and the suffix on the name. From then
    // on the renderer draws with the copy but still reports the original as its shared material.
    const std::shared_ptr<Material> inst = a->GetMaterialInstance();
    EXPECT_NE(inst, shared);
    EXPECT_NE(inst->Id(), shared->Id());
    EXPECT_EQ(inst->GetColor(), Color::Red());
    EXPECT_EQ(inst->Name, "Number (Instance)");
    EXPECT_EQ(a->GetMaterialInstance(), inst) << "later calls give the same instance";
    inst->SetColor(Color::Blue());
    EXPECT_EQ(shared->GetColor(), Color::Red());
    EXPECT_EQ(a->CurrentMaterial(), inst);
    EXPECT_EQ(a->SharedMaterial(), shared);
    EXPECT_EQ(b->CurrentMaterial(), shared);

    // A copy of the object draws with what the original drew with.
    SceneObject* copy = Scene::Instantiate(a->Object());
    auto* c = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(c, nullptr);
    // The original had its own instance when it was cloned, so that instance becomes the clone's
    // shared material. The clone starts with no private copy.
    EXPECT_EQ(c->SharedMaterial(), inst);
    EXPECT_FALSE(c->HasMaterialInstance());
    EXPECT_EQ(c->GetMesh(), mesh);

    // Swapping the material drops the instance.
    auto other = Material::Create(ShaderKind::Unlit, Color::White());
    a->SetSharedMaterial(other);
    EXPECT_FALSE(a->HasMaterialInstance());
    EXPECT_EQ(a->CurrentMaterial(), other);

    // No material at all: the instance is a white lit one.
    auto* bare = SceneObject::Create("bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(bare->GetMaterialInstance()->GetColor(), Color::White());
    EXPECT_EQ(bare->GetMaterialInstance()->Kind(), ShaderKind::Lit);
    Scene::Clear(true);
}

TEST(TextureTest, PixelsRegionsAndBadSizes) {
    LogCapture log;
    const uint8_t four[4] = {10, 20, 30, 40};
    // A 2x2 Rgba8 image needs 2 * 2 * 4 = 16 bytes, so 4 bytes are refused with a null result and
    // a logged error.
    EXPECT_EQ(Texture::FromPixels(2, 2, TextureFormat::Rgba8, four, 4), nullptr);
    EXPECT_TRUE(log.Contains("bytes given", LogLevel::Error));
    // Here the byte count agrees with the area, both being 0, so it is the zero width that is
    // refused.
    EXPECT_EQ(Texture::FromPixels(0, 2, TextureFormat::Alpha8, four, 0), nullptr);

    auto a8 = Texture::FromPixels(2, 2, TextureFormat::Alpha8, four, 4);
    ASSERT_TRUE(a8);
    EXPECT_EQ(a8->BytesPerPixel(), 1);
    // Rows are packed one after another: pixel (1, 1) is byte 1 * 2 + 1 = 3, which holds 40.
    EXPECT_FLOAT_EQ(a8->GetPixel(1, 1).a, 40.f / 255.f);
    EXPECT_EQ(a8->GetPixel(1, 1).r, 1.f) << "one channel reads as white";

    Texture t(4, 3);
    const uint64_t v = t.Version();
    const uint8_t block[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    t.SetRegion(3, 2, 2, 2, block); // only the top-left pixel of the block lands inside
    EXPECT_GT(t.Version(), v);
    EXPECT_EQ(t.GetPixel(3, 2), Color::Red());
    EXPECT_EQ(t.GetPixel(2, 2), Color::Clear());
    // Shifted by -1 on both axes, block pixel (1, 1) falls on (0, 0). It is the last four bytes of
    // the block, all 255, hence white.
    t.SetRegion(-1, -1, 2, 2, block); // only the bottom-right one
    EXPECT_EQ(t.GetPixel(0, 0), Color::White());
    t.SetRegion(100, 100, 2, 2, block);
    t.SetPixel(-1, 0, Color::Red()); // ignored
    EXPECT_EQ(t.GetPixel(99, 0), Color::Clear());
    // Out-of-range channels are clamped on writing, 2 to 1 and -1 to 0, and a NaN becomes 0. The
    // loose tolerance on 0.5 leaves room for rounding to a byte, since 127 / 255 is about 0.498.
    t.SetPixel(1, 1, Color(2.f, -1.f, 0.5f, std::nanf("")));
    const Color p = t.GetPixel(1, 1);
    EXPECT_EQ(p.r, 1.f);
    EXPECT_EQ(p.g, 0.f);
    EXPECT_NEAR(p.b, 0.5f, 0.01f);
    EXPECT_EQ(p.a, 0.f);
}
