// The pelmora program: parses the command line and runs the game.

#include <iostream>
#include <string>
#include <vector>

#include "app/ProgramOptions.h"
#include "app/Runner.h"
#include "platform/Files.h"

// Turns the command line into options, answers help and version requests itself, and otherwise
// returns the game run's result as the exit code.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    // Errors go to stderr, leaving stdout empty.
    if (!parsed.options) {
        std::cerr << "pelmora: " << parsed.error << "\n" << app::Usage();
        return 2;
    }
    const app::ProgramOptions& options = *parsed.options;
    // Help wins when both flags are set.
    if (options.help) {
        std::cout << app::Usage();
        return 0;
    }
    if (options.version) {
        std::cout << "pelmora " << engine::Application::version() << "\n";
        return 0;
    }
    return app::RunGame(options, std::cout, std::cerr);
}
