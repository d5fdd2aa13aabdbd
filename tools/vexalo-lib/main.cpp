// vexalo-lib: looks into, checks, exports and builds clip-art libraries,
// reading them with the catalogue's own readers.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/std_descriptors.h"
#include "tools/vexalo-lib/commands.h"
#include "tools/vexalo-lib/options.h"
#include "vexalo_version.h"

int main(int argc, char** argv) {
    ensure_standard_descriptors();
    LibOptions options;
    std::string error;
    if (!parse_lib_options(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
        say(error);
        std::fprintf(stderr, "Try 'vexalo-lib --help' for more information.\n");
        return EXIT_USAGE;
    }
    if (options.help) {
        std::fputs(lib_usage_text().c_str(), stdout);
        return std::fflush(stdout) == 0 ? EXIT_DONE : EXIT_OUTPUT_FAILED;
    }
    if (options.version) return print_version("vexalo-lib");
    switch (options.command) {
        case LibCommand::list:
            return run_list(options);
        case LibCommand::check:
            return run_check(options);
        case LibCommand::show:
            return run_show(options);
        case LibCommand::export_pictures:
            return run_export(options);
        case LibCommand::build:
            return run_build(options);
        case LibCommand::scan:
            return run_scan(options);
        case LibCommand::none:
            break;
    }
    return EXIT_USAGE;
}
