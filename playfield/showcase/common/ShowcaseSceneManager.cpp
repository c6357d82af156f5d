#include "playfield/showcase/common/ShowcaseSceneManager.h"

#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/maps/Level.h"
#include "core/maps/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/SceneObject.h"

using namespace Platform;

Level* ShowcaseSceneManager::ResolveLevel() {
    if (Level* own = level.Get()) return own;
    // The showcase's map is the one the gameplay controller opened from its maps folder.
    GameManager* manager = GameManager::Instance;
    GameplayController* controller = manager != nullptr ? manager->gameplayController.Get() : nullptr;
    LevelManager* levels = controller != nullptr ? controller->levelManager : nullptr;
    Level* current = levels != nullptr ? levels->CurrentLevelInstanceAsLevel : nullptr;
    if (current != nullptr) level = Ref<Level>(current);
    return current;
}

bool ShowcaseSceneManager::StopSpouts() {
    Level* map = ResolveLevel();
    if (map == nullptr) return false;
    map->PauseFaucets();
    const int count = static_cast<int>(map->Spouts().size());
    for (int i = 0; i < count; ++i)
        if (SceneObject* spout = map->SpoutObject(i)) spout->SetActive(false);
    _spoutsStopped = true;
    _stoppedLevel = map;
    return true;
}

void ShowcaseSceneManager::OnCloned(const CloneContext& context) {
    context.Remap(level);
    _spoutsStopped = false;
    _stoppedLevel = nullptr;
}

void ShowcaseSceneManager::OnFrame() {
    // The map is built once the game leaves its loading screen, so the first frame with a map
    // (and the first after the map changed) stops its spouts.
    if (stopSpouts) {
        Level* map = level.Get();
        if (map == nullptr || !_spoutsStopped || map != _stoppedLevel) StopSpouts();
    }
    if (Input::GetKeyDown(restartKey)) {
        if (GameManager* manager = GameManager::Instance) {
            Log::Info("Showcase restarted (" + std::string(Input::KeyName(restartKey)) + ")");
            manager->HardRestart();
        } else {
            Log::Warning("Showcase restart asked without a game manager");
        }
    }
}
