/*
 * Gathers the showcase descriptions into one list, built on the first call to All, and looks
 * scenes up in it by exact name.
 */
#include "app/showcases/ShowcaseScenes.h"

#include "app/showcases/BilliardShowcaseScene.h"
#include "app/showcases/BladeShowcaseScene.h"
#include "app/showcases/CannonShowcaseScene.h"
#include "app/showcases/PinballShowcaseScene.h"
#include "app/showcases/RopeShowcaseScene.h"

const std::vector<ShowcaseScene>& ShowcaseScenes::All() {
    static const std::vector<ShowcaseScene> scenes = {
        BilliardShowcaseScene::Describe(), BladeShowcaseScene::Describe(), PinballShowcaseScene::Describe(),
        RopeShowcaseScene::Describe(), CannonShowcaseScene::Describe()};
    return scenes;
}

const ShowcaseScene* ShowcaseScenes::Find(std::string_view name) {
    // The result points into the static list, so it outlives this call and callers must not delete
    // it.
    for (const ShowcaseScene& scene : All())
        if (scene.Name == name) return &scene;
    return nullptr;
}
