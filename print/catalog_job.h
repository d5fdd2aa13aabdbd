// One catalogue's job: the printer, row table, byte sink, stop token and
// observer, made by the caller and passed down, so the engine reads no
// configuration and keeps no global.
#pragma once

#include <cstdint>

#include "platform/byte_sink.h"
#include "platform/stop_token.h"
#include "print/pictable.h"
#include "printer/printer_def.h"

// The printer definition with every value that sizes a loop or indexes a
// table clamped (dots per byte 1..8, pictures per row 1..7, translations
// 0..5, rows per page >= 1), and its placement geometry. The stored
// definition is left as it is.
class CatalogPrinter {
  public:
    CatalogPrinter(const printer_def& def, int rows_per_page);
    // The geometry points into this object's own table.
    CatalogPrinter(const CatalogPrinter&) = delete;
    CatalogPrinter& operator=(const CatalogPrinter&) = delete;

    const printer_def& def() const { return def_; }
    int pics_per_row() const { return def_.pics_per_row; }
    int rows_per_page() const { return rows_per_page_; }
    const placement_geometry& geometry() const { return geometry_; }

  private:
    printer_def def_;
    int rows_per_page_;
    uint8_t mask_sums_[256];
    placement_geometry geometry_;
};

// What the observer decides at a polling point.
enum class PollDecision { go_on, stop };

// What a catalogue run shows and when it may pause. Every member has a
// default that does nothing, so a caller overrides only what it shows.
class CatalogObserver {
  public:
    virtual ~CatalogObserver() = default;
    // A row is about to be read ("Formatting Pictures").
    virtual void row_starting() {}
    // A row of count pictures was read and is about to be printed; the first
    // of them has the picture number first_number (1 for the library's first).
    virtual void row_listed(int count, pic_cell* const* cells, int first_number) {
        (void)count, (void)cells, (void)first_number;
    }
    // A polling point (after each page header, graphics line and caption).
    virtual PollDecision poll() { return PollDecision::go_on; }
    // The catalogue is sent; the sink is about to be finished, which waits
    // while a slow printer takes what is queued.
    virtual void ending() {}
    // The sink's finishing gave way to waiting input: the observer decides,
    // leaving the keys it does not act on waiting, in order.
    virtual PollDecision poll_while_ending() { return PollDecision::go_on; }
};

class CatalogJob {
  public:
    CatalogJob(const CatalogPrinter& printer, ByteSink& sink, StopToken& stop,
               CatalogObserver& observer)
        : printer(printer), sink(sink), stop(stop), observer(observer) {}
    CatalogJob(const CatalogJob&) = delete;
    CatalogJob& operator=(const CatalogJob&) = delete;

    // A polling point: the sink gets its chance to move bytes, then the
    // observer decides; a stop is requested on the token.
    void poll() const {
        sink.flush();
        if (observer.poll() == PollDecision::stop) stop.request();
    }
    bool stopped() const { return stop.requested(); }
    // The run is sent: the sink is finished, the observer deciding whenever
    // the wait gives way to waiting input.
    void finish() const {
        observer.ending();
        while (!sink.finish())
            if (observer.poll_while_ending() == PollDecision::stop) stop.request();
    }

    const CatalogPrinter& printer;
    ByteSink& sink;
    StopToken& stop;
    CatalogObserver& observer;
    RowTable rows;
};
