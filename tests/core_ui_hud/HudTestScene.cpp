/*
 * Resets the state the HUD tests share, before and after each test, and keeps the new canvas's
 * rectangle for Root(), which may therefore be called only once SetUp has run.
 */
#include "HudTestScene.h"

#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "tests/support/UiTestSetup.h"

using namespace Platform;

namespace HudTest {

void HudTestScene::SetUp() {
    UiTestSetup::Begin();
    Tweens::ResetForTests();
    Random::Seed(12345);
    _canvas = UiTestSetup::MakeCanvas();
    _root = &RectTransform::Of(_canvas->Object());
}

void HudTestScene::TearDown() {
    Tweens::ResetForTests();
    UiTestSetup::End();
    Time::ResetForTests();
}

void HudTestScene::Frames(int count, double seconds) { UiTestSetup::Frames(count, seconds); }

} // namespace HudTest
