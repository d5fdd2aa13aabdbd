/*
 * Covers the two steps of reading a printer file: cfp_check_header judges the first two bytes, and
 * cfp_records cuts what follows into records and reports how many bytes it left unread.
 */
#include "printer/printer_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(PrinterFile, HeaderSaysWhetherTheFileCanBeRead) {
    const struct {
        std::string bytes;
        cfp_header header;
    } cases[] = {
        {"", cfp_header::too_short},       {"v", cfp_header::too_short},
        {"w\x03", cfp_header::not_marked}, {"v\x02", cfp_header::older},
        {"v\xFF", cfp_header::older},  // the version is a signed byte
        {"v\x04", cfp_header::newer},      {"v\x03", cfp_header::usable},
    };
    // The mark is judged before the version, so a wrong letter with version 3 counts as not
    // marked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(cfp_check_header(c.bytes), c.header);
    }
}

TEST(PrinterFile, OnlyWholeRecordsAndNoMoreThanFortyAreRead) {
    for (const size_t records : {size_t{0}, size_t{1}, size_t{40}, size_t{41}}) {
        for (const size_t extra : {size_t{0}, size_t{100}}) {
            SCOPED_TRACE(testing::Message() << records << " records and " << extra << " bytes");
            std::string bytes = "v\x03";
            for (size_t i = 0; i < records; ++i) {
                printer_def def{};
                // Numbers the records, so the check below can tell that they come back in file
                // order.
                def.pics_per_row = static_cast<int16_t>(i);
                bytes.append(reinterpret_cast<const char*>(&def), sizeof def);
            }
            // A hundred bytes are less than one record, so they must never become an extra one.
            bytes.append(extra, 'x');
            size_t ignored = 0;
            const std::vector<printer_def> read = cfp_records(bytes, &ignored);
            const size_t kept = std::min<size_t>(records, 40);
            // Stops here on a wrong size, because the loop below indexes up to kept.
            ASSERT_EQ(read.size(), kept);
            // A packed record: its fields are read by value, never bound by reference.
            for (size_t i = 0; i < kept; ++i)
                EXPECT_EQ(int{read[i].pics_per_row}, static_cast<int>(i));
            // With 41 records and 100 extra bytes, one record of 554 is dropped and 654 bytes are
            // reported.
            EXPECT_EQ(ignored, (records - kept) * sizeof(printer_def) + extra);
        }
    }
}

}  // namespace
