// vexalo-catalog's run: the catalogue core into the target, progress on a
// terminal, and Ctrl-C or SIGTERM ending it as the pause dialog's Stop does,
// so a printer is never left inside a graphics line.
#pragma once

#include <string>

#include "library/survey.h"
#include "platform/byte_sink.h"
#include "print/catalog.h"

// From now on Ctrl-C and SIGTERM ask the run to stop (a request made before
// the run starts stops it at its first polling point).
void catch_stop_signals();

enum class RunOutcome { printed, output_failed, interrupted };

// From now on the failures of the output go to say, a line each for
// standard error. Called at start-up.
void report_port_failures(void (*say)(const std::string&));

// The shapes printed are tallied into shapes, for the check that follows.
RunOutcome print_catalog_to(const CatalogPrinter& printer, const std::string& target,
                            const library_family& family, const std::string& header_path,
                            LibraryFiles& files, printed_shapes* shapes);
// The same into a sink of the caller's (the page renderer's).
RunOutcome print_catalog_into(const CatalogPrinter& printer, ByteSink& sink,
                              const library_family& family, const std::string& header_path,
                              LibraryFiles& files, printed_shapes* shapes);
// Whether Ctrl-C or SIGTERM has asked the run to stop.
bool stop_was_requested();
