/*
 * Turns the command line into one call of a command's run function and returns its status. Each
 * sub-command is registered with its own options struct, the parse fills the structs, and the
 * first command found parsed runs. Bad arguments end in the catch block, before a command starts.
 */
#include "program.h"

#include <CLI/CLI.hpp>

#include <string_view>

#include "bake_nav_command.h"
#include "check_command.h"
#include "play_command.h"
#include "run_command.h"
#include "script.h"
#include "store_command.h"

namespace outrider {

int runProgram(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               int outputDescriptor) {
    CLI::App cli("Outrider: a third-person mission game", "outrider");
    cli.require_subcommand(1);
    cli.set_version_flag("--version", "outrider 0.1.0");
    // The parser keeps references to these structs and writes into them during parse, so they must
    // outlive it.
    PlayOptions playOptions;
    RunOptions runOptions;
    StoreCommandOptions storeOptions;
    CheckOptions checkOptions;
    BakeNavOptions bakeNavOptions;
    CLI::App* play = addPlayCommand(cli, playOptions);
    CLI::App* run = addRunCommand(cli, runOptions);
    CLI::App* store = addStoreCommand(cli, storeOptions);
    CLI::App* check = addCheckCommand(cli, checkOptions);
    CLI::App* bakeNav = addBakeNavCommand(cli, bakeNavOptions);
    // Not a command-line option, so it is set by hand, for both commands that play the game.
    playOptions.run.outputDescriptor = outputDescriptor;
    runOptions.outputDescriptor = outputDescriptor;
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 says only that a command is needed; name the word that is not one.
        if (argc > 1 && argv[1][0] != '-') {
            bool known = false;
            // An empty filter yields every registered sub-command; without an argument the call
            // would give only the parsed ones.
            for (const CLI::App* sub : cli.get_subcommands({})) known |= sub->check_name(argv[1]);
            if (!known) {
                err << "outrider: unknown command '" << escapeControlBytes(argv[1])
                    << "' (the commands are play, run, store, check and bake-nav; try --help)\n";
                return e.get_exit_code();
            }
        }
        // --help and --version arrive as ParseError too, and exit() prints their text to out.
        return cli.exit(e, out, err);
    }
    if (play->parsed()) return runPlay(playOptions, out, err);
    if (run->parsed()) return runHeadless(runOptions, out, err);
    if (store->parsed()) return runStoreCommand(storeOptions, out, err);
    if (check->parsed()) return runCheck(checkOptions, out, err);
    if (bakeNav->parsed()) return runBakeNav(bakeNavOptions, out, err);
    return 0;
}

}  // namespace outrider
