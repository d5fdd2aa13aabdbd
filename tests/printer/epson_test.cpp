/*
 * Compares the record that initepson fills in with an independently written byte image, once over
 * zeroed memory and once over a marker value. The first run proves every offset and value, the
 * second that bytes without meaning are left alone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "printer/printer_def.h"

namespace {

// The built-in definition as the printer manual's command bytes give it,
// spelled out slot by slot.
std::vector<uint8_t> expected_epson() {
    std::vector<uint8_t> rec(sizeof(printer_def), 0);
    const char name[] = "Epson FX 80/100+";
    std::memcpy(rec.data(), name, sizeof name);
    // Stores a 16-bit value low byte first.
    auto word = [&](int offset, int value) {
        rec[offset] = value & 0xFF;
        rec[offset + 1] = (value >> 8) & 0xFF;
    };
    word(31, 8);  // dots per byte
    word(33, 1);  // column graphics
    const uint8_t masks[] = {128, 64, 32, 16, 8, 4, 2, 1};
    std::memcpy(&rec[35], masks, 8);
    word(43, 7);
    word(45, 8);
    // A slot is a length byte and room for 24 command bytes, so slots lie 25 apart, from 47 up to
    // the word at 522. Bytes beyond the length stay 0 in the image.
    auto slot = [&](int offset, std::vector<uint8_t> bytes) {
        rec[offset] = static_cast<uint8_t>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), rec.begin() + offset + 1);
    };
    slot(47, {27, 65, 8});
    slot(72, {27, 50});
    slot(97, {12});
    slot(122, {27, 69});
    slot(147, {27, 70});
    slot(172, {15});
    slot(197, {18});
    slot(222, {27, 77});
    slot(247, {27, 80});
    slot(272, {27, 76, 1, 0, 0});
    slot(297, {});
    slot(322, {18, 27, 80, 27, 50});
    slot(347, {27, 76, 120, 0});
    slot(372, {27, 76, 240, 0});
    // 104 + 256 * 1 = 360, three pictures of 120 columns.
    slot(397, {27, 76, 104, 1});
    slot(422, {27, 76, 224, 1});
    slot(447, {27, 76, 88, 2});
    slot(472, {27, 76, 208, 2});
    slot(497, {27, 76, 72, 3});
    word(522, 0);
    return rec;
}

TEST(Epson, FreshRecordHoldsTheBuiltInDefinitionByteForByte) {
    printer_def def{};
    initepson(&def);
    const std::vector<uint8_t> expected = expected_epson();
    const auto* got = reinterpret_cast<const uint8_t*>(&def);
    for (size_t i = 0; i < sizeof def; ++i) EXPECT_EQ(got[i], expected[i]) << "offset " << i;
}

TEST(Epson, InsignificantBytesKeepWhatTheRecordHeld) {
    printer_def def;
    // No expected byte of these checks is 0xAA by itself, so finding it means that initepson did
    // not write there.
    std::memset(&def, 0xAA, sizeof def);
    initepson(&def);
    const auto* got = reinterpret_cast<const uint8_t*>(&def);
    EXPECT_EQ(got[16], 0);          // the name's terminator
    EXPECT_EQ(got[17], 0xAA);       // after it
    // The length is at 47 and the three bytes at 48 to 50, so 51 is the first unused one.
    EXPECT_EQ(got[47 + 4], 0xAA);   // after graphics_spacing's 3 bytes
    EXPECT_EQ(got[297 + 1], 0xAA);  // the empty graphics_line_end
    EXPECT_EQ(got[524], 0xAA);      // the unused translations
    // The last byte of the record: five translations of six bytes run from 524 to 553.
    EXPECT_EQ(got[553], 0xAA);
}

}  // namespace
