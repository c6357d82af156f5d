#pragma once
// ShowcaseSceneManager: what the showcase scenes' managers share. On its first frame with a map
// it pauses every spout of the map and deactivates the spouts' objects (a showcase that brings
// its own balls); each frame a press of R restarts the scene through the game manager's hard
// restart. A showcase whose spouts drop its balls gets one with stopSpouts off (R only).
#include "platform/input/Key.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Level;

class ShowcaseSceneManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ShowcaseSceneManager)

    // The map of the scene; when empty on the first frame, the map the gameplay controller has
    // open is taken.
    Platform::Ref<Level> level;
    // The key that restarts the scene.
    Platform::Key restartKey = Platform::Key::R;
    // Off: the map's spouts keep dropping (the manager only restarts).
    bool stopSpouts = true;

    // Pauses the map's spouts and hides their objects (done once, on the first frame; again
    // after the map changes). False when there is no map yet.
    bool StopSpouts();
    bool SpoutsStopped() const { return _spoutsStopped; }

    void OnCloned(const Platform::CloneContext& context) override;
    void OnFrame() override;

private:
    Level* ResolveLevel();

    bool _spoutsStopped = false;
    const Level* _stoppedLevel = nullptr;
};
