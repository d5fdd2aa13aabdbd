// The New Print Shop family (.PNM names, .POG "Original" or .PNG "New"
// style pictures): Print Shop pictures behind a 10-byte header that is
// skipped unread.
#pragma once

#include <cstdint>
#include <vector>

constexpr int NEW_PS_HEADER_BYTES = 10;

// The header the writer puts in front of the pictures.
std::vector<uint8_t> encode_new_ps_header();
