// GameCamera: world-to-screen conversion through a named camera, the scene's main camera or
// none, and the rig handing out the camera on its own object.
#include <gtest/gtest.h>

#include "core/camera/CameraController.h"
#include "core/camera/GameCamera.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "tests/core_camera/CameraTestFixture.h"

using Platform::Camera;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;

namespace {

class GameCameraTest : public CameraTest {};

TEST_F(GameCameraTest, ConvertsThroughTheRigsCamera) {
    SceneObject* rig = SceneObject::Create("CameraRig");
    Camera* camera = rig->AddComponent<Camera>();
    CameraController* controller = rig->AddComponent<CameraController>();
    rig->GetTransform().SetPosition({0.f, 21.f, -80.f});

    const GameCamera gameCamera = controller->GetGameCamera();
    ASSERT_EQ(gameCamera.Camera(), camera);
    // The point the camera looks at lands in the middle of the screen; one to its right, right of the middle.
    const auto centre = gameCamera.WorldToScreenPoint({0.f, 21.f, 0.f});
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 540.f, 1e-2f);
    EXPECT_NEAR(centre->y, 960.f, 1e-2f);
    EXPECT_NEAR(centre->z, 80.f, 1e-3f);
    const auto right = gameCamera.WorldToScreenPoint2D({5.f, 21.f, 0.f});
    ASSERT_TRUE(right.has_value());
    EXPECT_GT(right->x, 540.f);
    EXPECT_NEAR(right->y, 960.f, 1e-2f);
    const Vector3 world(3.f, 10.f, 5.f);
    const Vector3 expected = camera->WorldToScreenPoint(world);
    EXPECT_EQ(*gameCamera.WorldToScreenPoint(world), expected);
    // And back again.
    const auto back = gameCamera.ScreenToWorldPoint(expected);
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(back->x, world.x, 1e-3f);
    EXPECT_NEAR(back->y, world.y, 1e-3f);
    EXPECT_NEAR(back->z, world.z, 1e-3f);
    const auto ray = gameCamera.ScreenPointToRay(Vector2(540.f, 960.f));
    ASSERT_TRUE(ray.has_value());
    EXPECT_NEAR(ray->Direction.z, 1.f, 1e-4f);
}

TEST_F(GameCameraTest, NoCameraAnswersNoneAndADestroyedCameraDoesNotDangle) {
    SceneObject* rig = SceneObject::Create("CameraRig");
    CameraController* controller = rig->AddComponent<CameraController>();
    EXPECT_FALSE(controller->GetGameCamera().HasCamera());
    EXPECT_FALSE(GameCamera().WorldToScreenPoint(Vector3::Zero()).has_value());
    EXPECT_FALSE(GameCamera().ScreenPointToRay(Vector2(0.f, 0.f)).has_value());

    // A camera added later is found on the next use.
    Camera* camera = rig->AddComponent<Camera>();
    const GameCamera kept = controller->GetGameCamera();
    EXPECT_EQ(kept.Camera(), camera);
    rig->Destroy();
    Platform::Scene::EndOfFrame();
    EXPECT_FALSE(kept.HasCamera());
    EXPECT_FALSE(kept.WorldToScreenPoint(Vector3::Zero()).has_value());
}

TEST_F(GameCameraTest, MainFollowsTheTaggedCamera) {
    const GameCamera main = GameCamera::Main();
    EXPECT_TRUE(main.FollowsMainCamera());
    EXPECT_FALSE(main.HasCamera());
    SceneObject* object = SceneObject::Create("Main Camera");
    object->SetTag("MainCamera");
    Camera* camera = object->AddComponent<Camera>();
    EXPECT_EQ(main.Camera(), camera);
    EXPECT_TRUE(main.WorldToScreenPoint({0.f, 0.f, 10.f}).has_value());
}

} // namespace
