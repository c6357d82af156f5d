#pragma once
// TimeScaleHolds: the reasons that stop game time. The debug console, the shop and a
// full-screen advertisement each hold the time scale at 0 while they are on screen; game time
// runs again (scale 1) only when the last reason is released, so closing one of them never
// resumes the game while another still covers it. A reason may be held more than once (two
// overlapping advertisements) and then needs as many releases. The scale game time runs at
// while nothing holds it is the running scale (1, or 0.25 in a showcase's slow motion).
#include <map>
#include <string>
#include <string_view>

class TimeScaleHolds {
public:
    // Reasons used by the game; any other text works the same.
    static constexpr std::string_view DebugConsole = "DebugConsole";
    static constexpr std::string_view Shop = "Shop";
    static constexpr std::string_view Advertisement = "Advertisement";

    // Adds one hold for the reason and sets the time scale to 0. An empty reason is refused
    // with an error line.
    static void Hold(std::string_view reason);
    // Drops one hold of the reason; when no hold is left the time scale becomes the running
    // scale. Releasing a
    // reason that holds nothing is a warning line and changes nothing.
    static void Release(std::string_view reason);
    // Drops every hold of the reason at once (its owner went away); the scale as Release.
    static void ReleaseAll(std::string_view reason);

    // The time scale while nothing holds time (1 unless slow motion set it). Negative or
    // non-finite scales are refused with an error line. Applied at once when nothing holds time.
    static void SetRunningScale(float scale);
    static float RunningScale();

    static bool IsHeld();
    static bool IsHeldBy(std::string_view reason);
    // Holds of one reason, and of all reasons together.
    static int HoldCount(std::string_view reason);
    static int TotalHoldCount();

    // No holds and the running scale 1; the time scale is left as it is. For tests and a
    // scene reload.
    static void ResetForTests();

private:
    static std::map<std::string, int, std::less<>>& Holds();
    static float& RunningScaleValue();
};
