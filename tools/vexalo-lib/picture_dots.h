// A library's picture as a bitmap of its dots, the way it is drawn: the rows
// of its record, as wide as the width it gives, or as its rows are when dots
// lie beyond that width or the width is more than the rows hold.
#pragma once

#include "library/survey.h"
#include "print/bitmap.h"

Bitmap picture_bitmap(const library_picture& picture);
