// vexalo-render run as a user runs it: its exit codes and messages on bad
// input, the job numbers of its output names, and what it writes when the
// stream breaks off.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/config_file.h"
#include "config/config_rec.h"
#include "tests/render/real_readers.h"
#include "tests/support/scratch_dir.h"

namespace {

using render_test::quoted;
using render_test::run;

const std::string kTool = VEXALO_BIN_DIR "/vexalo-render";

// A page of FX text and one graphics pass: CR LF, "HELLO", a 4-column ESC L.
const std::string kPage = std::string("HELLO\r\n\x1bL\x04\x00\xff\x81\x81\xff\r\n\x0c", 19);

class RenderTool : public ::testing::Test {
  protected:
    ScratchFolder dir_{"vexalo-render-tool"};

    std::string write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_.file(name), std::ios::binary) << bytes;
        return dir_.file(name);
    }
    render_test::Command render(const std::string& args) {
        return run("cd " + quoted(dir_.path().string()) + " && " + kTool + " " + args);
    }
    bool exists(const std::string& name) const {
        return std::filesystem::exists(dir_.path() / name);
    }
};

TEST_F(RenderTool, BadInputGivesAClearMessageAndItsExitCode) {
    write("empty.prn", "");
    write("page.prn", kPage);
    // The second page breaks off inside its graphics command.
    write("cut.prn", kPage + std::string("\x1bL\x10\x00\xff\xff", 6));
    write("huge-row.prn", "\x1b*b2147483647Wdata");
    std::filesystem::create_directory(dir_.file("folder.prn"));
    struct Case {
        std::string args;
        int status;
        std::string message;  // in what it says
        std::string absent;   // a file it must not make
    } cases[] = {
        {"-o out.pdf empty.prn", 1, "empty", "out.pdf"},
        {"-o out.pdf no-such.prn", 3, "no-such.prn: No such file", "out.pdf"},
        {"--model nonsense -o out.pdf page.prn", 2, "unknown model \"nonsense\"", "out.pdf"},
        {"--paper huge -o out.pdf page.prn", 2, "unknown paper", "out.pdf"},
        {"--paper 200x200 -o out.pdf page.prn", 2, "a sheet is 1 to 100 inches each way",
         "out.pdf"},
        {"--paper 8.5x0.5 -o out.pdf page.prn", 2, "a sheet is 1 to 100 inches each way",
         "out.pdf"},
        {"--left-margin 200 -o out.pdf page.prn", 2, "100 inches at most", "out.pdf"},
        {"-o out.pdf folder.prn", 3, "folder.prn: is a folder, not a printer stream", "out.pdf"},
        {"-o out.pdf < folder.prn", 3, "is a folder", "out.pdf"},
        {"--model pcl -o out.pdf huge-row.prn", 1,
         "ESC *b#W: 2147483647 data bytes announced, 4 given (a command carries 65535 at most)",
         ""},
        {"--dpi 0 -o out.png page.prn", 2, "--dpi", "out-001.png"},
        {"--frobnicate page.prn", 2, "unknown option --frobnicate", ""},
        {"-o", 2, "-o needs a value", ""},
        {"-o missing-folder/out.pdf page.prn", 5, "missing-folder/out.pdf", ""},
    };
    for (const Case& c : cases) {
        const bool redirected = c.args.find('<') != std::string::npos;
        const auto result = render(redirected ? c.args : c.args + " < /dev/null");
        EXPECT_EQ(result.status, c.status) << c.args << "\n" << result.out;
        EXPECT_NE(result.out.find(c.message), std::string::npos) << c.args << "\n" << result.out;
        if (!c.absent.empty()) {
            EXPECT_FALSE(exists(c.absent)) << c.args;
        }
    }

    // What was decoded before the break is written: the first page, and the
    // columns of the second that came.
    const auto cut = render("--model fx -o cut.pdf cut.prn");
    EXPECT_EQ(cut.status, 1) << cut.out;
    EXPECT_NE(cut.out.find("2 pages written to cut.pdf"), std::string::npos) << cut.out;
    EXPECT_EQ(render_test::pdfinfo_field(dir_.file("cut.pdf"), "Pages"), "2");
    EXPECT_NE(run("pdftotext " + quoted(dir_.file("cut.pdf")) + " -").out.find("HELLO"),
              std::string::npos);
}

TEST_F(RenderTool, AJobNumberInTheNameTakesTheNextFreeNumber) {
    write("page.prn", kPage);
    for (int i = 0; i < 2; ++i) ASSERT_EQ(render("--model fx -o job-%n.pdf page.prn").status, 0);
    EXPECT_TRUE(exists("job-1.pdf"));
    EXPECT_TRUE(exists("job-2.pdf"));
    write("job-7.pdf", "");
    ASSERT_EQ(render("--model fx -o job-%n.pdf < page.prn").status, 0);  // from standard input
    EXPECT_TRUE(exists("job-8.pdf"));
    EXPECT_FALSE(exists("job-3.pdf"));
    EXPECT_EQ(render_test::pdfinfo_field(dir_.file("job-8.pdf"), "Pages"), "1");

    // PNG pages carry the job number before their page number.
    write("two.prn", kPage + kPage);
    ASSERT_EQ(render("--model fx --dpi 50 -o shot-%n.png two.prn").status, 0);
    ASSERT_EQ(render("--model fx --dpi 50 -o shot-%n.png two.prn").status, 0);
    for (const char* name :
         {"shot-1-001.png", "shot-1-002.png", "shot-2-001.png", "shot-2-002.png"})
        EXPECT_TRUE(exists(name)) << name;
    EXPECT_FALSE(exists("shot-1-003.png"));
    EXPECT_EQ(render_test::read_png(dir_.file("shot-2-002.png")).width, 425);  // 8.5 in at 50 dpi
}

