// The demo libraries: what each one holds, in which family, and the image
// kind its pictures are drawn as when they are drawn as files. Both the tool
// that writes the libraries and the one that draws their pictures for
// vexalo-lib build read this one table, so the two always agree.
#pragma once

#include <span>
#include <string>

#include "library/library_writer.h"

enum class ImageKind { pbm_raw, pbm_plain, pgm, ppm, png };

struct DemoLibrary {
    const char* name;
    WrittenFamilies family;
    ImageKind image;
    int count, first_shape;
    bool sized;       // PrintMaster and NewsMaster shapes of several sizes
    bool names_file;  // drawn with a names file, else the names are in the file names
};

// SHAPES, ARROWS, FIGURES, PMSHAPES, NMSIGNS and BROKEN, in that order.
std::span<const DemoLibrary> demo_libraries();

struct DemoPicture {
    std::string name;  // "CIRCLE 1": the shape and the picture's number
    Bitmap dots;
};

// The library's picture `index` (from 0).
DemoPicture demo_picture(const DemoLibrary& library, int index);
