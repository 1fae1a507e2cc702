#pragma once
// Row-wise pixel work (painting a large turned sprite, compositing a clip, blending a large copy
// into a layer in memory, clearing a layer) cut into bands of rows that helper threads work on
// beside the caller. Every band writes rows of its own and reads only what no band writes, so the
// pixels are the very words one pass over all the rows writes; the caller returns once every
// band is done. At the iPad's size one frame of the map's moving clips blends several megapixels:
// one thread's frame is over its budget where the processor has cores to spare.
//
// One job at a time: a run while another thread's runs, or from inside a band, works its rows on
// the calling thread alone; so does every run of the shared helpers in a forked child. Helpers start with the first job that is cut; each counts the
// processor time it spends in bands, which the frame's work adds to the drawing thread's own.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace render {

class RowBands {
public:
    // Works rows [from, to) of a job.
    using Work = std::function<void(int from, int to)>;

    // The helpers SDL's drawing thread shares: one fewer than the processor's cores, at most
    // kMostHelpers (row work is bound by memory past a few threads).
    static RowBands& shared();
    static constexpr int kMostHelpers = 3;

    explicit RowBands(int helpers);
    ~RowBands();
    RowBands(const RowBands&) = delete;
    RowBands& operator=(const RowBands&) = delete;

    int helpers() const { return helpers_; }
    // Works rows [0, rows) through `work`, cut into bands of equal rows, at most kBandsPerThread
    // per thread (the caller's included) and none under `leastRows` rows, each taken by the next
    // thread free; returns when all are done. Without helpers the rows are one band.
    void run(int rows, int leastRows, const Work& work);
    // More bands than threads: a helper that wakes late (a sleeping thread takes a good part of a
    // band's time to run, longer on a busy machine) leaves the bands it would have taken to the
    // threads already at work, instead of keeping the caller waiting for one band of a quarter of
    // the rows (at 1536x2048 the drawing thread waited 1.5-4.6 ms a frame in the map's clips).
    static constexpr int kBandsPerThread = 4;
    // The bands a job of `rows` is cut into.
    int bandsFor(int rows, int leastRows) const;
    // Works `rows` rows of `width` pixels each through `work`, in bands of at least the least
    // band's pixels (fewer pixels cost less than handing them over); a job of fewer than the
    // least cut job's pixels in all is one band.
    void runPixelRows(int rows, int width, const Work& work) {
        const std::int64_t pixels = static_cast<std::int64_t>(std::max(rows, 0)) * std::max(width, 0);
        if (pixels < leastCutPixels_.load(std::memory_order_relaxed)) {
            run(rows, std::max(rows, 1), work);
            return;
        }
        run(rows, std::max(1, leastBandPixels_.load(std::memory_order_relaxed) / std::max(1, width)), work);
    }
    static constexpr int kLeastBandPixels = 1 << 16;
    // Bands of fewer pixels (a large frame, see leastBandPixelsFor; tests: small pictures cut into
    // bands as large ones are).
    // Jobs of fewer than `leastCutPixels` pixels are not cut at all (a large frame's bands are
    // small, but the small pieces a map at rest redraws are not worth waking the helpers for).
    void setLeastBandPixels(int pixels, int leastCutPixels = 0) {
        leastBandPixels_.store(std::max(1, pixels), std::memory_order_relaxed);
        leastCutPixels_.store(std::max(0, leastCutPixels), std::memory_order_relaxed);
    }
    int leastBandPixels() const { return leastBandPixels_.load(std::memory_order_relaxed); }
    int leastCutPixels() const { return leastCutPixels_.load(std::memory_order_relaxed); }
    // The least band for frames of w x h pixels: kLeastBandPixels up to 640x1136, smaller in
    // proportion to the pixels beyond, down to a quarter of it from four times those pixels. A
    // larger frame blends more of its clips' pieces in each of its frames, in the same time: cut
    // into bands of fewer pixels, a piece of some hundreds of thousands of pixels (a stencil's or
    // a conveyor's piece at 1536x2048) is shared among more threads. At 640x1136 smaller bands
    // cost more in handing over than they save (the map at rest drew at 1.5 times its bare peer
    // with bands of half the pixels). Jobs under kLeastBandPixels stay uncut at every size (the
    // window's host sets it as the least cut job): cut, the map at rest at 1536x2048 took a
    // quarter more processor time.
    static int leastBandPixelsFor(int pixelsWide, int pixelsHigh);
    static constexpr int kLeastBandFramePixels = 640 * 1136;
    // Processor time the helpers spent in bands so far, seconds.
    double helperCpuSeconds() const { return static_cast<double>(helperCpuNanoseconds_.load()) * 1e-9; }

private:
    // In a child forked after the helpers started there are none, and the job's lock and
    // condition may be left as any helper held them: the child works every band itself.
    static void afterForkInChild();
    bool forked_ = false;

    void startHelpers();
    void helperLoop();
    // Takes and works bands of job `job` while any is left; whether it worked any. A helper
    // counts the processor time of the bands it took.
    bool workBands(std::uint32_t job, bool countCpu);
    // Looks out for a job other than `seen` for kLookout; whether one came (or the helpers stop).
    bool lookOut(std::uint32_t seen) const;
    void sleepUntilPosted(std::uint32_t seen);
    // The caller, its own bands done, waits for those the helpers took.
    void waitForBands();

    // The claim word: the job (32 bits), its bands and the next band to take (16 bits each).
    static std::uint64_t claimWord(std::uint32_t job, int bands, int next) {
        return (std::uint64_t{job} << 32) | (static_cast<std::uint64_t>(bands) << 16) | static_cast<std::uint64_t>(next);
    }
    static std::uint32_t jobOf(std::uint64_t claim) { return static_cast<std::uint32_t>(claim >> 32); }
    static int bandsOf(std::uint64_t claim) { return static_cast<int>((claim >> 16) & 0xFFFFu); }
    static int nextOf(std::uint64_t claim) { return static_cast<int>(claim & 0xFFFFu); }

    const int helpers_;
    std::mutex callers_;  // held by the job running
    // A job is posted by storing its claim word, and a band taken by raising the word's next
    // band; no lock is taken (every band handed over through a lock woke the threads waiting on
    // it, a tenth of the drawing thread's time in the map's clips). While a band taken is worked
    // the job cannot end, so `work_` and `rows_` stay as posted for whoever took one.
    const Work* work_ = nullptr;
    int rows_ = 0;
    std::uint32_t job_ = 0;  // jobs posted (0: none)
    std::atomic<std::uint64_t> claim_{0};
    std::atomic<int> bandsLeft_{0};
    // Helpers out of work sleep on jobPosted_; a caller wakes them only when some do.
    std::mutex sleep_;
    std::condition_variable jobPosted_;
    std::atomic<int> sleepers_{0};
    static constexpr std::chrono::microseconds kLookout{200};
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
    std::atomic<std::int64_t> helperCpuNanoseconds_{0};
    std::atomic<int> leastBandPixels_{kLeastBandPixels};
    std::atomic<int> leastCutPixels_{0};
};

}  // namespace render
