#pragma once
// NumboTemplates: ready ball and splash templates made in code: a dynamic body on the
// "NumboController" layer with a visual parent (and, for the kinds that need one, a sphere
// collider or a text label), and a splash effect of a burst of droplets with two tinted
// sub-effects. Returned as template objects (outside the live scene).
#include <string>

namespace Platform {
class SceneObject;
}

class NumboTemplates {
public:
    static Platform::SceneObject* CreateNumboController(const std::string& name = "NumboController");
    static Platform::SceneObject* CreateNumboBouncyController(const std::string& name = "NumboBouncyController");
    static Platform::SceneObject* CreateNumboSimpleController(const std::string& name = "NumboSimpleController");
    static Platform::SceneObject* CreateDestructionParticleSystem(const std::string& name = "NumboDestructionParticle");
};
