#pragma once
// AppOptions: the command-line flags of the game executable.
#include <cstdint>
#include <string>
#include <vector>

struct AppOptions {
    bool Headless = false;
    int64_t Frames = -1;          // stop after this many frames (-1: run until quit)
    double Seconds = -1.0;        // stop after this much game-loop time (-1: no limit)
    std::string DataDirectory;    // configuration and maps; empty until Parse picks the default
    bool DataDirectoryGiven = false;
    std::string StorePath;        // settings store file; empty: the user's data directory
    std::string LogPath;          // log file; empty: none
    std::string ScreenshotPath;   // write a PNG at the end of the run (--frames or --seconds)
    std::string InputScript;      // scripted pointer input (headless)
    std::string RemoteValuesPath; // local stand-in for remote configuration
    std::string WorldTimeHost;    // the world-time service (default in the session clock)
    std::string WorldTimeTimeout; // seconds
    std::string Showcase;         // the showcase scene to open instead of the game (empty: the game)
    bool Editor = false;
    int Width = 540;
    int Height = 960;
    bool ShowHelp = false;
    std::vector<std::string> Errors;

    static AppOptions Parse(int argc, char** argv);
    // The data folder when --data is not given: the source tree's data/ the program was built
    // from, when it is there, else data/ in the working folder.
    static std::string DefaultDataDirectory();
    // The flags, then the showcase names with their summaries.
    static const char* Usage();
};
