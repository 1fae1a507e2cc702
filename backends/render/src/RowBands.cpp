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
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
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
    std::unique_lock lock(mutex_);
    if (threads_.empty()) startHelpers();
    work_ = &work;
    rows_ = rows;
    bands_ = bands;
    nextBand_ = 0;
    bandsLeft_ = bands;
    posted_.store(++job_, std::memory_order_release);
    jobPosted_.notify_all();
    workBands(lock, false);
    bandsDone_.wait(lock, [&] { return bandsLeft_ == 0; });
    // No band is left to take: a helper that wakes late finds nothing of this job.
    work_ = nullptr;
    bands_ = 0;
}

void RowBands::startHelpers() {
    threads_.reserve(static_cast<std::size_t>(helpers_));
    for (int i = 0; i < helpers_; ++i) threads_.emplace_back([this] { helperLoop(); });
}

void RowBands::helperLoop() {
    std::unique_lock lock(mutex_);
    std::uint64_t seen = 0;
    while (true) {
        if (!stopping_ && job_ == seen) {
            // Jobs come in bursts (the copies of one clip, the pictures of one frame), and waking
            // a sleeping thread takes longer than a band: a helper looks out for the next job a
            // moment before it sleeps.
            lock.unlock();
            const auto until = std::chrono::steady_clock::now() + kLookout;
            while (posted_.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < until) {
                std::this_thread::yield();
            }
            lock.lock();
            jobPosted_.wait(lock, [&] { return stopping_ || job_ != seen; });
        }
        if (stopping_) return;
        seen = job_;
        workBands(lock, true);
    }
}

void RowBands::workBands(std::unique_lock<std::mutex>& lock, bool countCpu) {
    while (work_ != nullptr && nextBand_ < bands_) {
        const int band = nextBand_++;
        const int from = static_cast<int>(static_cast<std::int64_t>(rows_) * band / bands_);
        const int to = static_cast<int>(static_cast<std::int64_t>(rows_) * (band + 1) / bands_);
        const Work& work = *work_;
        lock.unlock();
        const std::int64_t start = countCpu ? threadCpuNanoseconds() : 0;
        inBand = true;
        work(from, to);
        inBand = false;
        if (countCpu) helperCpuNanoseconds_ += threadCpuNanoseconds() - start;
        lock.lock();
        if (--bandsLeft_ == 0) bandsDone_.notify_one();
    }
}

}  // namespace render
