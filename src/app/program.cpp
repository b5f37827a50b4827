/*
 * Declares the four sub-commands, parses the arguments and hands over to the command that was
 * named. Each command has its own options record, which CLI11 fills during the parse.
 */
#include "program.h"

#include <CLI/CLI.hpp>

#include "check_command.h"
#include "play_command.h"
#include "run_command.h"
#include "store_command.h"

namespace outrider {

int runProgram(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App cli("Outrider: a third-person mission game", "outrider");
    cli.require_subcommand(1);
    cli.set_version_flag("--version", "outrider 0.1.0");
    // The options are bound by reference, so these records must be declared before the parse and
    // stay alive until the chosen command returns.
    PlayOptions playOptions;
    RunOptions runOptions;
    StoreCommandOptions storeOptions;
    CheckOptions checkOptions;
    CLI::App* play = addPlayCommand(cli, playOptions);
    CLI::App* run = addRunCommand(cli, runOptions);
    CLI::App* store = addStoreCommand(cli, storeOptions);
    CLI::App* check = addCheckCommand(cli, checkOptions);
    try {
        // Help and version requests also arrive as a ParseError.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e, out, err);
    }
    if (play->parsed()) return runPlay(playOptions, out, err);
    if (run->parsed()) return runHeadless(runOptions, out, err);
    if (store->parsed()) return runStoreCommand(storeOptions, out, err);
    if (check->parsed()) return runCheck(checkOptions, out, err);
    return 0;
}

}  // namespace outrider
