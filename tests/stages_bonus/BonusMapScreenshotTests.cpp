// The first bonus map drawn in a 540 x 960 window from the game's camera (the map's camera
// point, the game's wide view tilted down) with a path half drawn along its winning route:
// the line, the player's number, red and green number objects, the operation labels on their
// bumper forms and the final object. Checks that the line and both colours show and that
// nothing logs an error. Needs a display: run under xvfb-run -a -s "-screen 0 1280x1024x24".
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/config/GameConfigs.h"
#include "core/constants/TagsAndLayers.h"
#include "core/maps/BonusLevel.h"
#include "core/maps/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Layers.h"
#include "stages/bonus/BonusLevelNumboManager.h"
#include "stages/bonus/BonusLevelStageBuilder.h"
#include "stages/bonus/DrawController.h"
#include "tests/support/ScreenshotTest.h"

using namespace Platform;

namespace {

class BonusMapScreenshot : public ScreenshotTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        Layers::ResetForTests();
        Screen::ResetForTests();
        ASSERT_TRUE(OpenWindow("bonus map screenshot"));
        TagsAndLayers::DefineGameLayers();
        configs.Initialize();
        Kaltro::Tallix::BonusLevel::BonusLevelStageBuilder::Install();
    }
    void TearDown() override {
        BonusLevel::StageBuilder = nullptr;
        ScreenshotWindow::Close();
        Scene::Clear(true);
        GameConfigs::Instance = nullptr;
    }
    GameConfigs configs;
};

TEST_F(BonusMapScreenshot, ABonusMapWithAHalfDrawnPath) {
    LogCapture log;
    auto* levels = SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
    levels->Initialize();
    levels->CreateLevel(0, true, 1.f);
    BonusLevel* map = levels->CurrentLevelInstanceAsBonusLevel;
    ASSERT_NE(map, nullptr);
    auto* rules = map->Object().GetComponentInChildren<BonusLevelNumboManager>(true);
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(rules->IsInitialized) << "initialised from the map's materials";

    // The game's camera: the map's camera point, a wide view tilted down by 7.2 degrees.
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0.f, map->HeightCam, map->DistanceCam});
    cameraObject->GetTransform().SetLocalRotation(Quaternion::Euler(7.2f, 0.f, 0.f));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->FieldOfView = 64.9f;

    // Half the winning route of the first bonus map, as the finger leaves it.
    auto* drawer = rules->drawController.Get();
    const Vector3 route[] = {{0.f, 40.f, 0.f}, {-7.f, 36.f, 0.f}, {-7.f, 18.f, 0.f}};
    for (int leg = 0; leg < 2; ++leg)
        for (int s = 0; s <= 40; ++s)
            drawer->TrySetPoint(Vector3::Lerp(route[leg], route[leg + 1], s / 40.f));
    drawer->SetDrawParticleSystemActiveState(true);
    drawer->UpdateDrawParticleSystemWorldPosition(route[2]);
    Frames(20);

    const ScreenshotImage image = Capture("bonus_map_path.png", "bonus map");
    const Box all{0, 0, ScreenshotWindow::Width, ScreenshotWindow::Height};
    EXPECT_GT(Count(image, all, Color(0.9f, 0.18f, 0.16f), 60), 50) << "red number objects";
    EXPECT_GT(Count(image, all, Color(0.2f, 0.8f, 0.3f), 60), 50) << "green number objects";
    EXPECT_GT(Count(image, all, Color(1.f, 1.f, 1.f), 30), 200) << "the drawn line";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
