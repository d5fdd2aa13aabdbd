/*
 * Bounds a by-value copy of the printer definition, then builds the placement geometry from it.
 */
#include "print/catalog_job.h"

#include "print/limits.h"

namespace {

printer_def bounded(printer_def def) {
    def.dots_per_byte = static_cast<int16_t>(bounded_dots_per_byte(def));
    def.pics_per_row = static_cast<int16_t>(bounded_pics_per_row(def));
    def.xlat_count = static_cast<int16_t>(bounded_xlat_count(def));
    return def;
}

}  // namespace

// Members initialise in declaration order, so geometry_ must stay declared after def_ and
// mask_sums_.
CatalogPrinter::CatalogPrinter(const printer_def& def, int rows_per_page)
    : def_(bounded(def)),
      rows_per_page_(bounded_rows_per_page(rows_per_page)),
      mask_sums_{},
      geometry_(placement_geometry_of(def_, mask_sums_)) {}
