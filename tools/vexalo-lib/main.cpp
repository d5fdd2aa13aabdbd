// vexalo-lib: looks into, checks, exports and builds clip-art libraries,
// reading them with the catalogue's own readers.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/std_descriptors.h"
#include "platform/tool_output.h"
#include "tools/vexalo-lib/commands.h"
#include "tools/vexalo-lib/options.h"
#include "vexalo_version.h"

namespace {

// The status of a command that wrote on standard output: 5 when that output
// was lost (said here), a check's 1 included, since its lines are its result.
int after_output(bool output_closed, int status) {
    if (status != EXIT_DONE && status != EXIT_PROBLEMS && status != EXIT_OUTPUT_FAILED)
        return status;
    const int checked = exit_after_output("vexalo-lib", output_closed, 0, EXIT_OUTPUT_FAILED);
    return checked != 0 ? checked : status;
}

}  // namespace

int main(int argc, char** argv) {
    const bool output_closed = ensure_standard_descriptors().output_closed();
    ignore_file_size_signal();
    LibOptions options;
    std::string error;
    if (!parse_lib_options(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
        say(error);
        std::fprintf(stderr, "Try 'vexalo-lib --help' for more information.\n");
        return EXIT_USAGE;
    }
    if (options.help) {
        std::fputs(lib_usage_text().c_str(), stdout);
        return after_output(output_closed, EXIT_DONE);
    }
    if (options.version) {
        print_version("vexalo-lib");
        return after_output(output_closed, EXIT_DONE);
    }
    switch (options.command) {
        case LibCommand::list:
            return after_output(output_closed, run_list(options));
        case LibCommand::check:
            return after_output(output_closed, run_check(options));
        case LibCommand::show:
            return after_output(output_closed, run_show(options));
        case LibCommand::export_pictures:
            return run_export(options);
        case LibCommand::build:
            return run_build(options);
        case LibCommand::scan:
            return run_scan(options);
        case LibCommand::find:
            return run_find(options);
        case LibCommand::gallery:
            return run_gallery(options);
        case LibCommand::none:
            break;
    }
    return EXIT_USAGE;
}
