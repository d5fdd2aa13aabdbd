/*
 * Prints a library's catalogue and turns it into a PDF in a single pass. The job's bytes go
 * through RendererSink to the StreamRenderer, which draws on the PdfWriter, whose output the
 * lambda writes to the SafeReplace file. Each stage is built on an earlier one, so the order of
 * declarations matters, and they are finished in the order the data flows.
 */
#include "tools/vexalo-lib/catalogue_pdf.h"

#include <cerrno>
#include <cstring>

#include "config/config_rec.h"
#include "platform/byte_sink.h"
#include "platform/safe_replace.h"
#include "print/catalog_job.h"
#include "render/pdf_writer.h"
#include "render/renderer.h"
#include "tools/vexalo-lib/commands.h"

namespace {

using vexalo::render::PdfWriter;
using vexalo::render::RenderOptions;
using vexalo::render::StreamRenderer;

// The catalogue's bytes straight into the renderer: no stream is kept.
class RendererSink : public ByteSink {
  public:
    // Only a reference is kept, so the renderer must outlive the sink.
    explicit RendererSink(StreamRenderer& renderer) : renderer_(renderer) {}
    void write(const void* bytes, size_t n) override {
        renderer_.feed(static_cast<const uint8_t*>(bytes), n);
    }

  private:
    StreamRenderer& renderer_;
};

}  // namespace

bool write_catalogue_pdf(const library_family& family, const std::string& library,
                         const std::string& header_path, const std::string& pdf_path,
                         std::string* error) {
    OpenLibrary lib;
    // Opened before the output is created, so a missing library leaves pdf_path alone.
    if (!open_library_named(family, library, &lib, error)) return false;
    SafeReplace file;
    if (!file.create_host(pdf_path)) {
        *error = pdf_path + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    // A gallery has the time for smaller pages, which a host then serves.
    PdfWriter pdf([&file](const unsigned char* b, std::size_t n) { return file.write(b, n); },
                  vexalo::render::Packing::small);
    StreamRenderer renderer(pdf, RenderOptions{});
    RendererSink sink(renderer);
    // A configuration of its own, so the printer set in vexalo_cfg has no effect on these pages.
    config_rec defaults{};
    init_config(&defaults);
    const CatalogPrinter printer(defaults.printer, defaults.rows_per_page);
    StopToken stop;
    CatalogObserver quiet;
    CatalogJob job(printer, sink, stop, quiet);
    run_catalog(job, family, header_path.c_str(), lib.files);
    renderer.finish();
    // The file is renamed into place only if the PDF was completed.
    if (!pdf.finish() || !file.commit_unsynced()) {
        *error = pdf_path + ": cannot be written: " +
                 (pdf.error().empty() ? std::strerror(errno) : pdf.error());
        return false;
    }
    return true;
}
