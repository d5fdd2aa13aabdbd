/*
 * Turns the bytes of a Netpbm image into dots. read_netpbm takes the kind from the second byte and
 * the size from the header, then passes one NetpbmReader on to the raster routine for that kind.
 * The reader's position is the shared state, so header fields and samples must be taken in file
 * order. Plain rasters are parsed number by number, while raw ones are claimed as one checked
 * block and indexed directly.
 */
#include "image/netpbm_read.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

class NetpbmReader {
  public:
    explicit NetpbmReader(std::string_view bytes) : bytes_(bytes) {}

    // The next decimal number of the header or a plain raster, past blanks
    // and comments; -1 when there is none.
    long number(long limit) {
        skip_blanks();
        if (at_ >= bytes_.size() || !std::isdigit(static_cast<unsigned char>(bytes_[at_])))
            return -1;
        long value = 0;
        while (at_ < bytes_.size() && std::isdigit(static_cast<unsigned char>(bytes_[at_]))) {
            value = value * 10 + (bytes_[at_++] - '0');
            // Checked after each digit, so an endless run of digits stops early: with limit 255,
            // "256" goes 2, 25, 256 and gives -1.
            if (value > limit) return -1;
        }
        return value;
    }
    // A single '0' or '1' of a plain PBM, which may stand without blanks.
    int bit() {
        skip_blanks();
        if (at_ >= bytes_.size() || (bytes_[at_] != '0' && bytes_[at_] != '1')) return -1;
        return bytes_[at_++] - '0';
    }
    // The one blank that ends the header of a raw raster.
    bool end_header() {
        // Takes exactly one byte, since the raster's first bytes may themselves look like blanks
        // or '#'.
        if (at_ >= bytes_.size() || !std::isspace(static_cast<unsigned char>(bytes_[at_])))
            return false;
        ++at_;
        return true;
    }
    bool raw(size_t n, const uint8_t** out) {
        // Comparing with what is left avoids the wrap that at_ + n could have. The pointer handed
        // out refers to the caller's bytes, not a copy.
        if (bytes_.size() - at_ < n) return false;
        *out = reinterpret_cast<const uint8_t*>(bytes_.data() + at_);
        at_ += n;
        return true;
    }

  private:
    void skip_blanks() {
        while (at_ < bytes_.size()) {
            // The loop stops on the line end, which the next round skips as a blank.
            if (bytes_[at_] == '#') {
                while (at_ < bytes_.size() && bytes_[at_] != '\n' && bytes_[at_] != '\r') ++at_;
            } else if (std::isspace(static_cast<unsigned char>(bytes_[at_]))) {
                ++at_;
            } else {
                return;
            }
        }
    }

    std::string_view bytes_;
    size_t at_ = 2;  // past the magic number
};

bool is_dark(long value, long maxval) {
    // Doubling avoids a rounded half: with maxval 255, 127 is dark (254 < 255) and 128 is not.
    return 2 * value < maxval;
}

// One sample of a raw raster, one byte or two (most significant first).
long raw_sample(const uint8_t*& p, long maxval) {
    const long v = maxval > 255 ? (p[0] << 8 | p[1]) : p[0];
    // Moves the caller's pointer without a bounds check; the whole raster's length was checked
    // beforehand by raw().
    p += maxval > 255 ? 2 : 1;
    return v;
}

long luminance(long r, long g, long b) {
    // The weights add up to 1000, so equal channels keep their value; pure green of 255 gives 149.
    return (299 * r + 587 * g + 114 * b) / 1000;
}

bool read_pbm(NetpbmReader& in, bool plain, int w, int h, Bitmap* dots) {
    if (plain) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int b = in.bit();
                if (b < 0) return false;
                dots->set(x, y, b == 1);
            }
        return true;
    }
    // Rows are padded to whole bytes: 10 pixels take 2, and pixel 9 is bit 0x40 of the second.
    const size_t row = (static_cast<size_t>(w) + 7) / 8;
    const uint8_t* p = nullptr;
    if (!in.end_header() || !in.raw(row * h, &p)) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dots->set(x, y, p[y * row + x / 8] & (0x80 >> (x % 8)));
    return true;
}

bool read_grey_or_colour(NetpbmReader& in, bool plain, int channels, int w, int h, Bitmap* dots) {
    const long maxval = in.number(65535);
    if (maxval < 1) return false;
    const uint8_t* p = nullptr;
    const size_t sample = maxval > 255 ? 2 : 1;
    // sample is a size_t and comes first, so the product is not computed in int.
    if (!plain && (!in.end_header() || !in.raw(sample * channels * w * h, &p))) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            long c[3] = {0, 0, 0};
            for (int k = 0; k < channels; ++k) {
                c[k] = plain ? in.number(maxval) : raw_sample(p, maxval);
                // Only a plain sample can be negative, when it is missing or exceeds maxval.
                if (c[k] < 0) return false;
            }
            const long v = channels == 3 ? luminance(c[0], c[1], c[2]) : c[0];
            dots->set(x, y, is_dark(v, maxval));
        }
    return true;
}

}  // namespace

bool looks_like_netpbm(std::string_view bytes) {
    return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6';
}

bool read_netpbm(std::string_view bytes, int max_side, int keep_width, int keep_height,
                 Bitmap* dots, int* width, int* height, std::string* error) {
    NetpbmReader in(bytes);
    // Needs at least two bytes, which looks_like_netpbm establishes; the reader also starts at
    // offset 2.
    const char kind = bytes[1];
    // The limit lies far above max_side, so an oversized image is usually reported with its
    // dimensions rather than as a damaged header.
    const long w = in.number(1L << 30), h = in.number(1L << 30);
    if (w < 1 || h < 1) {
        *error = "a damaged Netpbm header (no width and height)";
        return false;
    }
    if (w > max_side || h > max_side) {
        *error = "too large: " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    // Pixels outside the kept ones are read past: a bitmap sets none there.
    *dots = Bitmap(std::min(*width, keep_width), std::min(*height, keep_height));
    const bool plain = kind <= '3';
    const bool ok = kind == '1' || kind == '4'
                        ? read_pbm(in, plain, *width, *height, dots)
                        : read_grey_or_colour(in, plain, kind == '3' || kind == '6' ? 3 : 1, *width,
                                              *height, dots);
    // By now the size and bitmap are already written, so after a failure *dots may be partly
    // filled.
    if (!ok) *error = "a Netpbm image cut short or damaged";
    return ok;
}
