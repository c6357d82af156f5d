#pragma once
// GameScene: builds the game's one scene: the main camera, the sky and light, and the
// long-lived game objects. It is the scene's builder, so a hard restart builds it anew.
class GameScene {
public:
    static void Register(); // sets the scene builder
    static void Build();
};
