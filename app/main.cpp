// The game executable: parses the flags, starts the engine services and runs the frame
// loop in a window or headless.
#include <cstdio>

#include "app/AppOptions.h"
#include "app/GameHost.h"

int main(int argc, char** argv) {
    AppOptions options = AppOptions::Parse(argc, argv);
    if (options.ShowHelp) {
        std::fputs(AppOptions::Usage(), stdout);
        return 0;
    }
    if (!options.Errors.empty()) {
        for (const auto& e : options.Errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::fputs(AppOptions::Usage(), stderr);
        return 2;
    }
    GameHost host(options);
    return host.Run();
}
