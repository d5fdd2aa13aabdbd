// vexalo-render's files under hostile conditions: links planted where its
// files go, a signal while it renders, a disk that fills. What stands under
// a name of the job is always a whole file of its own; a link is replaced,
// never written through; nothing is left beside.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/render/real_readers.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using render_test::quoted;
using render_test::run;

const std::string kTool = VEXALO_BIN_DIR "/vexalo-render";
const std::string kCatalog = VEXALO_BIN_DIR "/vexalo-catalog";
const std::string kShapes = VEXALO_BUILD_DIR "/demo/SHAPES";

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool whole_pdf(const fs::path& path) {
    const std::string bytes = contents(path);
    return bytes.rfind("%PDF-", 0) == 0 && bytes.find("%%EOF") != std::string::npos;
}

// A PNG file that ends with its end chunk.
bool whole_png(const fs::path& path) {
    const std::string bytes = contents(path);
    return bytes.size() > 20 && bytes.rfind("\x89PNG", 0) == 0 &&
           bytes.compare(bytes.size() - 8, 4, "IEND") == 0;
}

class RenderOutput : public ::testing::Test {
  protected:
    ScratchFolder dir_{"vexalo-render-output"};
    fs::path out_ = dir_.path() / "out";

    void SetUp() override { fs::create_directory(out_); }
    render_test::Command in_out(const std::string& command) {
        return run("cd " + quoted(out_.string()) + " && " + command);
    }
    // The two-page catalogue of the demo's SHAPES for the Epson FX.
    std::string catalogue() {
        const std::string stream = dir_.file("shapes.prn");
        const auto printed = run("cd " + quoted(dir_.path().string()) + " && " + kCatalog +
                                 " --family printshop " + kShapes + " > shapes.prn");
        EXPECT_EQ(printed.status, 0) << printed.out;
        return stream;
    }
    // Every file of the output folder is whole and none is hidden.
    void expect_only_whole_files() {
        for (const fs::directory_entry& e : fs::directory_iterator(out_)) {
            const std::string name = e.path().filename().string();
            SCOPED_TRACE(name);
            EXPECT_NE(name[0], '.') << "a temporary file is left";
            if (e.path().extension() == ".pdf") {
                EXPECT_TRUE(whole_pdf(e.path()));
            }
            if (e.path().extension() == ".png") {
                EXPECT_TRUE(whole_png(e.path()));
            }
        }
    }
};

TEST_F(RenderOutput, LinksPlantedAtItsNamesAreReplacedNeverWrittenThrough) {
    const std::string stream = catalogue();
    const fs::path victim = dir_.path() / "victim.txt";
    std::ofstream(victim) << "victim";
    for (const char* name : {"x.pdf", "page-001.png", "page-002.png", "job-1.pdf"})
        fs::create_symlink(victim, out_ / name);
    for (const char* output : {"x.pdf", "page.png", "job-%n.pdf"}) {
        const auto rendered = in_out(kTool + " --model fx -o " + output + " " + stream);
        EXPECT_EQ(rendered.status, 0) << output << ": " << rendered.out;
    }
    EXPECT_EQ(contents(victim), "victim");
    for (const char* name : {"x.pdf", "page-001.png", "page-002.png", "job-2.pdf"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out_ / name)));
    }
    // A link at a numbered name takes its number, as any file there does.
    EXPECT_TRUE(fs::is_symlink(out_ / "job-1.pdf"));
    fs::remove(out_ / "job-1.pdf");
    expect_only_whole_files();
}

// A render ended by a signal keeps the PNG pages it completed, says which,
// and leaves no part of a page nor of the PDF, whose pages are one file.
TEST_F(RenderOutput, ASignalKeepsTheWholePagesAndSaysWhich) {
    std::string said;
    for (const char* output : {"yes.pdf", "yes.png"}) {
        SCOPED_TRACE(output);
        const auto stopped = in_out("yes | timeout --preserve-status -s TERM 0.3 " + kTool +
                                    " --model fx --dpi 20 -o " + output + " 2>&1; echo status $?");
        EXPECT_NE(stopped.out.find("stopped by SIGTERM"), std::string::npos) << stopped.out;
        EXPECT_NE(stopped.out.find("status 143"), std::string::npos) << stopped.out;
        said = stopped.out;
    }
    EXPECT_FALSE(fs::exists(out_ / "yes.pdf"));
    int pages = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(out_))
        pages += e.path().extension() == ".png";
    ASSERT_GT(pages, 0) << said;
    char last[32];
    std::snprintf(last, sizeof last, "yes-%03d.png", pages);
    EXPECT_NE(said.find(std::string("pages kept in yes-001.png to ") + last), std::string::npos)
        << said;
    expect_only_whole_files();
}

TEST_F(RenderOutput, AFullDiskLeavesNoDamagedFileUnderItsName) {
    const std::string stream = catalogue();
    // 20 blocks of 512 bytes: less than the PDF and the first PNG page.
    for (const char* output : {"full.pdf", "full.png"}) {
        SCOPED_TRACE(output);
        const auto failed = in_out("ulimit -f 20 && " + kTool + " --model fx --dpi 300 -o " +
                                   output + " " + stream);
        EXPECT_EQ(failed.status, 5) << failed.out;
        EXPECT_NE(failed.out.find("File too large"), std::string::npos) << failed.out;
    }
    EXPECT_FALSE(fs::exists(out_ / "full.pdf"));
    EXPECT_FALSE(fs::exists(out_ / "full-001.png"));
    expect_only_whole_files();
}

}  // namespace
