#include "render/RowBands.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>

namespace render {
namespace {

// Set on a thread while it works a band: a run from inside one is worked there alone.
thread_local bool inBand = false;

std::int64_t threadCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The cores this process may run on (a process kept to some of the machine's, as under
// taskset or in a container, has fewer than the machine).
int coresToRunOn() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
    return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

int RowBands::leastBandPixelsFor(int pixelsWide, int pixelsHigh) {
    const double pixels = static_cast<double>(std::max(pixelsWide, 0)) * static_cast<double>(std::max(pixelsHigh, 0));
    if (pixels <= kLeastBandFramePixels) return kLeastBandPixels;
    const double least = kLeastBandPixels * (kLeastBandFramePixels / pixels);
    return static_cast<int>(std::max(least, kLeastBandPixels / 4.0));
}

RowBands& RowBands::shared() {
    static RowBands bands([] {
        pthread_atfork(nullptr, nullptr, afterForkInChild);
        return std::clamp(coresToRunOn() - 1, 0, kMostHelpers);
    }());
    return bands;
}

void RowBands::afterForkInChild() {
    RowBands& bands = shared();
    bands.forked_ = true;
    // The threads are not the child's: never joined, nor destroyed (which would ask to).
    new std::vector<std::thread>(std::move(bands.threads_));
}

RowBands::RowBands(int helpers) : helpers_(std::max(0, helpers)) {}

RowBands::~RowBands() {
    if (forked_) return;
    stopping_.store(true, std::memory_order_seq_cst);
    { std::lock_guard lock(sleep_); }
    jobPosted_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

int RowBands::bandsFor(int rows, int leastRows) const {
    if (rows <= 0) return 0;
    if (helpers_ == 0) return 1;
    return std::clamp(rows / std::max(1, leastRows), 1, kBandsPerThread * (helpers_ + 1));
}

void RowBands::run(int rows, int leastRows, const Work& work) {
    const int bands = bandsFor(rows, leastRows);
    if (bands == 0) return;
    std::unique_lock caller(callers_, std::defer_lock);
    if (bands == 1 || inBand || forked_ || !caller.try_lock()) {
        work(0, rows);
        return;
    }
    if (threads_.empty()) startHelpers();
    work_ = &work;
    rows_ = rows;
    bandsLeft_.store(bands, std::memory_order_relaxed);
    if (++job_ == 0) ++job_;
    // Sequentially consistent with the count of sleepers read next: a helper either sees the job
    // before it sleeps or is counted and woken.
    claim_.store(claimWord(job_, bands, 0), std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) > 0) {
        // A helper counted holds the lock until it waits: taken, it waits or has seen the job.
        { std::lock_guard lock(sleep_); }
        jobPosted_.notify_all();
    }
    workBands(job_, false);
    waitForBands();
}

void RowBands::waitForBands() {
    // Blocks (after the moment's spin of an atomic wait) rather than spinning on: a helper woken
    // onto the caller's core would share it with a caller spinning there.
    for (int left = bandsLeft_.load(std::memory_order_acquire); left != 0;
         left = bandsLeft_.load(std::memory_order_acquire)) {
        bandsLeft_.wait(left, std::memory_order_acquire);
    }
}

void RowBands::startHelpers() {
    threads_.reserve(static_cast<std::size_t>(helpers_));
    for (int i = 0; i < helpers_; ++i) threads_.emplace_back([this] { helperLoop(); });
}

void RowBands::helperLoop() {
    std::uint32_t seen = 0;
    while (!stopping_.load(std::memory_order_acquire)) {
        const std::uint32_t job = jobOf(claim_.load(std::memory_order_acquire));
        if (job != seen) {
            seen = job;
            workBands(job, true);
            continue;
        }
        // Jobs come in bursts (the copies of one clip, the pictures of one frame), and waking
        // a sleeping thread takes longer than a band: a helper looks out for the next job a
        // moment before it sleeps.
        if (!lookOut(seen)) sleepUntilPosted(seen);
    }
}

bool RowBands::lookOut(std::uint32_t seen) const {
    const auto until = std::chrono::steady_clock::now() + kLookout;
    while (std::chrono::steady_clock::now() < until) {
        if (jobOf(claim_.load(std::memory_order_acquire)) != seen || stopping_.load(std::memory_order_acquire)) {
            return true;
        }
        std::this_thread::yield();
    }
    return false;
}

void RowBands::sleepUntilPosted(std::uint32_t seen) {
    std::unique_lock lock(sleep_);
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    jobPosted_.wait(lock, [&] {
        return stopping_.load(std::memory_order_seq_cst) || jobOf(claim_.load(std::memory_order_seq_cst)) != seen;
    });
    sleepers_.fetch_sub(1, std::memory_order_relaxed);
}

bool RowBands::workBands(std::uint32_t job, bool countCpu) {
    bool worked = false;
    std::uint64_t claim = claim_.load(std::memory_order_acquire);
    while (jobOf(claim) == job && nextOf(claim) < bandsOf(claim)) {
        if (!claim_.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
            continue;
        }
        const std::int64_t start = countCpu ? threadCpuNanoseconds() : 0;
        worked = true;
        // Taken: the job lasts until this band is done, and its work and rows with it.
        const int band = nextOf(claim), bands = bandsOf(claim);
        const int from = static_cast<int>(static_cast<std::int64_t>(rows_) * band / bands);
        const int to = static_cast<int>(static_cast<std::int64_t>(rows_) * (band + 1) / bands);
        inBand = true;
        (*work_)(from, to);
        inBand = false;
        // Counted before the band is done: the caller reads the count once run() returns.
        if (countCpu) helperCpuNanoseconds_ += threadCpuNanoseconds() - start;
        if (bandsLeft_.fetch_sub(1, std::memory_order_acq_rel) == 1) bandsLeft_.notify_all();
        claim = claim_.load(std::memory_order_acquire);
    }
    return worked;
}

}  // namespace render