// The stream's language wins where it shows one, with a note when --model
// or the printer chosen in VEXALO.CFG says another; where it shows none,
// --model decides, else VEXALO.CFG, else Epson 9-pin. A printer of no
// shipped definition leaves it to the stream.
TEST_F(RenderTool, TheLanguageComesFromTheStreamElseTheModelElseTheConfiguration) {
    write("page.prn", kPage);
    write("fx.prn",
          "\x1b"
          "2\r\nHEADER\r\n\x1b"
          "A\x08" +
              kPage);
    const std::string pcl_named = "not HP PCL (LaserJet, DeskJet)";
    struct Case {
        const char* configured;  // nullptr: no VEXALO.CFG
        const char* args;
        const char* read_as;
        std::string note;  // "" for none
    } cases[] = {
        {nullptr, "page.prn", "9-pin (FX, LX, MX, Star NX) (which the stream does not show)", ""},
        {"Epson LQ-500/850/1050 (24-pin)", "page.prn", "24-pin (LQ, Panasonic KX-P1124), 1 page",
         ""},
        {"Epson LQ-500/850/1050 (24-pin)", "--model fx page.prn",
         "9-pin (FX, LX, MX, Star NX), 1 page", ""},
        {"Epson LQ-500/850/1050 (24-pin)", "--model 'IBM Proprinter II/XL' page.prn",
         "IBM Proprinter", ""},
        {"My Own Printer", "page.prn", "(which the stream does not show)", ""},
        {"HP LaserJet/DeskJet (PCL)", "fx.prn", "9-pin (FX, LX, MX, Star NX) (detected",
         pcl_named + " (the printer of VEXALO.CFG); it is read as the stream shows"},
        {nullptr, "--model pcl fx.prn", "9-pin (FX, LX, MX, Star NX) (detected",
         pcl_named + " (--model)"},
        {nullptr, "--model lq fx.prn", "24-pin (LQ, Panasonic KX-P1124), 1 page", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.configured ? c.configured : "no VEXALO.CFG") + " " + c.args);
        std::filesystem::remove(dir_.file("VEXALO.CFG"));
        if (c.configured) {
            InFolder inside(dir_.path());
            init_config(&vexalo_cfg);
            std::snprintf(vexalo_cfg.printer.name, sizeof vexalo_cfg.printer.name, "%s",
                          c.configured);
            ASSERT_EQ(put_config(&vexalo_cfg), 0);
        }
        const auto result = render(std::string("-v -o out.pdf ") + c.args);
        EXPECT_EQ(result.status, 0) << result.out;
        EXPECT_NE(result.out.find(c.read_as), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("the stream shows") != std::string::npos, !c.note.empty())
            << result.out;
        EXPECT_NE(result.out.find(c.note), std::string::npos) << result.out;
    }
}

TEST_F(RenderTool, VerboseListsTheSkippedCommands) {
    // ESC ~ is no FX command: skipped with its one parameter byte... twice.
    write("odd.prn", std::string("A\x1b~\x01"
                                 "B\x1b~\x02"
                                 "C\r\n",
                                 11));
    const auto result = render("-v --model fx -o odd.pdf odd.prn");
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find("1 page"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("ESC ~"), std::string::npos) << result.out;
}

// The tool run on a stream under an address-space limit: its exit status
// and its peak resident memory in KiB.
struct Measured {
    int status = -1;
    long peak_kib = 0;
};

Measured run_limited(const std::vector<std::string>& args, const std::string& input,
                     rlim_t address_space) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kTool.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{address_space, address_space};
        const int in = open(input.c_str(), O_RDONLY), null = open("/dev/null", O_WRONLY);
        if (setrlimit(RLIMIT_AS, &limit) != 0 || in < 0 || dup2(in, 0) < 0 || dup2(null, 1) < 0)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Measured m;
    int status = 0;
    rusage usage{};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m.peak_kib = usage.ru_maxrss;
    }
    return m;
}

// A line printed over itself a million times is one line on the page:
// memory stays flat in every language and for both outputs, under a limit
// that a renderer keeping every copy would hit long before the end.
TEST_F(RenderTool, OverprintedTextKeepsMemoryFlat) {
    std::string stream;
    for (int i = 0; i < 1000000; ++i) stream += "AAAAA\r";
    stream += "\f";
    const std::string input = write("overprint.prn", stream);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's shadow memory needs terabytes of address space and
    // inflates what is resident: there the output alone is checked.
    const rlim_t limit = RLIM_INFINITY;
    const long most_kib = 1L << 40;
#else
    const rlim_t limit = rlim_t{400} << 20;
    const long most_kib = 64 * 1024;
#endif
    for (const char* model : {"fx", "lq", "pcl"})
        for (const char* output : {"out.pdf", "out.png"}) {
            SCOPED_TRACE(std::string(model) + " to " + output);
            const Measured m =
                run_limited({"-m", model, "--dpi", "100", "-o", dir_.file(output)}, input, limit);
            EXPECT_EQ(m.status, 0);
            EXPECT_LT(m.peak_kib, most_kib);
        }
    EXPECT_EQ(run("pdftotext " + quoted(dir_.file("out.pdf")) + " -").out, "AAAAA\n\n\f");
}

}  // namespace
