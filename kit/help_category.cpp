/*
 * Keeps one program-wide category number, stored unchecked and starting at 0.
 */
#include "kit/help_category.h"

namespace {
int category = 0;
}

int current_help_category() {
    return category;
}

void set_current_help_category(int value) {
    category = value;
}
