// System libraries opened when first needed: what binds, and what a missing library or function
// says.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/SharedLibrary.h"

namespace {

TEST(SharedLibrary, BindsTheLibrarysOwnFunctions) {
    plat::SharedLibrary maths("libm.so.6");
    ASSERT_TRUE(maths.loaded()) << maths.error();
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(maths.bind(cosine, "cos")) << maths.error();
    EXPECT_DOUBLE_EQ(cosine(0.5), std::cos(0.5));
    EXPECT_TRUE(maths.error().empty());
}

TEST(SharedLibrary, AMissingLibraryOrFunctionBindsNothingAndSaysWhich) {
    struct Case {
        const char* library;
        const char* function;
        const char* named;  // what the error must name
    };
    const Case cases[] = {
        {"libzelvane-no-such-library.so.0", "cos", "libzelvane-no-such-library.so.0"},
        {"libm.so.6", "zelvane_no_such_function", "zelvane_no_such_function"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.library) + " " + c.function);
        plat::SharedLibrary library(c.library);
        double (*function)(double) = +[](double x) { return x; };  // set before, cleared by the failure
        EXPECT_FALSE(library.bind(function, c.function));
        EXPECT_EQ(function, nullptr);
        EXPECT_NE(library.error().find(c.named), std::string::npos) << library.error();
    }
}

}  // namespace
