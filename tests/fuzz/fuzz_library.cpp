// What list and check read of arbitrary library bytes: the survey and its
// problems, against the catalogue core reading the same bytes. Whatever the
// files hold, every record the survey reports lies inside its file, every
// problem names one of the two files at a byte inside it, and the pictures
// list and check say are printed are the ones the catalogue prints, name
// for name.
//
// Input: a family byte (0 Print Shop, 1 and 2 the New Print Shop styles,
// 3 PrintMaster), a 16-bit little-endian length of the names file, the
// names file, and the rest as the pictures file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/config_rec.h"
#include "library/check.h"
#include "library/survey.h"
#include "print/catalog.h"
#include "print/catalog_job.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

class NameRecorder : public CatalogObserver {
  public:
    void row_listed(int count, pic_cell* const* cells, int) override {
        for (int i = 0; i < count; ++i) printed.emplace_back(cells[i]->pic_name);
    }
    std::vector<std::string> printed;
};

std::vector<std::string> catalogue_names(const library_family& family, const uint8_t* names,
                                         size_t names_size, const uint8_t* pictures,
                                         size_t pictures_size) {
    init_config(&vexalo_cfg);
    const CatalogPrinter printer(vexalo_cfg.printer, vexalo_cfg.rows_per_page);
    LibraryFiles files;  // closes both
    files.names = open_bytes(names, names_size);
    files.pictures = open_bytes(pictures, pictures_size);
    NameRecorder recorder;
    DiscardSink sink;
    StopToken stop;
    CatalogJob job(printer, sink, stop, recorder);
    print_catalog_stream(job, family, "FUZZ", files);
    return recorder.printed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    // One family per way of storing a library.
    static const std::vector<const library_family*> families = [] {
        std::vector<const library_family*> own;
        for (const library_family& f : family_table)
            if (f.own_files()) own.push_back(&f);
        return own;
    }();
    const library_family& family = *families[in.byte() % families.size()];
    uint8_t length[2];
    in.take(length, 2);
    const size_t names_size = std::min<size_t>(length[0] | length[1] << 8, in.size);
    const uint8_t* names = in.data;
    const uint8_t* pictures = in.data + names_size;
    const size_t pictures_size = in.size - names_size;

    std::FILE* n = open_bytes(names, names_size);
    std::FILE* p = open_bytes(pictures, pictures_size);
    const library_survey survey = survey_library(family, n, p, true);
    std::fclose(n);
    std::fclose(p);

    if (survey.printed() > survey.names.size() || survey.printed() > survey.pictures.size())
        std::abort();
    for (const library_name& name : survey.names)
        if (name.offset < 0 || size_t(name.offset) + NAME_RECORD_BYTES > names_size ||
            name.record.size() > NAME_RECORD_BYTES)
            std::abort();
    for (const library_picture& picture : survey.pictures)
        if (picture.offset < 0 || size_t(picture.offset) >= pictures_size ||
            picture.dots.size() != size_t(picture.row_bytes) * picture.dot_height)
            std::abort();
    for (const library_problem& problem : library_problems(family, survey, "N", "P")) {
        const size_t limit = problem.file == "N" ? names_size : pictures_size;
        if ((problem.file != "N" && problem.file != "P") || problem.offset < 0 ||
            size_t(problem.offset) > limit || problem.text.empty())
            std::abort();
    }

    const std::vector<std::string> printed =
        catalogue_names(family, names, names_size, pictures, pictures_size);
    if (printed.size() != survey.printed()) std::abort();
    for (size_t i = 0; i < printed.size(); ++i)
        if (printed[i] != survey.names[i].record) std::abort();
    return 0;
}
