// The printer definitions the build ships, its VEXALO.CFP, read as the
// program reads them; a file that does not read fails the test. For the
// suites, which know the build's folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/cfp_source.h"
#include "tests/support/stream_decoder.h"

inline const std::string SHIPPED_CFP = std::string(VEXALO_BUILD_DIR) + "/share/vexalo/VEXALO.CFP";

inline std::vector<printer_def> shipped_printers() {
    const std::vector<uint8_t> file = read_file_bytes(SHIPPED_CFP);
    std::vector<printer_def> printers;
    std::string error, note;
    EXPECT_TRUE(
        cfp_read_image(std::string(file.begin(), file.end()), false, &printers, &error, &note))
        << error;
    return printers;
}

// The shipped definition of this name.
inline printer_def shipped_printer(const std::string& name) {
    const std::vector<printer_def> printers = shipped_printers();
    for (const printer_def& def : printers)
        if (def.name == name) return def;
    ADD_FAILURE() << name << " is not in " << SHIPPED_CFP;
    return printers.at(0);
}
