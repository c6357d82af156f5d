// The layer holder, the rotation lock and the watch-an-ad button wobble.
#include "KitTestScene.h"

#include <climits>

#include "core/ui/kit/GenericButton.h"
#include "core/ui/kit/RotationLock.h"
#include "core/ui/kit/SingleLayerProperty.h"
#include "core/ui/kit/UIUtilities.h"
#include "core/ui/kit/UiTheme.h"
#include "platform/math/Mathf.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

using namespace Platform;

namespace KitTest {
namespace {

// A rejected index leaves the previous layer as it was, which is why the bad inputs expect 5. Set
// refuses 0 as well, although a default-constructed holder starts on layer 0 and so has the mask
// 1.
TEST(SingleLayerPropertyTest, TakesOnlyIndicesOneToThirtyOne) {
    struct Case {
        int Set;
        int Expected;  // starting from layer 5
    };
    const Case cases[] = {{0, 5}, {32, 5}, {-1, 5}, {INT_MIN, 5}, {INT_MAX, 5}, {1, 1}, {31, 31}, {12, 12}};
    for (const Case& c : cases) {
        SingleLayerProperty layer(5);
        layer.Set(c.Set);
        EXPECT_EQ(layer.LayerIndex(), c.Expected) << c.Set;
        EXPECT_EQ(layer.Mask(), 1u << c.Expected) << c.Set;
    }
    EXPECT_EQ(SingleLayerProperty().Mask(), 1u);
    // Layer 31 uses the top bit of the mask, so the mask has to be unsigned.
    EXPECT_EQ(SingleLayerProperty(31).Mask(), 0x80000000u);
}

class SmallPartsTest : public KitTestScene {};

TEST_F(SmallPartsTest, RotationLockHoldsTheWorldRotationFromEnabling) {
    SceneObject* parent = SceneObject::Create("Arm");
    SceneObject* child = SceneObject::Create("Label", parent);
    child->GetTransform().SetLocalEulerAngles({0.f, 0.f, 15.f});
    child->GetTransform().SetLocalPosition({2.f, 0.f, 0.f});
    // The lock takes the rotation present when it is enabled, so the 15 degrees have to be set
    // before the component is added.
    child->AddComponent<RotationLock>();
    const Quaternion locked = child->GetTransform().Rotation();

    parent->GetTransform().SetEulerAngles({10.f, 40.f, 70.f});
    Frames(1);
    EXPECT_LT(Quaternion::Angle(child->GetTransform().Rotation(), locked), 0.01f);
    EXPECT_GT(Quaternion::Angle(child->GetTransform().LocalRotation(), Quaternion::Euler(0.f, 0.f, 15.f)), 1.f)
        << "the local rotation makes up for the parent";
    EXPECT_GT(Vector3::Distance(child->GetTransform().Position(), {2.f, 0.f, 0.f}), 0.1f)
        << "only the rotation is held, it still swings with the parent";

    // Enabling again takes the rotation it has then.
    auto* lock = child->GetComponent<RotationLock>();
    lock->SetEnabled(false);
    // The parent turns while the lock is off, so the child turns with it. The rotation it reaches
    // becomes the new one to hold. The parent turns again straight after enabling, so the lock has
    // to take the rotation at that moment and not in the next frame.
    parent->GetTransform().SetEulerAngles({0.f, 0.f, 90.f});
    const Quaternion turned = child->GetTransform().Rotation();
    EXPECT_GT(Quaternion::Angle(turned, locked), 1.f);
    lock->SetEnabled(true);
    parent->GetTransform().SetEulerAngles({0.f, 0.f, 0.f});
    Frames(1);
    EXPECT_LT(Quaternion::Angle(child->GetTransform().Rotation(), turned), 0.01f);
}

TEST_F(SmallPartsTest, RewardedButtonWobblesForeverAndDiesWithTheButton) {
    // A null button gives an inactive handle, so callers can pass one without a check of their
    // own.
    EXPECT_FALSE(UIUtilities::CreateRewardedButtonSequence(nullptr).IsActive());

    GenericButton* button = UiTheme::MakeButton(Root(), "Rewarded", "FREE");
    const SequenceHandle wobble = UIUtilities::CreateRewardedButtonSequence(button);
    ASSERT_TRUE(wobble.IsPlaying());
    EXPECT_EQ(wobble.Loops(), -1);
    // The length of one round. The argument false leaves the loops out, since an endless sequence
    // has no useful total.
    EXPECT_NEAR(wobble.Duration(false), 2.9f, 1e-4f);

    Transform& t = button->GetTransform();
    const float start = Time::GameTime();
    auto runUntil = [&](float elapsed) {
        while (Time::GameTime() - start < elapsed) Frames(1, 0.005);
    };
    // Euler angles may be reported as 0 to 360, so a tilt of -8 could read as 352. DeltaAngle
    // brings it back to the signed value.
    auto angle = [&] { return Mathf::DeltaAngle(0.f, t.LocalEulerAngles().z); };
    struct Sample {
        float At, Scale, Angle;
    };
    // One round: rest until 0.9, grow to 1.1 by 1.25, swing between -8 and 8 degrees until 1.65,
    // shrink back by 1.90, then rest until 2.9. The last sample repeats the full size one round
    // later. Times have to ascend, because runUntil can only move forward.
    const Sample samples[] = {{0.9f, 1.f, 0.f},    {1.25f, 1.1f, 0.f},   {1.30f, 1.1f, -8.f}, {1.40f, 1.1f, 8.f},
                              {1.50f, 1.1f, -8.f}, {1.60f, 1.1f, 8.f},   {1.65f, 1.1f, 0.f},  {1.90f, 1.f, 0.f},
                              {2.85f, 1.f, 0.f},   {2.9f + 1.25f, 1.1f, 0.f}};
    for (const Sample& s : samples) {
        // Half a frame is taken off so that rounding in the summed time can't add an extra frame:
        // for 0.9 the loop stops at the first frame past 0.8975, which is the one at 0.900.
        runUntil(s.At - 0.0025f);  // the frame at the sample time (frames are 0.005 s)
        EXPECT_NEAR(t.LocalScale().x, s.Scale, 0.01f) << "at " << s.At;
        EXPECT_NEAR(angle(), s.Angle, 0.3f) << "at " << s.At;
    }
    EXPECT_TRUE(wobble.IsActive()) << "kept after a round";
    EXPECT_GE(wobble.CompletedLoops(), 1);

    button->Object().Destroy();
    Frames(2);
    EXPECT_FALSE(wobble.IsActive());
}

} // namespace
} // namespace KitTest
