/*
 * Holds the surface's size, density and safe area in one function-local static, built on first
 * use, which the setters write and the getters read with no lock.
 */
#include "platform/render/Screen.h"

namespace Platform {
namespace {
struct ScreenState {
    int Width = 540;
    int Height = 960;
    float Dpi = 160.f;
    bool SafeAreaSet = false;
    Rect Safe{0.f, 0.f, 540.f, 960.f};
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
} // namespace

int Screen::Width() { return S().Width; }
int Screen::Height() { return S().Height; }
float Screen::Dpi() { return S().Dpi; }
// Until SetSafeArea is called this follows the current size; afterwards a resize leaves it
// unchanged.
Rect Screen::SafeArea() { return S().SafeAreaSet ? S().Safe : Rect(0.f, 0.f, static_cast<float>(S().Width), static_cast<float>(S().Height)); }

void Screen::SetSize(int width, int height) {
    // Clamping to 1 keeps both sides usable as divisors.
    S().Width = width > 0 ? width : 1;
    S().Height = height > 0 ? height : 1;
}
void Screen::SetDpi(float dpi) { S().Dpi = dpi > 0.f ? dpi : 160.f; }
void Screen::SetSafeArea(const Rect& area) {
    S().Safe = area;
    S().SafeAreaSet = true;
}
void Screen::ResetForTests() { S() = ScreenState{}; }

} // namespace Platform
