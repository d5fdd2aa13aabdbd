// The benchmarks' libraries: count numbered pictures (a shape and its
// number in a frame), each shape drawn once and then only numbered, so that
// 100,000 of them are written in a moment.
#pragma once

#include <functional>
#include <string>

#include "library/library_writer.h"

// Writes the library base (in dir) and hands each picture, with its name,
// to each_picture when one is given; false when the library could not be
// written.
bool write_numbered_library(
    const std::string& dir, const std::string& base, WrittenFamilies kind, long count,
    const std::function<void(const std::string& name, const Bitmap& picture)>& each_picture = {});
