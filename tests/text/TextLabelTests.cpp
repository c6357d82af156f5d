#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/text/OverlayBridge.h"
#include "platform/text/TextLabel3D.h"
#include "platform/time/Time.h"

using namespace Platform;

class TextLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Clear(true);
        Time::ResetForTests();
        FrameLoop::ResetForTests();
        Screen::ResetForTests();
        Screen::SetSize(1080, 1920);
        SceneObject* cam = SceneObject::Create("Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
    }
    void TearDown() override { Scene::Clear(true); }
    TextLabel3D* MakeLabel(const Vector3& at, const char* text) {
        SceneObject* o = SceneObject::Create("Label");
        o->GetTransform().SetPosition(at);
        auto* label = o->AddComponent<TextLabel3D>();
        label->SetText(text);
        return label;
    }
    Camera* camera = nullptr;
};

TEST_F(TextLabelTest, ProjectsWithTheMainCameraAndScalesWithDistance) {
    TextLabel3D* near = MakeLabel({0, 0, 10}, "x2");
    TextLabel3D* far = MakeLabel({0, 0, 20}, "+5");
    TextLabel3D* behind = MakeLabel({0, 0, -5}, "hidden");
    near->FontSize = far->FontSize = 40.f;
    OverlayBridge::ResetCountersForTests();
    FrameLoop::RunFrame(1.0 / 60.0);

    ASSERT_TRUE(near->WasVisible());
    EXPECT_NEAR(near->LastScreenPosition().x, 540.f, 0.5f);
    EXPECT_NEAR(near->LastScreenPosition().y, 960.f, 0.5f);
    EXPECT_NEAR(near->LastScreenSize(), 40.f, 1e-3f);
    ASSERT_TRUE(far->WasVisible());
    EXPECT_NEAR(far->LastScreenSize(), 20.f, 1e-3f);
    EXPECT_FALSE(behind->WasVisible());
    EXPECT_EQ(OverlayBridge::SubmittedTriangles(), 2 * 4) << "two signs for each visible label";

    // Centred on its point: the block's middle is at the origin of its layout.
    const TextLayoutResult& layout = near->Layout();
    EXPECT_NEAR(layout.Bounds.x + layout.Bounds.width / 2, 0.f, 1e-3f);
    EXPECT_NEAR(layout.Bounds.y + layout.Bounds.height / 2, 0.f, 1e-3f);

    near->MaxScreenSize = 30.f;
    near->WorldOffset = {0, 0, -5};  // now 5 units away: would be 80 px
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_NEAR(near->LastScreenSize(), 30.f, 1e-3f);

    camera->Object().SetActive(false);
    FrameLoop::RunFrame(1.0 / 60.0);
    EXPECT_FALSE(near->WasVisible()) << "no main camera, nothing shown";
}
