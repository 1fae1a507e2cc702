#pragma once
// Blocks of two megabytes or more (SDL's texture pixels), each mapped on its own from a 2 MB
// boundary and advised for huge pages. The C library maps a large block wherever the kernel puts
// it, at a 4 KB boundary, so a block of 2-4 MB seldom holds a whole 2 MB page, and every 4 KB page
// of it costs a fault as it is first written (on a virtual machine that mirrors the guest's page
// tables, 11-15 µs each: some 550 faults, 6-8 ms, for a stencil clip's composite texture at
// 1536x2048). Here each whole 2 MB span of a block is one page where the kernel gives huge pages
// on request, and its last part under 2 MB stays in 4 KB pages: the mapping ends with the block,
// so nothing beyond it becomes resident.
//
// Thread-safe, and safe across fork (the lock is taken around it).
#include <cstddef>
#include <mutex>
#include <unordered_map>

namespace render {

class HugePageBlocks {
public:
    // A huge page.
    static constexpr std::size_t kSpanBytes = std::size_t{2} << 20;
    // A block holds a whole huge page from here on; smaller ones gain nothing from a mapping of
    // their own.
    static constexpr std::size_t kLeastBytes = kSpanBytes;

    // The one SDL's memory functions allocate from (TouchedBlocks::installForSdl).
    static HugePageBlocks& shared();
    // Frees `memory`, a block of the shared blocks or memory of the C library (nullptr does
    // nothing).
    static void free(void* memory);

    HugePageBlocks() = default;
    ~HugePageBlocks();
    HugePageBlocks(const HugePageBlocks&) = delete;
    HugePageBlocks& operator=(const HugePageBlocks&) = delete;

    // A block of at least `bytes`, starting at a 2 MB boundary; nullptr (logged) when it cannot be
    // mapped, or for 0 bytes.
    void* allocate(std::size_t bytes);
    // The usable bytes of one of these blocks; 0 for any other memory.
    std::size_t usableBytes(const void* memory);
    // Unmaps one of these blocks; false, and nothing done, for any other memory.
    bool release(void* memory);
    // Blocks mapped (for tests).
    std::size_t held();

private:
    friend struct HugePageBlocksForkGuard;
    std::mutex mutex_;
    std::unordered_map<const void*, std::size_t> mapped_;  // block -> bytes mapped
};

}  // namespace render
