// Steady-state frames of a ball-like scene allocate nothing on the heap (null back end).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/GlyphMeshBuilder.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/AllocationCounter.h"
#include "tests/render/RenderTestScene.h"

using namespace Platform;

// Builds a scene of 200 numbered balls, glass spheres, a line and a sprite, runs it through the
// frame loop, and counts heap allocations once the buffers have grown. The order matters: build
// the scene, warm up, read the statistics once, then count. One frame lambda drives both the
// warm-up and the counted loop, so both do the same work.
class RenderAllocationTest : public RenderTestScene {};

TEST_F(RenderAllocationTest, FramesOfBallsGlyphsLinesSpritesAndOverlayDoNotAllocate) {
    MakeCamera();
    auto sphere = MeshFactory::Sphere(0.5f);
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 4; ++i) materials.push_back(Material::Create(ShaderKind::Lit, Color(0.2f * i, 0.5f, 0.5f)));
    const GlyphMeshBuilder& glyphs = GlyphMeshBuilder::Shared();
    std::vector<GlyphPlacement> row;
    std::vector<Transform*> balls;
    for (int i = 0; i < 200; ++i) {
        SceneObject* ball = SceneObject::Create("ball");
        ball->GetTransform().SetPosition({static_cast<float>(i % 20) - 10.f, static_cast<float>(i / 20) * 2.f - 10.f, 0});
        ball->AddComponent<MeshRenderer>(sphere, materials[static_cast<size_t>(i) % materials.size()]);
        glyphs.Layout(std::to_string(i * 37), row);
        for (const GlyphPlacement& g : row) {
            SceneObject* glyph = SceneObject::Create("glyph", ball);
            glyph->GetTransform().SetLocalPosition({g.X * 0.3f, 0.f, -0.6f});
            glyph->GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
            glyph->AddComponent<MeshRenderer>(g.Item->Shape, materials[0]);
        }
        balls.push_back(&ball->GetTransform());
    }
    auto glass = Material::Create(ShaderKind::UnlitTransparent, Color(1, 1, 1, 0.4f));
    for (int i = 0; i < 10; ++i)
        SceneObject::Create("glass")->AddComponent<MeshRenderer>(sphere, glass)->GetTransform().SetPosition(
            {static_cast<float>(i), 12.f, 0.f});
    auto* path = SceneObject::Create("path")->AddComponent<LineRenderer>();
    for (int i = 0; i < 50; ++i) path->AddPosition({i * 0.2f, std::sin(i * 0.3f), 0.f});
    auto tex = Texture::Solid(Color::White());
    SceneObject::Create("sprite")->AddComponent<SpriteRenderer>(tex);
    Texture atlas(16, 16, TextureFormat::Alpha8);

    auto frame = [&](int n) {
        for (size_t i = 0; i < balls.size(); ++i)
            balls[i]->SetPosition(balls[i]->Position() + Vector3(0.f, n % 2 ? 0.01f : -0.01f, 0.f));
        Overlay::PushClip(Rect(0, 0, 540, 900));
        // Odd quads use the atlas and even ones no texture, so neighbours never share a texture.
        for (int q = 0; q < 50; ++q)
            Overlay::DrawQuad(Rect(static_cast<float>(q * 10), 10, 8, 8), Color::White(), q % 2 ? &atlas : nullptr);
        Overlay::PopClip();
        FrameLoop::RunFrame(1.0 / 60.0);
    };
    for (int n = 0; n < 5; ++n) frame(n); // warm-up: buffers grow to their size
    // Without glyphs there are at most about 211 instances, so passing 500 shows that the digits
    // are drawn. The call also turns statistics on: headless frames would otherwise skip the
    // camera pass, and the counted loop would measure almost nothing.
    ASSERT_GT(Renderer::Stats().Instances, 500);

    AllocationCounter::Start();
    for (int n = 0; n < 20; ++n) frame(n);
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    // Four ball materials give 4 batches, glyphs split by digit shape (at most ten, within the
    // 30), and glass, line and sprite add 3.
    EXPECT_LE(Renderer::Stats().Batches, 4 + 30 + 3);
}
