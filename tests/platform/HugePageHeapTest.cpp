// The heap in huge pages: when the program starts itself again (only where the kernel gives huge
// pages on request, and never over a choice already in GLIBC_TUNABLES), and that the restarted
// program puts the environment back as it found it, so the programs it launches see nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/HugePageHeap.h"

namespace {

// Each case gives the current GLIBC_TUNABLES (nullptr for unset) and the kernel's transparent huge
// page mode line, where the bracketed word is the active mode. expected holds the tunables to
// restart with, or nullopt for no restart. In these cases a value comes only with madvise and no
// hugetlb setting yet. hugetlb=1 is then appended after any existing tunables with a colon, so
// "glibc.malloc.arena_max=2" becomes "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1". An empty
// kernel text gives nullopt.
TEST(HugePageHeapTest, StartsAgainOnlyWhereHugePagesAreGivenOnRequest) {
    struct Case {
        const char* name;
        const char* current;
        const char* kernelModes;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"madvise, no tunables", nullptr, "always [madvise] never\n", "glibc.malloc.hugetlb=1"},
        {"madvise, empty tunables", "", "always [madvise] never\n", "glibc.malloc.hugetlb=1"},
        {"madvise, other tunables kept", "glibc.malloc.arena_max=2", "always [madvise] never\n",
         "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"the player's own choice stands", "glibc.malloc.hugetlb=0", "always [madvise] never\n", std::nullopt},
        {"already asked, among others", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1", "always [madvise] never\n",
         std::nullopt},
        {"always: every heap has them", nullptr, "[always] madvise never\n", std::nullopt},
        {"never", nullptr, "always madvise [never]\n", std::nullopt},
        {"no such file", nullptr, "", std::nullopt},
    };
    for (const Case& c : cases) {
        // All cases share one EXPECT line, so the trace is what names the failing case.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::hugePageTunables(c.current, c.kernelModes), c.expected);
    }
}

// Saves and puts back the variables the restart uses, whatever a test does to them.
class HugePageHeapRestartTest : public ::testing::Test {
protected:
    // Entries are pushed in kVariables order, so saved_[i] belongs to kVariables[i] in TearDown.
    // An unset variable is stored as nullopt, kept apart from one set to the empty string.
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Set variables are written back with overwrite on and unset ones are removed, so a test's
    // changes cannot reach later tests in the same process.
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i]) {
                setenv(kVariables[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kVariables[i]);
            }
        }
    }
    // Returns nullopt for an unset variable, so a test can check that a variable is gone rather
    // than empty.
    static std::optional<std::string> variable(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }

    static constexpr const char* kVariables[] = {"GLIBC_TUNABLES", "ZELVANE_RESTARTED_FOR_HUGE_PAGES",
                                                 "ZELVANE_GLIBC_TUNABLES_BEFORE"};

private:
    std::vector<std::optional<std::string>> saved_;
};

// With the restart marker set, the call is expected to act as the restarted program and return. It
// puts GLIBC_TUNABLES back to the saved "before" value and removes both helper variables. argv
// holds only its terminating nullptr.
TEST_F(HugePageHeapRestartTest, TheRestartedProgramPutsBackTheTunablesItFound) {
    setenv("ZELVANE_RESTARTED_FOR_HUGE_PAGES", "1", 1);
    setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1", 1);
    setenv("ZELVANE_GLIBC_TUNABLES_BEFORE", "glibc.malloc.arena_max=2", 1);
    char* argv[] = {nullptr};
    plat::restartWithHugePageHeap(argv);
    EXPECT_EQ(variable("GLIBC_TUNABLES"), "glibc.malloc.arena_max=2");
    EXPECT_EQ(variable("ZELVANE_GLIBC_TUNABLES_BEFORE"), std::nullopt);
    EXPECT_EQ(variable("ZELVANE_RESTARTED_FOR_HUGE_PAGES"), std::nullopt);
}

// With no saved "before" value, GLIBC_TUNABLES was unset when the program first started, so it is
// expected to be removed, not left at hugetlb=1.
TEST_F(HugePageHeapRestartTest, TheRestartedProgramUnsetsTunablesThatWereNotSet) {
    setenv("ZELVANE_RESTARTED_FOR_HUGE_PAGES", "1", 1);
    setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
    unsetenv("ZELVANE_GLIBC_TUNABLES_BEFORE");
    char* argv[] = {nullptr};
    plat::restartWithHugePageHeap(argv);
    EXPECT_EQ(variable("GLIBC_TUNABLES"), std::nullopt);
    EXPECT_EQ(variable("ZELVANE_RESTARTED_FOR_HUGE_PAGES"), std::nullopt);
}

}  // namespace
