// The picture files export writes: each picture a 1-bit PNG named by its
// number and name, at the pixels per dot of the built-in Epson FX unless
// others are asked for. The gallery writes the very same files.
#pragma once

#include <cstddef>
#include <string>

#include "image/image_file.h"
#include "library/survey.h"

// The PNG layout for these pixels per dot (0: the default 3 x 5).
PngLayout picture_layout(int scale_x, int scale_y);

// "007-CIRCLE_7.png": the number as wide as the largest one, at least 3 digits.
std::string picture_file_name(size_t number, size_t count, const std::string& record);
// The same from a name already made file-safe.
std::string numbered_file_name(size_t number, size_t count, const std::string& safe);

// The dots an image holds: an empty shape is a blank image of one pixel.
Bitmap image_dots(const library_picture& picture);

// One image, renamed into place unsynced: the folder is synced once at the
// end. *replaced counts the files that stood at their names.
bool write_picture(const std::string& path, const Bitmap& dots, const PngLayout& layout,
                   size_t* replaced);
