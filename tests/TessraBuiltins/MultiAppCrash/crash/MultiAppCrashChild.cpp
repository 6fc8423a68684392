// Runs one multi-app operation on a data directory and kills itself with SIGKILL when the
// operation reports a named step, as a crash or a forced quit would stop the program.
//
//   multiapp_crash_child <data directory> <operation> <UUID> <step>
//
// Operations: remove, remove-keep (keeping the data), restore, restore-data (the backup's
// data too; the UUID is the backup's), rollback, update (from the instance's source
// application). Steps are the names the service reports ("remove.savedRecord", …).
//
// Exits 0 when the operation ended before the step was reached, 1 when it failed, 2 for
// wrong arguments.

#include "TessraBuiltins/MultiApp/Service/MultiAppService.h"
#include "tests/TessraBuiltins/MultiAppCrash/CrashStandIns.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

using namespace tessra;

[[noreturn]] void die()
{
    ::kill(::getpid(), SIGKILL);
    std::_Exit(3); // not reached
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: multiapp_crash_child directory operation uuid step\n");
        return 2;
    }
    const std::string operation = argv[2];
    const auto id = Uuid::parse(argv[3]);
    const std::string stopAt = argv[4];
    if (!id)
        return 2;

    auto functions = test::crashStandIns();
    functions.reachedStep = [&](std::string_view step) {
        if (step == stopAt)
            die();
    };
    try {
        MultiAppService service(argv[1], functions, ToolPaths());
        if (operation == "remove" || operation == "remove-keep")
            service.removeInstance(*id, false, operation == "remove-keep");
        else if (operation == "restore" || operation == "restore-data")
            (void)service.restoreBackup(*id, operation == "restore-data", false);
        else if (operation == "rollback")
            (void)service.rollbackInstance(*id);
        else if (operation == "update")
            (void)service.applyUpdate(*id, false, "cli");
        else
            return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
