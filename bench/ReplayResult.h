#pragma once
// What bench_bare_replay measured, as it hands it back on its standard output, a line each:
//   renderer <name>                     the renderer its window drew with
//   frame <wall s> <processor s>        one line a frame replayed, in order
//   process <processor s> <wall s>      the process over all its frames, sleeps included
//   xserver <processor s>               the X server meanwhile (-1: not known; XServerTime.h)
//   done                                the replay ran to its end
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace zelbench {

struct ReplayResult {
    std::string renderer;
    double cpuSeconds = 0.0, wallSeconds = 0.0;  // the process over all frames, sleeps included
    double xServerSeconds = -1.0;                 // the X server's processor time meanwhile; -1 unknown
    std::vector<double> frameWork;  // wall seconds, one per frame replayed
    std::vector<double> frameCpu;   // the drawing thread's processor seconds, one per frame
    bool complete = false;          // the program said it ran to its end ("done")
};

inline void printReplayResult(std::FILE* out, const ReplayResult& result) {
    std::fprintf(out, "renderer %s\n", result.renderer.empty() ? "none" : result.renderer.c_str());
    for (std::size_t i = 0; i < result.frameWork.size(); ++i) {
        std::fprintf(out, "frame %.9f %.9f\n", result.frameWork[i], result.frameCpu[i]);
    }
    std::fprintf(out, "process %.9f %.9f\n", result.cpuSeconds, result.wallSeconds);
    std::fprintf(out, "xserver %.9f\n", result.xServerSeconds);
    std::fprintf(out, "done\n");
}

inline ReplayResult parseReplayResult(const std::string& text) {
    ReplayResult result;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "renderer") {
            words >> result.renderer;
        } else if (what == "frame") {
            double wall = 0.0, cpu = 0.0;
            if (words >> wall >> cpu) {
                result.frameWork.push_back(wall);
                result.frameCpu.push_back(cpu);
            }
        } else if (what == "process") {
            words >> result.cpuSeconds >> result.wallSeconds;
        } else if (what == "xserver") {
            words >> result.xServerSeconds;
        } else if (what == "done") {
            result.complete = true;
        }
    }
    return result;
}

}  // namespace zelbench
