/*
 * Turns the command line into an AppOptions value and builds the help text. Parse walks the
 * arguments once from left to right; a flag that needs a value consumes the following argument,
 * and a later flag overwrites an earlier one. Problems are collected in Errors while parsing goes
 * on, so one run can report several. Defaults that depend on other flags are filled in after the
 * loop, which makes the order of flags irrelevant to them.
 */
#include "app/AppOptions.h"

#include "app/showcases/ShowcaseScenes.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string_view>

namespace {

// The whole text must be a number: from_chars stops at the first character it cannot use, so "12x"
// fails the end-pointer test. Empty text, a leading plus sign and values beyond 64 bits fail as
// well.
bool ParseInt(std::string_view text, int64_t& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// An end pointer still at the start means nothing was converted, as with empty text; one that
// stops before the terminator means trailing characters, as in "5s".
bool ParseDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0';
}

// "billiard, blade, ..." for the error line of an unknown showcase.
std::string ShowcaseNames() {
    std::string names;
    for (const ShowcaseScene& scene : ShowcaseScenes::All()) names += (names.empty() ? "" : ", ") + scene.Name;
    return names;
}

std::string BuildUsage() {
    std::string usage = "Usage: numberdrop [options]\n"
           "  --headless            run without a window (null renderer, fixed 1/60 s step)\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of frames\n"
           "  --screenshot FILE     write a PNG of the window at the end of the run (default length 60 frames)\n"
           "  --data DIR            configuration and map files (default: the source tree's data/)\n"
           "  --store FILE          settings store file (default: the user's data directory)\n"
           "  --log FILE            also write the log to FILE\n"
           "  --input FILE          scripted pointer input (JSON steps, window pixels from the lower left)\n"
           "  --remote-values FILE  local remote-configuration values (JSON)\n"
           "  --world-time-host URL the world-time web service (default https://timeapi.io)\n"
           "  --world-time-timeout S seconds to wait for its reply (default 30)\n"
           "  --editor              editor mode (test platforms, debug console)\n"
           "  --size WxH            window size (default 540x960)\n"
           "  --showcase NAME       open a showcase scene instead of the game (its own store unless --store):\n";
    for (const ShowcaseScene& scene : ShowcaseScenes::All()) {
        std::string name = "      " + scene.Name;
        // Names are padded to 18 columns, the six leading spaces included, so the summaries line
        // up; a longer name is kept whole.
        if (name.size() < 18) name.resize(18, ' ');
        usage += name + " " + scene.Summary + "\n";
    }
    return usage;
}

} // namespace

const char* AppOptions::Usage() {
    // The static string keeps the returned pointer valid after the call; the text is built only on
    // first use.
    static const std::string usage = BuildUsage();
    return usage.c_str();
}

AppOptions AppOptions::Parse(int argc, char** argv) {
    AppOptions o;
    // Read before the arguments so that --store overrides the environment; an empty variable
    // counts as unset.
    if (const char* env = std::getenv("NUMBERDROP_STORE"); env && *env) o.StorePath = env;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances the loop index past the value it takes, whatever that looks like: "--frames
        // --headless" reports a bad frame count and leaves Headless off. With no argument left it
        // records the error and leaves the target unchanged.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                o.Errors.push_back("Missing value after " + arg);
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.Headless = true;
        } else if (arg == "--editor") {
            o.Editor = true;
        } else if (arg == "--help" || arg == "-h") {
            o.ShowHelp = true;
        } else if (arg == "--frames") {
            // A missing value has already been reported, so the number is then not tested.
            // Negative counts are refused because -1 stands for no limit; 0 is accepted.
            if (value(v) && (!ParseInt(v, o.Frames) || o.Frames < 0)) o.Errors.push_back("Bad frame count: " + v);
        } else if (arg == "--seconds") {
            if (value(v) && (!ParseDouble(v, o.Seconds) || o.Seconds < 0)) o.Errors.push_back("Bad seconds: " + v);
        } else if (arg == "--screenshot") {
            value(o.ScreenshotPath);
        } else if (arg == "--data") {
            o.DataDirectoryGiven = value(o.DataDirectory);
        } else if (arg == "--store") {
            value(o.StorePath);
        } else if (arg == "--log") {
            value(o.LogPath);
        } else if (arg == "--input") {
            value(o.InputScript);
        } else if (arg == "--world-time-host") {
            // Kept as text here; GameHost::Run hands it to WorldTimeService, which can refuse it.
            value(o.WorldTimeHost);
        } else if (arg == "--world-time-timeout") {
            value(o.WorldTimeTimeout);
        } else if (arg == "--remote-values") {
            value(o.RemoteValuesPath);
        } else if (arg == "--showcase") {
            if (value(v)) {
                if (ShowcaseScenes::Find(v) != nullptr)
                    o.Showcase = v;
                else
                    o.Errors.push_back("Unknown showcase: " + v + " (known: " + ShowcaseNames() + ")");
            }
        } else if (arg == "--size") {
            if (value(v)) {
                // "540x960" splits at index 3 into "540" and "960". A second x stays in the height
                // and fails there. The range of 100 to 8192 is tested on 64-bit values, so the
                // casts to int lose nothing.
                const size_t x = v.find('x');
                int64_t w = 0, h = 0;
                if (x == std::string::npos || !ParseInt(std::string_view(v).substr(0, x), w) ||
                    !ParseInt(std::string_view(v).substr(x + 1), h) || w < 100 || h < 100 || w > 8192 || h > 8192)
                    o.Errors.push_back("Bad size: " + v);
                else {
                    o.Width = static_cast<int>(w);
                    o.Height = static_cast<int>(h);
                }
            }
        } else {
            o.Errors.push_back("Unknown option: " + arg);
        }
    }
    // A screenshot is taken at the end of the run; without a length the run is 60 frames.
    if (!o.ScreenshotPath.empty() && o.Frames < 0 && o.Seconds < 0) o.Frames = 60;
    if (!o.DataDirectoryGiven) o.DataDirectory = DefaultDataDirectory();
    return o;
}

std::string AppOptions::DefaultDataDirectory() {
#ifdef GAME_SOURCE_DATA_DIR
    // With the error code, a folder that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_directory(GAME_SOURCE_DATA_DIR, ec)) return GAME_SOURCE_DATA_DIR;
#endif
    return "data";
}
