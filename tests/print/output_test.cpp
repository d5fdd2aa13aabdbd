// Output runs: the bytes the send_ functions would send, in order, whatever
// their size, and in the sink by the time the printing loop polls.
#include "print/output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "config/config_rec.h"
#include "print/pagehead.h"
#include "print/pictable.h"
#include "print/rowprint.h"
#include "tests/support/configured_job.h"
#include "tests/support/print_env.h"

namespace {

class Output : public ::testing::Test {
  protected:
    DefaultConfig config_;
};

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> repeated(size_t n, std::vector<uint8_t> unit) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < n; ++i) out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

TEST_F(Output, RunLargerThanItsBufferKeepsEveryByteInOrder) {
    printer_def& def = vexalo_cfg.printer;
    def.xlat_count = 1;
    def.xlat[0] = {0x1A, {4, 'x', 'y', 'z', 'w'}};
    prn_command slot;
    std::memset(slot.bytes, 'c', sizeof slot.bytes);
    const std::vector<uint8_t> data = repeated(1500, {0x1A, 0x55});  // 7500 bytes translated
    const std::string long_text(5000, 't');                          // more than a run holds
    ConfiguredJob made;
    {
        send_text(made, "<");
        OutputRun run(made);
        run.text("AB");
        run.blanks(75);
        slot.count = 30;  // cut to the slot's 24
        run.command(slot);
        slot.count = 200;  // taken as negative: nothing
        run.command(slot);
        run.data(data.data(), static_cast<int>(data.size()));
        run.text(long_text.c_str());
        run.send();
        send_blanks(made, 40);
        run.text("end");  // sent when the run goes away
    }
    const std::vector<uint8_t> expected =
        bytes_of("<AB" + std::string(75, ' ') + std::string(24, 'c')) +
        repeated(1500, {'x', 'y', 'z', 'w', 0x55}) +
        bytes_of(long_text + std::string(40, ' ') + "end");
    EXPECT_EQ(made.bytes(), expected);
}

// The fixed-size slices, blanks and centred captions take their own way into
// the run; near its end they still follow the bytes before them, translated
// or not.
TEST_F(Output, SlicesAndCaptionsAtTheEndOfAFullRunKeepTheirOrder) {
    std::vector<uint8_t> slice(120);
    for (size_t i = 0; i < slice.size(); ++i) slice[i] = static_cast<uint8_t>(i);
    const std::string filler(4090, 'f');  // a few bytes short of a full run
    for (int translated : {0, 1}) {
        SCOPED_TRACE(translated);
        printer_def& def = vexalo_cfg.printer;
        def.xlat_count = static_cast<int16_t>(translated);
        def.xlat[0] = {0x03, {2, 0x03, 0x03}};
        ConfiguredJob made;
        {
            OutputRun run(made);
            run.text(filler.c_str());
            run.data_slice<120>(slice.data());
            run.text(filler.c_str());
            run.blanks(40);
            run.centred("  NAME\t", 17);
        }
        std::vector<uint8_t> sent = slice;
        if (translated) sent.insert(sent.begin() + 3, 0x03);
        EXPECT_EQ(made.bytes(), bytes_of(filler) + sent + bytes_of(filler) +
                                    bytes_of(std::string(40, ' ') + "      NAME       "));
    }
}

// A name centred in one vector gives the bytes the general centring gives,
// whatever blanks, control bytes, ends and widths it meets; the runs are
// filled near their end, so the bytes past the caption are tried too.
TEST_F(Output, NamesCentredInOneVectorAsAnyText) {
    const char alphabet[] = {' ', '\t', '\r', '\v', 'A', 'z', '~', 0x01, 0x1F, 0x7F, '\xE9', 0};
    ConfiguredJob made;
    {
        for (int way = 0; way < 2; ++way) {
            std::mt19937 names(11);
            OutputRun run(made);
            for (int n = 0; n < 3000; ++n) {
                // The field, zero-terminated behind it for the general way.
                char field[OutputRun::NAME_FIELD + 1] = {};
                for (size_t i = 0; i < OutputRun::NAME_FIELD; ++i)
                    field[i] = alphabet[names() % sizeof alphabet];
                if (names() % 2) field[OutputRun::NAME_FIELD - 1] = 0;
                if (names() % 4 == 0) std::memset(field, ' ', names() % 10);
                const int widths[] = {0, 1, 5, 16, 17, 31, 32, 40};
                const int width = widths[names() % std::size(widths)];
                const auto& name = *reinterpret_cast<const char(*)[OutputRun::NAME_FIELD]>(field);
                if (way == 0)
                    run.centred(field, width);
                else
                    run.centred_name(name, width);
                run.text("|");
            }
        }
    }
    const std::vector<uint8_t> both = made.bytes();
    ASSERT_EQ(both.size() % 2, 0u);
    const std::vector<uint8_t> general(both.begin(), both.begin() + both.size() / 2);
    const std::vector<uint8_t> in_vector(both.begin() + both.size() / 2, both.end());
    EXPECT_EQ(in_vector, general);
    EXPECT_GT(general.size(), 3000u * 10);
}

// At each poll it notes what the sink has been given.
class SeeingPoll : public CatalogObserver {
  public:
    PollDecision poll() override {
        seen.push_back(sink->bytes);
        return PollDecision::go_on;
    }
    const VectorSink* sink = nullptr;
    std::vector<std::vector<uint8_t>> seen;
};

bool ends_with(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& end) {
    return bytes.size() >= end.size() &&
           std::equal(end.begin(), end.end(), bytes.end() - end.size());
}

TEST_F(Output, EachLineIsWithThePrinterWhenTheLoopPolls) {
    RowTable rows;
    for (int i = 0; i < 2; ++i) {
        std::memset(rows.table[i].cell_bits, 0x11 * (i + 1), CELL_BITS);
        std::snprintf(rows.table[i].pic_name, PIC_NAME_MAX + 1, "PIC %d", i);
    }
    const printer_def& def = vexalo_cfg.printer;
    const std::vector<uint8_t> gap(def.caption_gap.bytes,
                                   def.caption_gap.bytes + def.caption_gap.count);
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode == 1 ? "column" : "raster");
        vexalo_cfg.printer.graphics_mode = static_cast<int16_t>(mode);
        SeeingPoll poll;
        ConfiguredJob made(poll);
        poll.sink = &made.sink;
        printpixrow(made, 2, rows.cells);
        // In raster graphics the dot rows go eight at a time.
        const size_t graphics_lines = mode == 1 ? 8 : CELL_ROWS / 8;
        ASSERT_EQ(poll.seen.size(), graphics_lines + 2);
        for (size_t k = 0; k < poll.seen.size(); ++k) {
            SCOPED_TRACE(k);
            const std::vector<uint8_t>& seen = poll.seen[k];
            if (k > 0) {
                EXPECT_GT(seen.size(), poll.seen[k - 1].size());
            }
            if (k < graphics_lines) {
                // The line's last data byte (and, in columns, its line end) is there.
                const uint8_t last_data = 0x22;
                EXPECT_TRUE(mode == 1 ? ends_with(seen, {last_data, '\r', '\n'})
                                      : ends_with(seen, {last_data}));
            } else {
                const std::string name = "PIC " + std::to_string(k - graphics_lines);
                const std::string caption = centerstr(name.c_str(), CAPTION_WIDTH);
                EXPECT_TRUE(ends_with(seen, bytes_of(caption) + gap));
            }
        }
    }
}

}  // namespace
