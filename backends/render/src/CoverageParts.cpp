#include "CoverageParts.h"

#include <algorithm>
#include <vector>

#include "render/RowBands.h"

namespace render {
namespace {

enum class Kind : std::uint8_t { Clear, Opaque, Soft };

struct Run {
    int from = 0, to = 0;  // columns [from, to)
    Kind kind = Kind::Clear;
    bool operator==(const Run&) const = default;
};

// What each column of the rows [top, top + rows) holds: clear in every row, opaque in every row,
// or anything else. The OR of a column's words has alpha where any row has; their AND has full
// alpha only where every row has (word-wide, so the compiler reads several columns at once).
void classifyColumns(const std::uint32_t* pixels, int stride, int x, int y, int w, int top, int rows,
                     std::vector<std::uint32_t>& anyOf, std::vector<std::uint32_t>& allOf, std::vector<Kind>& kinds) {
    std::fill(anyOf.begin(), anyOf.end(), 0u);
    std::fill(allOf.begin(), allOf.end(), 0xFFFFFFFFu);
    std::uint32_t* any = anyOf.data();
    std::uint32_t* all = allOf.data();
    for (int row = top; row < top + rows; ++row) {
        const std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(y + row) * stride + x;
        for (int col = 0; col < w; ++col) {
            any[col] |= line[col];
            all[col] &= line[col];
        }
    }
    for (int col = 0; col < w; ++col) {
        const auto c = static_cast<std::size_t>(col);
        kinds[c] = (any[c] >> 24) == 0u ? Kind::Clear : (all[c] >> 24) == 0xFFu ? Kind::Opaque : Kind::Soft;
    }
}

// Runs of one kind, neighbours of the same kind joined.
void appendRun(std::vector<Run>& runs, Run run) {
    if (!runs.empty() && runs.back().kind == run.kind && runs.back().to == run.from) {
        runs.back().to = run.to;
        return;
    }
    runs.push_back(run);
}

// The band's runs with short ones given up: a short opaque run, or a short clear gap between
// parts that show, is blended with its neighbours; clear runs at the ends are left out.
std::vector<Run> bandRuns(const std::vector<Kind>& kinds) {
    std::vector<Run> raw;
    const int w = static_cast<int>(kinds.size());
    for (int col = 0; col < w;) {
        int end = col + 1;
        while (end < w && kinds[static_cast<std::size_t>(end)] == kinds[static_cast<std::size_t>(col)]) ++end;
        raw.push_back({col, end, kinds[static_cast<std::size_t>(col)]});
        col = end;
    }
    std::vector<Run> runs;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        Run run = raw[i];
        const bool inner = i > 0 && i + 1 < raw.size();
        const bool isShort = run.to - run.from < CoverageParts::kShortestRun;
        if (run.kind == Kind::Clear && !(inner && isShort)) continue;
        if (isShort) run.kind = Kind::Soft;
        appendRun(runs, run);
    }
    return runs;
}

}  // namespace

CoverageParts coveragePartsOf(const std::uint32_t* pixels, int stride, int x, int y, int w, int h) {
    CoverageParts result;
    if (w <= 0 || h <= 0) return result;
    std::vector<std::uint32_t> anyOf(static_cast<std::size_t>(w)), allOf(static_cast<std::size_t>(w));
    std::vector<Kind> kinds(static_cast<std::size_t>(w));
    std::vector<Run> above;  // the runs of the parts that end at `top`
    std::size_t firstAbove = 0;  // where those parts start in result.parts
    for (int top = 0; top < h; top += CoverageParts::kBandRows) {
        const int rows = std::min(CoverageParts::kBandRows, h - top);
        classifyColumns(pixels, stride, x, y, w, top, rows, anyOf, allOf, kinds);
        std::vector<Run> runs = bandRuns(kinds);
        if (!runs.empty() && runs == above) {
            for (std::size_t i = firstAbove; i < result.parts.size(); ++i) result.parts[i].box.h += rows;
            continue;
        }
        firstAbove = result.parts.size();
        for (const Run& run : runs) {
            result.parts.push_back({{run.from, top, run.to - run.from, rows}, run.kind == Kind::Opaque});
        }
        above = std::move(runs);
    }
    return result;
}

CoverageParts coveragePartsInBands(const std::uint32_t* pixels, int stride, int w, int h) {
    CoverageParts all;
    if (w <= 0 || h <= 0) return all;
    // Runs of whole bands of kBandRows rows: each run's parts are those coveragePartsOf finds.
    constexpr int kRows = CoverageParts::kBandRows;
    const int bands = (h + kRows - 1) / kRows;
    std::vector<CoverageParts> runs(static_cast<std::size_t>(bands));
    // Cut as runPixelRows cuts a job of these pixels: a small one not at all.
    RowBands& helpers = RowBands::shared();
    const bool uncut = static_cast<std::int64_t>(w) * h < helpers.leastCutPixels();
    const int leastBands = uncut ? bands : std::max(1, helpers.leastBandPixels() / std::max(1, w * kRows));
    helpers.run(bands, leastBands, [&](int from, int to) {
        const int top = from * kRows, rows = std::min(to * kRows, h) - top;
        CoverageParts& run = runs[static_cast<std::size_t>(from)];
        run = coveragePartsOf(pixels, stride, 0, top, w, rows);
        for (CoverageParts::Part& part : run.parts) part.box.y += top;
    });
    for (const CoverageParts& run : runs) all.parts.insert(all.parts.end(), run.parts.begin(), run.parts.end());
    return all;
}

}  // namespace render
