// Arbitrary terminal input through the key decoder: every key that comes out
// is a 16-bit BIOS code, no more keys come out than went in, and the decoder
// keeps nothing that grows: after the escape delay it is back where it
// started, so the same input again gives the same keys.
//
// Input, byte by byte: FFh and a byte k is the curses key KEY_MIN + k; FEh
// is the escape delay passing; FDh and two bytes is a character above FFh;
// any other byte is that character.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kit/keydecode.h"
#include "kit/terminal_curses.h"

namespace {

std::vector<int> decode(KeyDecoder& decoder, const uint8_t* data, size_t size, size_t* fed) {
    std::vector<int> keys;
    *fed = 0;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        if (b == 0xFE) {
            decoder.timeout();
        } else if (b == 0xFF && i + 1 < size) {
            decoder.feed({TermInput::KEY, KEY_MIN + data[++i]});
        } else if (b == 0xFD && i + 2 < size) {
            decoder.feed({TermInput::CHAR, 0x100 + (data[i + 1] << 8 | data[i + 2])});
            i += 2;
        } else {
            decoder.feed({TermInput::CHAR, b});
        }
        ++*fed;
        for (int key = 0; decoder.next(&key);) {
            if (key <= 0 || key > 0xFFFF) std::abort();
            keys.push_back(key);
        }
    }
    decoder.timeout();
    if (decoder.waiting()) std::abort();
    for (int key = 0; decoder.next(&key);) {
        if (key <= 0 || key > 0xFFFF) std::abort();
        keys.push_back(key);
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeyDecoder decoder;
    size_t fed = 0;
    const std::vector<int> first = decode(decoder, data, size, &fed);
    // An Esc held back by a sequence that turned out unknown comes out with
    // the key after it at most, so one input gives at most two keys.
    if (first.size() > 2 * fed + 1) std::abort();
    if (decode(decoder, data, size, &fed) != first) std::abort();
    return 0;
}
