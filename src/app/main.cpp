// The `outrider` program.
#include <CLI/CLI.hpp>

#include "mission/mission_types.h"
#include "run_command.h"

int main(int argc, char** argv) {
    // Every component type known by name before anything reads a scene or a message.
    outrider::registerMissionTypes();
    CLI::App cli("Outrider: a third-person mission game", "outrider");
    cli.require_subcommand(1);
    cli.set_version_flag("--version", "outrider 0.1.0");
    int exitCode = 0;
    outrider::RunOptions runOptions;
    outrider::addRunCommand(cli, runOptions, exitCode);
    CLI11_PARSE(cli, argc, argv);
    return exitCode;
}
