// Text from outside that a tool echoes in a message (a file name, an
// argument, a name read from a file) reaches standard error with its
// control bytes as \xHH, never as commands to the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/print_env.h"
#include "tests/tools/tool_run.h"

namespace {

// ESC [2J clears a terminal, \x01 is a control of its own, 0xFF is no UTF-8.
const std::string HOSTILE = "x\x1b[2J\x01\xff";

std::vector<uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

bool holds_raw_control(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
    }
    return false;
}

TEST(ControlBytes, EveryToolShowsThemAsEscapesInItsMessages) {
    TempDir dir;
    dir.write("names.txt", bytes(std::string("A\x01"
                                             "B\x1b[2J\n")));
    dir.write("a\x1b[31mb.pbm", bytes("P1\n2 2\n1 0\n0 1\n"));
    const struct {
        const char* tool;
        std::vector<std::string> args;
        const char* shown;  // what the message holds instead
    } cases[] = {
        {"vexalo-catalog", {"-f", "printshop", HOSTILE}, "X\\x1B[2J\\x01"},  // a DOS name
        {"vexalo-render", {HOSTILE, "-o", "out.pdf"}, "x\\x1B[2J\\x01"},
        {"vexalo-cfp", {"-d", HOSTILE}, "x\\x1B[2J\\x01"},
        {"vexalo-cfp", {HOSTILE, "-o", "VEXALO.CFP"}, "x\\x1B[2J\\x01"},
        {"vexalo-hlp", {"-d", HOSTILE}, "x\\x1B[2J\\x01"},
        {"vexalo-lib", {"show", HOSTILE, "1"}, "x\\x1B[2J\\x01"},
        {"vexalo-lib",
         {"build", "--family", "printshop", "--output", "L", "--names", "names.txt",
          "a\x1b[31mb.pbm"},
         "\"A\\x01B\\x1B[2J\""},
        {"vexalo-lib",
         {"build", "--family", "printshop", "--output", "L", "a\x1b[31mb.pbm"},
         "a\\x1B[31mb.pbm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.args[0]);
        const ToolResult r = run_tool(c.tool, c.args, dir.path());
        EXPECT_NE(r.exit_code, -1);
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
        EXPECT_FALSE(holds_raw_control(r.err)) << r.err;
    }
}

}  // namespace
