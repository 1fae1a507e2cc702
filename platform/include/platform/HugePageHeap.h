#pragma once
// A heap that asks the kernel for huge pages. Where the kernel gives transparent huge pages only on
// request ("madvise", the usual desktop setting), glibc's heap asks for them when the tunable
// glibc.malloc.hugetlb=1 is set, and glibc reads its tunables only as a process starts. So the
// program starts itself again, once, first thing in main, with the tunable added to
// GLIBC_TUNABLES: same process id, arguments, open files and environment (the variable as it
// was; the programs it launches see nothing of this).
//
// Why: a picture, layer or texture made in fresh memory pays one page fault per 4 KB page, and
// on a virtual machine a page's first write can cost 11-15 µs; in 2 MB pages a 32 MB sheet takes
// 16 faults in place of 8,192 (a traverse of the map at the iPad's size: a quarter of the faults,
// fewer frames over budget). Resident memory stays what it was within a megabyte or two.
//
// Left alone: a kernel whose mode is "always" (every heap has them) or "never"; a GLIBC_TUNABLES
// that already names glibc.malloc.hugetlb (glibc.malloc.hugetlb=0 turns this off); a sanitizer's
// build (its own allocator ignores the tunable); a run under a tool that preloads itself
// (LD_PRELOAD: valgrind, heaptrack), which would lose the restarted process.
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The GLIBC_TUNABLES value to start again with, or nothing when the process should go on as it
// is. `current`: the variable's value, nullptr when unset. `kernelModes`: the text of
// /sys/kernel/mm/transparent_hugepage/enabled ("always [madvise] never"), empty when unreadable.
std::optional<std::string> hugePageTunables(const char* current, std::string_view kernelModes);

// Call first in main, before any thread starts. Returns when nothing is to change, in the process
// restarted (after putting the environment back), or when the restart failed (logged).
void restartWithHugePageHeap(char** argv);

}  // namespace plat
