// The lanerush executable: parses the command line and runs the game.

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "app/script.h"
#include "platform/system/heap.h"

int main(int argc, char** argv) {
    lr::KeepLargeBlocksOutOfTheHeap();
    std::vector<std::string> args(argv + 1, argv + argc);
    lr::ParseResult parsed = lr::ParseCommandLine(args);
    // Both a refusal and --help leave the options empty. Help carries no error text, so only the
    // usage and script help go to stdout, with status 0; a refusal goes to stderr with status 2,
    // as GameApp returns for a refused script.
    if (!parsed.options) {
        if (!parsed.error.empty()) std::fprintf(stderr, "lanerush: %s\n", parsed.error.c_str());
        std::fputs(lr::UsageText().c_str(), parsed.helpRequested ? stdout : stderr);
        if (parsed.helpRequested) std::fputs(lr::ScriptActionsHelp().c_str(), stdout);
        return parsed.helpRequested ? 0 : 2;
    }
    lr::GameApp app(*parsed.options);
    return app.Run();
}
