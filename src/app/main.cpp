/*
 * Parses the command line and starts the game; a bad command line prints its error and the usage
 * to stderr and exits with 2, while help goes to stdout with 0.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string program = argc > 0 ? argv[0] : "inkflow";
    app::ParseResult parsed = app::parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "inkflow: " << parsed.error << "\n" << app::usage(program);
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::usage(program);
        return 0;
    }
    return app::runGame(parsed.options);
}
