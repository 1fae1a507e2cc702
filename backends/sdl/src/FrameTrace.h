#pragma once
// A line per frame the window runs, written to the file ZEL_FRAME_TRACE names, so that a benchmark
// can time the game started as a player starts it (the program itself, in a process of its own)
// without a hook in its code:
//
//   <frame> <end> <wall ms> <processor ms> <presented 0|1> <moved 0|1>
//
// `frame` counts from 1; `end` is CLOCK_MONOTONIC in seconds when the frame's work ended (the clock
// another process reads, and the one `perf record -k CLOCK_MONOTONIC` stamps samples with); the
// work is sdl::FrameWork's (step, drawing, present and the warming after it); `moved`: the frame
// was drawn by moving the shown pixels. Unset or empty, nothing is written. Each line is flushed
// as it is written, outside the frame's measured work.
#include <cstdint>
#include <cstdio>
#include <memory>

namespace sdl {

struct FrameWork;

class FrameTrace {
public:
    // The file the environment names, opened for writing (a file that cannot be is said once in
    // the log, and the game runs on untraced); nullptr when none is named.
    static std::unique_ptr<FrameTrace> fromEnvironment();

    void write(const FrameWork& work, bool moved);

private:
    explicit FrameTrace(std::FILE* file) : file_(file, &std::fclose) {}

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::uint64_t frames_ = 0;
};

}  // namespace sdl
