#include "HudTestScene.h"

#include "platform/random/Random.h"
#include "platform/render/Screen.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiEventSystem.h"

using namespace Platform;

namespace HudTest {

void HudTestScene::SetUp() {
    Scene::Clear(true);
    Tweens::ResetForTests();
    Time::ResetForTests();
    Time::UseSimulatedClock(true);
    FrameLoop::ResetForTests();
    Screen::ResetForTests();
    Screen::SetSize(1080, 1920);
    UiEventSystem::ResetForTests();
    Random::Seed(12345);
    SceneObject* object = SceneObject::Create("Canvas");
    _canvas = object->AddComponent<Canvas>();
    _canvas->ReferenceResolution = {1080.f, 1920.f};
    _root = &RectTransform::Of(*object);
}

void HudTestScene::TearDown() {
    Tweens::ResetForTests();
    Scene::Clear(true);
    UiEventSystem::ResetForTests();
    Screen::ResetForTests();
    Time::ResetForTests();
}

void HudTestScene::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) FrameLoop::RunFrame(seconds);
}

} // namespace HudTest
