/*
 * Checks how long debug shapes are kept and how many overlay commands they produce. Draw calls add
 * shapes to static lists, frames drop those whose time has run out, and the overlay step turns the
 * rest into line segments seen from the main camera. The fixture resets this shared state around
 * each test and switches the editor flag on, since shapes are otherwise not kept by default.
 */
#include <gtest/gtest.h>

#include "platform/debug/DebugDraw.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"

using namespace Platform;

namespace {

class DebugDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugDraw::ResetForTests();
        Application::SetEditor(true);
        Renderer::ResetForTests();
        Scene::Clear(true);
        Time::ResetForTests();
        FrameLoop::ResetForTests();
    }
    void TearDown() override {
        DebugDraw::ResetForTests();
        // The editor flag is static too; left on, it would change the default for later tests in
        // the same process.
        Application::SetEditor(false);
        Renderer::ResetForTests();
        Scene::Clear(true);
        Time::ResetForTests();
    }
    // With steps of 0.1 s, the durations 0.25 and 0.45 fall between frames, so rounding in the
    // summed time cannot decide a check.
    static void Frame() { FrameLoop::RunFrame(0.1); }
};

TEST_F(DebugDrawTest, ShapesAreKeptOnlyInTheEditorUnlessEnabled) {
    Application::SetEditor(false);
    DebugDraw::DrawLine({0, 0, 0}, {1, 0, 0});
    EXPECT_TRUE(DebugDraw::Lines().empty());
    DebugDraw::SetEnabled(true);
    DebugDraw::DrawLine({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(DebugDraw::Lines().size(), 1u);
    Application::SetEditor(true);
    // An explicit setting wins over the editor flag in both directions.
    DebugDraw::SetEnabled(false);
    DebugDraw::DrawWireSphere({0, 0, 0}, 1.f);
    EXPECT_TRUE(DebugDraw::Spheres().empty()) << "switched off by hand, even in the editor";
}

TEST_F(DebugDrawTest, ShapesLastTheirDurationInUnscaledTime) {
    DebugDraw::DrawLine({0, 0, 0}, {1, 0, 0}, Color::Red());        // this frame only
    DebugDraw::DrawRay({0, 0, 0}, {0, 2, 0}, Color::Green(), 0.25f); // through 0.25 s
    DebugDraw::DrawWireCube({0, 0, 0}, {1, 1, 1}, Color::Blue(), 0.45f);
    ASSERT_EQ(DebugDraw::Lines().size(), 2u);
    EXPECT_EQ(DebugDraw::Lines()[1].To, Vector3(0, 2, 0));
    Time::SetTimeScale(0.f); // durations do not stop with the game's clock
    Frame();                 // 0.1
    EXPECT_EQ(DebugDraw::Lines().size(), 1u);
    Frame();                 // 0.2
    EXPECT_EQ(DebugDraw::Lines().size(), 1u);
    Frame();                 // 0.3
    EXPECT_TRUE(DebugDraw::Lines().empty());
    EXPECT_EQ(DebugDraw::Cubes().size(), 1u);
    Frame();
    Frame();                 // 0.5
    // The cube's 0.45 s outlast the frame at 0.4 and end by the one at 0.5.
    EXPECT_TRUE(DebugDraw::Cubes().empty());
}

TEST_F(DebugDrawTest, ShapesAreDrawnAsOverlayLinesCutAtTheCamera) {
    ASSERT_TRUE(Renderer::Init(true));
    SceneObject* cam = SceneObject::Create("camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    // The camera looks along +z from here, so z = 0 is in front of it and z = -20 behind.
    cam->GetTransform().SetPosition({0.f, 0.f, -10.f});

    const struct {
        const char* Label;
        void (*Draw)();
        // One command per visible segment: a cube has 12 edges, a sphere three circles. The line
        // crossing the camera plane keeps its front part and still counts as one.
        int Commands;
    } cases[] = {
        {"line in view", [] { DebugDraw::DrawLine({-1, 0, 0}, {1, 0, 0}); }, 1},
        {"line behind the camera", [] { DebugDraw::DrawLine({-1, 0, -20}, {1, 0, -20}); }, 0},
        {"line through the camera plane", [] { DebugDraw::DrawLine({0, 0, -20}, {0, 1, 5}); }, 1},
        {"cube", [] { DebugDraw::DrawWireCube({0, 0, 0}, {1, 1, 1}); }, 12},
        {"sphere", [] { DebugDraw::DrawWireSphere({0, 0, 0}, 1.f); }, 3 * DebugDraw::SphereSegments},
        {"bad numbers", [] { DebugDraw::DrawLine({0, 0, 0}, {NAN, 0, 0}); }, 0},
    };
    for (const auto& c : cases) {
        c.Draw();
        DebugDraw::DrawOverlay();
        Renderer::RenderFrame();
        EXPECT_EQ(Renderer::Stats().OverlayCommands, c.Commands) << c.Label;
        // No frame loop runs here to expire shapes; without this, the line behind the camera would
        // report the previous case's command.
        DebugDraw::Clear();
    }
}

} // namespace
