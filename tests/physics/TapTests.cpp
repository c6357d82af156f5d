// Collider taps: a scripted press and release reaches the collider under the pointer
// through the main camera.
#include "PhysicsFixture.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/IPointerTapHandler.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Layers.h"

namespace PhysicsTesting {
namespace {

// Keeps the tap callbacks in arrival order, so a test can check the sequence as well as the number
// of calls.
class TapLog : public Component, public IPointerTapHandler {
public:
    PLATFORM_CLONEABLE(TapLog)
    std::vector<std::string> Events;
    Vector3 DownPoint;
    void OnTapDown(const PointerTap& tap) override {
        Events.push_back("down");
        // The press alone stores its world point; drags leave it untouched, so it still holds the
        // first hit when the script has finished.
        DownPoint = tap.WorldPoint;
    }
    void OnTapDrag(const PointerTap& tap) override { Events.push_back("drag"); }
    void OnTapUp(const PointerTap& tap) override { Events.push_back("up"); }
};

class TapTest : public PhysicsFixture {
protected:
    // The base set-up comes first, then a tagged camera ten units in front of a sphere of radius 1
    // at the origin. The ray through the screen centre therefore meets the sphere at z = -1.
    void SetUp() override {
        PhysicsFixture::SetUp();
        SceneObject* cam = SceneObject::Create("camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        target = StaticSphere("target", {0, 0, 0}, 1.f);
        log = target->AddComponent<TapLog>();
    }
    SceneObject* target = nullptr;
    TapLog* log = nullptr;
    const Vector2 centre{270.f, 480.f}; // the headless screen is 540 x 960
};

TEST_F(TapTest, ScriptedPressDragAndReleaseReachTheColliderThroughTheMainCamera) {
    // The fixed centre point is half of 540 x 960, so another screen size would make the press
    // miss; the assertion stops the test before that confuses the results.
    ASSERT_EQ(Screen::Width(), 540);
    ScriptedInput script;
    script.Press(centre).Wait(2).DragTo({500, 900}, 3).Release();
    script.Play();
    // Ten frames are more than the press, the wait, the three drag frames and the release need.
    Frames(10);
    EXPECT_TRUE(script.Finished());
    // An assertion, not an expectation, because front() and back() on an empty vector are
    // undefined.
    ASSERT_GE(log->Events.size(), 3u);
    EXPECT_EQ(log->Events.front(), "down");
    EXPECT_EQ(log->Events.back(), "up") << "the release goes to the pressed collider, off it or not";
    EXPECT_EQ(std::count(log->Events.begin(), log->Events.end(), "drag"), 4)
        << "every held frame after the press: one more waiting frame, then three dragging frames";
    EXPECT_NEAR(log->DownPoint.z, -1.f, 1e-3f) << "the ray met the near side of the sphere";
}

TEST_F(TapTest, TapAndMissesAndBlockedPresses) {
    {
        ScriptedInput script;
        script.Tap(centre);
        script.Play();
        Frames(3);
    }
    EXPECT_EQ(log->Events, (std::vector<std::string>{"down", "up"})) << "press and release in one frame: down, then up";

    // Emptied here so that the following checks see nothing but the later taps.
    log->Events.clear();
    {
        ScriptedInput script;
        script.Tap({20, 20});
        script.Play();
        Frames(3);
    }
    EXPECT_TRUE(log->Events.empty()) << "a press beside the collider reaches nothing";

    bool overInterface = true;
    Physics::SetPointerBlockedQuery([&overInterface] { return overInterface; });
    {
        ScriptedInput script;
        script.Tap(centre);
        script.Play();
        Frames(3);
    }
    EXPECT_TRUE(log->Events.empty()) << "presses over the interface stay there";

    // The query captured this flag by reference, so changing it lifts the block without
    // registering a new query. The layer mask is then what keeps the tap away.
    overInterface = false;
    Physics::SetTapLayerMask(Layers::Mask(5));
    {
        ScriptedInput script;
        script.Tap(centre);
        script.Play();
        Frames(3);
    }
    EXPECT_TRUE(log->Events.empty()) << "the tap layer mask leaves the target out";
}

} // namespace
} // namespace PhysicsTesting
