/*
 * Encodes a grey image with libpng, asking the caller for one row at a time and gathering the
 * compressed bytes in a buffer that goes to the descriptor in large writes. libpng reports errors
 * by a jump: on_error saves the message and leaps back into encode, which returns false.
 * write_png_image owns the encoder, the row and the buffer, so they outlive the jump and are
 * released on either path. It also writes the last part of the buffer, once encoding has
 * succeeded.
 */
#include "render/png_file.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace vexalo::render {

namespace {

// libpng's output goes to the descriptor in writes of this size, a picture
// in one.
constexpr std::size_t kOutputBytes = 64 * 1024;

struct PngOutput {
    int fd = -1;
    std::vector<unsigned char> bytes;
    int write_errno = 0;  // of the write that failed
    std::string message;

    // Goes on after a short write or an interrupted one. A write of nothing sets no errno, so it
    // is reported as EIO rather than tried for ever.
    bool flush() {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                write_errno = n < 0 ? errno : EIO;
                return false;
            }
            at += static_cast<std::size_t>(n);
        }
        bytes.clear();
        return true;
    }
};

// libpng does not allow an error handler to return. The message is copied into the output, which
// is still there after the jump.
[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    static_cast<PngOutput*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void put(png_structp png, png_bytep data, std::size_t n) {
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    out->bytes.insert(out->bytes.end(), data, data + n);
    // The bytes are added before the size is checked, so a write may be somewhat larger than
    // kOutputBytes. png_error does not return here; it ends in encode.
    if (out->bytes.size() >= kOutputBytes && !out->flush()) png_error(png, "cannot write");
}

// The output is handed on when it fills a write, and at the end.
void flush_nothing(png_structp) {}

void set_header(png_structp png, png_infop info, const PngFormat& f) {
    png_set_IHDR(png, info, static_cast<png_uint_32>(f.width), static_cast<png_uint_32>(f.height),
                 f.bit_depth, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (f.pixels_per_metre_x > 0 && f.pixels_per_metre_y > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(f.pixels_per_metre_x),
                     static_cast<png_uint_32>(f.pixels_per_metre_y), PNG_RESOLUTION_METER);
    if (f.deflate == PngFormat::Deflate::fast) {
        png_set_compression_level(png, 1);
        png_set_filter(png, 0, PNG_FILTER_NONE);
    } else {
        // Window bits of 13 mean 8 KB of history, which with the low memory level keeps the
        // compressor small.
        png_set_compression_mem_level(png, 2);
        png_set_compression_window_bits(png, 13);
    }
}

// The image's rows through libpng, whose errors jump back here.
bool encode(png_structp png, png_infop info, const PngFormat& f, const PngRows& rows,
            std::vector<unsigned char>& row) {
    // A jump skips the destructors of the frames it leaves, so the row buffer belongs to the
    // caller and is only passed in.
    if (setjmp(png_jmpbuf(png))) return false;
    set_header(png, info, f);
    png_write_info(png, info);
    for (int y = 0; y < f.height; ++y) {
        rows(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool write_png_image(int fd, const PngFormat& format, const PngRows& rows, std::string* error) {
    const bool fits =
        format.width >= 1 && format.height >= 1 && (format.bit_depth == 1 || format.bit_depth == 8);
    if (!fits) {
        *error = "an image needs at least one pixel, of 1 or 8 bits";
        errno = EINVAL;
        return false;
    }
    PngOutput out;
    out.fd = fd;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        *error = "no memory for the PNG encoder";
        errno = ENOMEM;
        return false;
    }
    png_set_write_fn(png, &out, put, flush_nothing);
    // Rounded up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2.
    std::vector<unsigned char> row(
        (static_cast<std::size_t>(format.width) * static_cast<std::size_t>(format.bit_depth) + 7) /
        8);
    const bool encoded = encode(png, info, format, rows, row);
    png_destroy_write_struct(&png, &info);
    if (encoded && out.flush()) return true;
    // A failed write also leaves a libpng message, so the system's reason is looked at first.
    // errno is set last, since the calls before it may change it.
    if (out.write_errno) {
        *error = std::strerror(out.write_errno);
        errno = out.write_errno;
    } else {
        *error = out.message.empty() ? "cannot encode the PNG" : out.message;
        errno = ENOMEM;
    }
    return false;
}

}  // namespace vexalo::render
