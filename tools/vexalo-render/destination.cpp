/*
 * Puts the rendered pages into one PDF or a PNG file per page, through a writer that calls back
 * for its output: the PDF writer hands over bytes, the PNG writer asks for a descriptor for a page
 * and tells when that page is done. Files stay under temporary names until place() renames them,
 * page by page for PNG and in finish() for the PDF. The PNG callbacks run on the writer's threads
 * and share the page maps under mutex_. Call finish() before kept(), which names files already
 * placed.
 */
#include "tools/vexalo-render/destination.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/tool_output.h"

using namespace vexalo::render;

namespace {

bool write_all(int fd, const unsigned char* bytes, std::size_t n) {
    while (n > 0) {
        const ssize_t done = ::write(fd, bytes, n);
        // A write may take only part of the bytes, so the loop goes on from where it ended; one
        // cut off by a signal is repeated.
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

std::string folder_of(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    // The slash stays, so "/x.png" gives "/" and not an empty name; a bare name gives the current
    // folder.
    return slash == std::string::npos ? "." : file.substr(0, slash + 1);
}

}  // namespace

Destination::Destination(const RenderToolOptions& options, const volatile std::sig_atomic_t& stop)
    : to_stdout_(options.output.empty() || options.output == "-"),
      files_(options.output, output_kind(options.output)),
      stop_(stop) {
    if (!to_stdout_ && output_kind(options.output) == OutputKind::png) {
        PngWriter::PageFiles pages{
            [this](int page, std::string* name) { return open_page(page, name); },
            [this](int page, bool written) { page_done(page, written); }};
        png_ = std::make_unique<PngWriter>(std::move(pages), options.dpi);
    } else {
        pdf_ = std::make_unique<PdfWriter>(
            [this](const unsigned char* b, std::size_t n) { return pdf_bytes(b, n); });
    }
}

// Left to themselves, members are destroyed last declared first: mutex_ and the page maps before
// png_, whose callbacks use them.
Destination::~Destination() {
    png_.reset();  // its threads place pages until they end
}

PageSink& Destination::sink() {
    return pdf_ ? static_cast<PageSink&>(*pdf_) : *png_;
}

int Destination::dropped_bands() const {
    return pdf_ ? pdf_->dropped_bands() : png_->dropped_bands();
}

bool Destination::place(SafeReplace& file, int page) {
    // PNG pages are made durable together once the last is placed.
    const bool sync = pdf_ != nullptr;
    if (!files_.numbered()) return sync ? file.commit() : file.commit_unsynced();
    // The job's first file placed fixes its number, past any taken meanwhile.
    while (!file.commit_to(files_.name(page), number_fixed_, sync)) {
        // Only a name already taken, and only before the job's number is fixed, leads to another
        // try: if catalog-1 was taken meanwhile, catalog-2 is next. Later pages must keep the
        // number, so for them it is an error.
        if (errno != EEXIST || number_fixed_) return false;
        files_.pass_number();
    }
    number_fixed_ = true;
    return true;
}

bool Destination::pdf_bytes(const unsigned char* bytes, std::size_t n) {
    if (to_stdout_) {
        if (write_all(STDOUT_FILENO, bytes, n)) return true;
        write_errno_ = errno;
        return false;
    }
    if (!pdf_started_) {
        // Set before the attempt, so creating the file is tried once. A render that hands over no
        // bytes creates no file.
        pdf_started_ = true;
        if (!pdf_file_.create_host(files_.name())) {
            open_error_ = files_.name() + ": " + std::strerror(errno);
            return false;
        }
    }
    if (pdf_file_.write(bytes, n)) return true;
    write_errno_ = errno;
    return false;
}

int Destination::open_page(int page, std::string* name) {
    *name = files_.name(page);
    // The writer's threads open pages in any order: once stopped, a page
    // below one already opened is still written, so the pages kept run on
    // from the first without a gap.
    std::lock_guard lock(mutex_);
    // If pages 1 and 3 are open when the stop comes, page 2 is still written and page 4 is
    // refused.
    if (stop_ && page > highest_opened_) {
        errno = EINTR;
        return -1;
    }
    highest_opened_ = std::max(highest_opened_, page);
    auto file = std::make_unique<SafeReplace>();
    if (!file->create_host(*name)) return -1;
    const int fd = dup(file->fd());  // the writer closes its own; ours goes with the commit
    if (fd < 0) return -1;
    unplaced_[page] = std::move(file);
    return fd;
}

void Destination::page_done(int page, bool written) {
    std::lock_guard lock(mutex_);
    auto found = unplaced_.find(page);
    if (found == unplaced_.end()) return;
    std::unique_ptr<SafeReplace> file = std::move(found->second);
    unplaced_.erase(found);
    if (!written) return;  // removed with the object
    if (place(*file, page)) {
        // The name is asked for after place(), which may have moved the job to another number.
        placed_[page] = files_.name(page);
    } else if (place_error_.empty()) {
        place_error_ = files_.name(page) + ": " + std::strerror(errno);
    }
}

std::string Destination::finish() {
    if (png_) {
        // Called outside the lock, because page_done() takes the same mutex while the writer
        // finishes its pages.
        const bool done = png_->finish();
        std::lock_guard lock(mutex_);
        unplaced_.clear();  // pages given up: their temporary files go
        if (!placed_.empty()) sync_folder(folder_of(placed_.begin()->second));
        if (!place_error_.empty()) return place_error_;
        return done ? "" : png_->error();
    }
    const bool done = pdf_->finish();
    if (!open_error_.empty()) return open_error_;
    const std::string where = to_stdout_ ? "standard output" : files_.name();
    if (!done) return where + ": " + (write_errno_ ? std::strerror(write_errno_) : pdf_->error());
    if (to_stdout_) return close_standard_output(false);
    if (!pdf_started_) return "";  // no page, no file
    if (stop_) {
        pdf_file_.abandon();
        return "";
    }
    if (!place(pdf_file_, 1)) return where + ": " + std::strerror(errno);
    placed_[1] = files_.name();
    return "";
}

std::string Destination::kept() const {
    if (to_stdout_) return stop_ ? "" : "standard output";
    std::lock_guard lock(mutex_);
    if (placed_.empty()) return "";
    const int first = placed_.begin()->first, last = placed_.rbegin()->first;
    if (placed_.size() == 1) return placed_.begin()->second;
    // placed_ is sorted by page, so its ends show whether there is a gap: pages 2 to 5 give 5 - 2
    // + 1 = 4 files, a run; pages 1 and 3 give 3 against 2 files and are listed one by one.
    if (last - first + 1 == static_cast<int>(placed_.size()))
        return placed_.begin()->second + " to " + placed_.rbegin()->second;
    std::string names;
    for (const auto& [page, name] : placed_) names += (names.empty() ? "" : ", ") + name;
    return names;
}
