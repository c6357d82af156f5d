/*
 * Gives the UI kit tests a fresh canvas, tween and clock state, and turns their requests for time
 * and pointer input into frame steps and event system calls. SetUp must run before Root() or
 * MakeRect, which both use the canvas rectangle stored there.
 */
#include "KitTestScene.h"

#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/text/OverlayBridge.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/support/UiTestSetup.h"

using namespace Platform;

namespace KitTest {

void KitTestScene::SetUp() {
    UiTestSetup::Begin();
    Tweens::ResetForTests();
    OverlayBridge::ResetCountersForTests();
    Tweens::Install();
    _root = &UiTestSetup::MakeCanvas()->GetRectTransform();
}

void KitTestScene::TearDown() {
    Tweens::ResetForTests();
    UiTestSetup::End();
    Time::ResetForTests();
}

RectTransform& KitTestScene::MakeRect(const char* name, Vector2 size, RectTransform* parent) {
    SceneObject* o = SceneObject::Create(name, &(parent != nullptr ? *parent : *_root).Object());
    RectTransform& r = RectTransform::Of(*o);
    r.SetSizeDelta(size);
    return r;
}

void KitTestScene::Frames(int count, double seconds) { UiTestSetup::Frames(count, seconds); }

void KitTestScene::RunFor(double seconds, double frameSeconds) {
    // Rounds to whole frames, because the division can land just below an integer: a result of
    // 29.999 must give 30 frames, not 29.
    Frames(static_cast<int>(std::lround(seconds / frameSeconds)), frameSeconds);
}

void KitTestScene::PointerDown(Vector2 at) {
    // SetPointer comes first so that Process works on the new position and button state.
    UiEventSystem::SetPointer(at, true);
    UiEventSystem::Process();
}

void KitTestScene::PointerUp(Vector2 at) {
    UiEventSystem::SetPointer(at, false);
    UiEventSystem::Process();
}

Vector2 KitTestScene::Centre(const RectTransform& rect) { return rect.ScreenRect().Center(); }

} // namespace KitTest
