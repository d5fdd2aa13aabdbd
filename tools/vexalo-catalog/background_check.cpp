#include "tools/vexalo-catalog/background_check.h"

#include <signal.h>

#include <system_error>
#include <utility>

namespace {

// While it lives, Ctrl-C and SIGTERM wait in this thread (and in threads it
// starts, which take its mask): their handler, which stops the catalogue,
// runs only where the catalogue runs.
class StopSignalsHeld {
  public:
    StopSignalsHeld() {
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGINT);
        sigaddset(&stop, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stop, &before_);
    }
    ~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

  private:
    sigset_t before_;
};

}  // namespace

BackgroundCheck::BackgroundCheck(const library_family& family, std::string names_path,
                                 std::string pictures_path)
    : family_(family),
      names_path_(std::move(names_path)),
      pictures_path_(std::move(pictures_path)) {
    try {
        const StopSignalsHeld held;
        thread_ = std::thread(&BackgroundCheck::run, this);
    } catch (const std::system_error&) {
        run();
    }
}

BackgroundCheck::~BackgroundCheck() {
    if (thread_.joinable()) thread_.join();
}

// The check reads its own file streams through buffers of its own and
// touches nothing the catalogue writes, so the two need no lock.
void BackgroundCheck::run() {
    try {
        problems_ = check_library_files(family_, names_path_, pictures_path_);
    } catch (...) {
        failure_ = std::current_exception();
    }
}

const std::vector<library_problem>& BackgroundCheck::problems() {
    if (thread_.joinable()) thread_.join();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return problems_;
}
