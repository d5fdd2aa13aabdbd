// The floor of the PDF benchmark: a program that does nothing but write
// ready-made 1-bit page images (PBM files, one a page, at 120 by 72 dots an
// inch) into a PDF with libharu, Flate-compressed, on letter-sized pages.
// Usage: bench_pdf_floor OUTPUT.pdf PAGE.pbm...
#include <hpdf.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Pbm {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rows;  // 1 = white, as DeviceGray reads it
};

bool read_pbm(const char* path, Pbm* p) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic >> p->width >> p->height;
    in.get();
    if (!in || magic != "P4" || p->width == 0 || p->height == 0) return false;
    p->rows.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (p->rows.size() != (p->width + 7) / 8 * p->height) return false;
    for (unsigned char& b : p->rows) b = static_cast<unsigned char>(~b);
    return true;
}

void on_error(HPDF_STATUS error, HPDF_STATUS detail, void*) {
    std::fprintf(stderr, "bench_pdf_floor: libharu error %04X (%u)\n", static_cast<unsigned>(error),
                 static_cast<unsigned>(detail));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_pdf_floor OUTPUT.pdf PAGE.pbm...\n");
        return 2;
    }
    HPDF_Doc pdf = HPDF_New(on_error, nullptr);
    if (!pdf) return 1;
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    for (int i = 2; i < argc; ++i) {
        Pbm image;
        if (!read_pbm(argv[i], &image)) {
            std::fprintf(stderr, "bench_pdf_floor: %s is not a PBM file\n", argv[i]);
            HPDF_Free(pdf);
            return 1;
        }
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetWidth(page, 612);
        HPDF_Page_SetHeight(page, 792);
        HPDF_Image img = HPDF_LoadRawImageFromMem(pdf, image.rows.data(), image.width, image.height,
                                                  HPDF_CS_DEVICE_GRAY, 1);
        const double w = image.width * 72.0 / 120.0, h = image.height;
        HPDF_Page_DrawImage(page, img, 0, static_cast<HPDF_REAL>(792 - h),
                            static_cast<HPDF_REAL>(w), static_cast<HPDF_REAL>(h));
    }
    const bool saved = HPDF_SaveToFile(pdf, argv[1]) == HPDF_OK;
    HPDF_Free(pdf);
    return saved ? 0 : 1;
}
