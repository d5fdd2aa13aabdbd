/*
 * Checks the two header bytes and copies the records behind them out of a file image. The two
 * functions are independent: cfp_records does not look at the mark or version, so a caller has to
 * run cfp_check_header first.
 */
#include "printer/printer_file.h"

#include <algorithm>
#include <cstring>

cfp_header cfp_check_header(std::string_view bytes) {
    if (bytes.size() < CFP_HEADER_BYTES) return cfp_header::too_short;
    if (static_cast<unsigned char>(bytes[0]) != CFP_MARK) return cfp_header::not_marked;
    const int version = static_cast<signed char>(bytes[1]);
    if (version < CFP_VERSION) return cfp_header::older;
    if (version > CFP_VERSION) return cfp_header::newer;
    return cfp_header::usable;
}

std::vector<printer_def> cfp_records(std::string_view bytes, size_t* ignored) {
    // Without the test, an image shorter than the header would wrap the unsigned subtraction.
    const size_t body = bytes.size() > CFP_HEADER_BYTES ? bytes.size() - CFP_HEADER_BYTES : 0;
    const size_t count = std::min<size_t>(body / sizeof(printer_def), CFP_MAX_PRINTERS);
    std::vector<printer_def> records(count);
    for (size_t i = 0; i < count; ++i)
        std::memcpy(&records[i], bytes.data() + CFP_HEADER_BYTES + i * sizeof(printer_def),
                    sizeof(printer_def));
    // With 1200 bytes, the body is 1198, two records take 1108 and 90 are ignored.
    if (ignored) *ignored = body - count * sizeof(printer_def);
    return records;
}
