/*
 * Carries the catalogues' bytes to a page renderer that is loaded at run time as a shared module
 * and called through a table of functions. The constructor loads the module, checks its version
 * and opens the output; ok() must be true before anything else is called. After that, library() is
 * called before each catalogue, whose bytes go through one shared buffering sink, and finish()
 * comes once at the end.
 */
#include "tools/vexalo-catalog/page_output.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tools/vexalo-catalog/pages_api.h"

// Where the build installs the module, and the same seen from the programs'
// folder, so that a tree put anywhere finds its own.
#ifndef VEXALO_PAGES_MODULE
#define VEXALO_PAGES_MODULE "/usr/local/libexec/vexalo/vexalo-catalog-pages.so"
#endif
#ifndef VEXALO_PAGES_MODULE_FROM_BIN
#define VEXALO_PAGES_MODULE_FROM_BIN "../libexec/vexalo/vexalo-catalog-pages.so"
#endif

namespace {

std::vector<std::string> module_paths() {
    std::vector<std::string> paths;
    char buffer[4096];
    // readlink adds no terminating zero, so the length is passed on. A result that fills the
    // buffer may be cut short and is not used.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n > 0 && static_cast<size_t>(n) < sizeof buffer) {
        const std::filesystem::path program(std::string(buffer, static_cast<size_t>(n)));
        paths.push_back(
            (program.parent_path() / VEXALO_PAGES_MODULE_FROM_BIN).lexically_normal().string());
    }
    // A program in /opt/x/bin looks in /opt/x/libexec/vexalo first. From /usr/local/bin the
    // normalised path equals the default one, which is then not tried twice.
    if (paths.empty() || paths[0] != VEXALO_PAGES_MODULE) paths.push_back(VEXALO_PAGES_MODULE);
    return paths;
}

}  // namespace

bool is_page_output(const std::string& output) {
    // Five characters leave at least one before the extension, so ".pdf" alone is no page output.
    // A command such as "|cat >a.pdf" stays a command.
    if (output.size() < 5 || output[0] == '|') return false;
    std::string tail = output.substr(output.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".pdf" || tail == ".png";
}

// The catalogue's bytes in blocks to the renderer, built in place.
class PageOutput::Sink : public ByteSink {
  public:
    Sink(const vexalo_pages_api* api, vexalo_pages* pages) : api_(api), pages_(pages) {}
    void write(const void* bytes, size_t n) override {
        // What is held goes out first, so the order of the bytes is kept: 60000 held and 10000
        // more exceed 65536, so the 60000 are fed and the 10000 start a new block.
        if (buffer_.size() + n > kBlock) drain();
        if (n >= kBlock) {
            api_->feed(pages_, static_cast<const unsigned char*>(bytes), n);
            return;
        }
        const auto* b = static_cast<const unsigned char*>(bytes);
        buffer_.insert(buffer_.end(), b, b + n);
    }
    char* reserve(size_t n) override {
        // The pointer returned is good until the buffer next changes, so commit() must come before
        // another write() or reserve(). A request larger than a block gets null.
        if (buffer_.size() + n > kBlock) drain();
        if (n > kBlock) return nullptr;
        reserved_at_ = buffer_.size();
        buffer_.resize(reserved_at_ + n);
        return reinterpret_cast<char*>(buffer_.data() + reserved_at_);
    }
    // Cuts off the part of the reserved room that was not filled; k may not exceed the n reserved.
    void commit(size_t k) override { buffer_.resize(reserved_at_ + k); }
    bool finish() override {
        drain();
        return true;
    }

  private:
    static constexpr size_t kBlock = 64 * 1024;
    void drain() {
        if (!buffer_.empty()) api_->feed(pages_, buffer_.data(), buffer_.size());
        buffer_.clear();
    }
    const vexalo_pages_api* api_;
    vexalo_pages* pages_;
    std::vector<unsigned char> buffer_;
    size_t reserved_at_ = 0;
};

PageOutput::PageOutput(const std::string& output, const std::string& printer_name,
                       const vexalo::render::PaperSettings& paper, int dpi) {
    std::string tried;
    for (const std::string& path : module_paths()) {
        // RTLD_NOW makes a module with unresolved functions fail here, not in the middle of a
        // catalogue.
        module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module_) break;
        tried += (tried.empty() ? "" : "; ") + std::string(dlerror());
    }
    if (!module_) {
        error_ = "cannot load the page renderer: " + tried;
        return;
    }
    using Entry = const vexalo_pages_api* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(module_, "vexalo_pages_entry"));
    api_ = entry ? entry() : nullptr;
    // The version is checked before the table's functions are used, as their layout depends on it.
    if (!api_ || api_->version != VEXALO_PAGES_VERSION) {
        error_ = "the page renderer is of another version than vexalo-catalog";
        return;
    }
    // The writer's threads leave the stop signals to the program's own.
    sigset_t stops, before;
    // A new thread inherits the signal mask of the one that starts it, so the signals are blocked
    // around open() only and the old mask is put back on failure too.
    sigemptyset(&stops);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, sig);
    pthread_sigmask(SIG_BLOCK, &stops, &before);
    char why[512] = "";
    const vexalo_pages_layout layout{paper.width, paper.height, paper.left_margin, paper.top_margin,
                                     dpi};
    pages_ = api_->open(output.c_str(), printer_name.c_str(), &layout, why, sizeof why);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!pages_) {
        error_ = output + ": " + why;
        return;
    }
    sink_ = std::make_unique<Sink>(api_, pages_);
}

PageOutput::~PageOutput() {
    // Reached with pages_ set only when finish() was not called; the output is then ended as
    // stopped, without messages.
    if (pages_) api_->finish(pages_, 1, [](const char*) {});
    // The module stays loaded: its threads and handlers may outlive this.
}

ByteSink& PageOutput::library(const std::string& title) {
    sink_->finish();  // the bytes before belong to the library before
    api_->library(pages_, title.c_str());
    return *sink_;
}

bool PageOutput::finish(bool stopped, void (*say)(const char* message)) {
    sink_->finish();
    const int status = api_->finish(pages_, stopped ? 1 : 0, say);
    // The module has freed the pages by now. Null keeps the destructor from finishing them again,
    // and neither library() nor finish() may be called after this.
    pages_ = nullptr;
    return status == 0;
}
