// A printer file that holds catalogues for several printers one after the
// other, as LPT1.PRN does after a change of printer: every job is read in
// its own language and prints the pages it prints alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/renderer.h"
#include "tests/render/recording_sink.h"
#include "tests/support/shipped_printers.h"
#include "tests/tools/tool_run.h"

namespace vexalo::render {
namespace {

// Runs vexalo-catalog once per printer, joins the outputs into one stream, and renders each output
// by itself with its language given to get reference pages. The joined stream is then rendered
// whole and in pieces, and its pages are compared with the references by position, so bytes, pages
// and languages have to be gathered in the same job order.
const std::string kBuild = VEXALO_BUILD_DIR;

// The output goes through one fixed file name in the build folder, so calls must not overlap. A
// failed run is only recorded, since ASSERT_EQ cannot leave a function that returns a value.
std::vector<std::uint8_t> catalogue(const std::string& printer) {
    const std::string stream = kBuild + "/several-jobs.prn";
    const ToolResult r = run_tool(
        "vexalo-catalog", {"-f", "printshop", "-p", printer, "--cfp", SHIPPED_CFP, "SHAPES"},
        kBuild + "/demo", stream);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::uint8_t> bytes = read_file_bytes(stream);
    std::remove(stream.c_str());
    return bytes;
}

struct Printed {
    RecordingSink sink;
    RenderReport report;
};

// The chunk must be above zero or the loop never advances. The last piece is cut to what remains:
// 2000 bytes in chunks of 777 go in as 777, 777 and 446.
Printed render(const std::vector<std::uint8_t>& bytes, const RenderOptions& options,
               std::size_t chunk) {
    Printed out;
    StreamRenderer renderer(out.sink, options);
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        renderer.feed(bytes.data() + at, std::min(chunk, bytes.size() - at));
    out.report = renderer.finish();
    return out;
}

TEST(SeveralJobs, EachJobIsReadInItsOwnLanguage) {
    // Neighbouring jobs differ in language, and the first printer returns at the end, so the
    // expected list has five entries with epson_9pin twice.
    const struct {
        const char* printer;
        Language language;
    } jobs[] = {
        {"Epson FX 80/100+", Language::epson_9pin},
        {"HP LaserJet/DeskJet (PCL)", Language::hp_pcl},
        {"Epson LQ-500/850/1050 (24-pin)", Language::epson_24pin},
        {"IBM Proprinter II/XL", Language::ibm_proprinter},
        {"Epson FX 80/100+", Language::epson_9pin},
    };
    std::vector<std::uint8_t> file;
    std::vector<RecordedPage> alone;
    std::vector<Language> languages;
    for (const auto& job : jobs) {
        const std::vector<std::uint8_t> bytes = catalogue(job.printer);
        file.insert(file.end(), bytes.begin(), bytes.end());
        RenderOptions options;
        options.language = job.language;
        const Printed p = render(bytes, options, bytes.size());
        ASSERT_EQ(p.report.error, "") << job.printer;
        alone.insert(alone.end(), p.sink.pages.begin(), p.sink.pages.end());
        languages.push_back(job.language);
    }
    // Whatever is given for what the stream cannot tell, and however the
    // file comes in.
    RenderOptions wrong;
    // This matches only the second job; the other four contradict it.
    wrong.language = Language::hp_pcl;
    for (const RenderOptions& options : {RenderOptions{}, wrong})
        for (std::size_t chunk : {file.size(), std::size_t{777}}) {
            SCOPED_TRACE("in chunks of " + std::to_string(chunk));
            const Printed all = render(file, options, chunk);
            EXPECT_EQ(all.report.error, "");
            EXPECT_EQ(all.report.skipped_total(), 0);
            EXPECT_EQ(all.report.languages, languages);
            // Stops here on a differing page count, which keeps the indexing below within both
            // lists.
            ASSERT_EQ(all.sink.pages.size(), alone.size());
            for (std::size_t p = 0; p < alone.size(); ++p) {
                EXPECT_EQ(all.sink.pages[p].dot_centres(), alone[p].dot_centres()) << "page " << p;
                EXPECT_EQ(all_text({all.sink.pages[p]}), all_text({alone[p]})) << "page " << p;
            }
        }
}

}  // namespace
}  // namespace vexalo::render
