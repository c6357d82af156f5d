/*
 * Forwards each call to one shared RandomStream, so all callers draw from a single sequence and an
 * extra draw anywhere shifts the values that later callers get.
 */
#include "platform/random/Random.h"

namespace Platform {

// The stream is built on first use, so static initializers in other source files can draw from it
// too.
RandomStream& Random::Stream() {
    static RandomStream stream;
    return stream;
}

void Random::Seed(uint32_t seed) { Stream().Seed(seed); }
uint32_t Random::NextUInt() { return Stream().NextUInt(); }
float Random::Value() { return Stream().Value(); }
float Random::Range(float min, float max) { return Stream().Range(min, max); }
int Random::Range(int min, int maxExclusive) { return Stream().Range(min, maxExclusive); }
int Random::RangeInclusive(int min, int max) { return Stream().RangeInclusive(min, max); }
bool Random::Chance(float percent) { return Stream().Chance(percent); }
Vector3 Random::InsideUnitSphere() { return Stream().InsideUnitSphere(); }
Vector3 Random::OnUnitSphere() { return Stream().OnUnitSphere(); }
Vector2 Random::InsideUnitCircle() { return Stream().InsideUnitCircle(); }
Quaternion Random::RotationUniform() { return Stream().RotationUniform(); }

} // namespace Platform
