/*
 * Builds the header, whose length must stay equal to NEW_PS_HEADER_BYTES.
 */
#include "print/new_printshop.h"

std::vector<uint8_t> encode_new_ps_header() {
    return {'V', 'E', 'X', 'A', 'L', 'O', ' ', 'N', 'P', 'S'};
}
