// A picture's dots as one number: the same for the same dots in the same
// geometry, in whichever library and family they are, so that copies of a
// picture are found across a collection.
#pragma once

#include <cstdint>

#include "library/survey.h"

// 64-bit FNV-1a over the geometry and the dots; 0 never comes out, so that
// it can stand for "no dots read".
uint64_t picture_hash(const library_picture& picture);
