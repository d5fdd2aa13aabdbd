/*
 * Puts raw bytes into files and reads them back for the printing tests, and starts each fixture
 * from the default vexalo_cfg.
 */
#include "tests/support/print_env.h"

#include <cstdio>
#include <fstream>

#include "config/config_rec.h"
#include "tests/support/stream_decoder.h"

void TempDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(file(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// lpt1_ is built after target_ and from its text, so the two must stay declared in that order;
// clear() drops what an earlier capture left.
PrinterCapture::PrinterCapture(const TempDir& dir) : target_(dir.file("LPT1.OUT")) {
    init_config(&vexalo_cfg);
    clear();
}

DefaultConfig::DefaultConfig() {
    init_config(&vexalo_cfg);
}

std::vector<uint8_t> PrinterCapture::bytes() const {
    return read_file_bytes(target_);
}

void PrinterCapture::clear() const {
    std::remove(target_.c_str());
}

std::vector<uint8_t> bytes_of(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}
