// zelvane-levels: prints every registered level to standard output as one JSON array in global order.
#include <cstdio>

#include "LevelsJson.h"
#include "levels/BuiltInPacks.h"

int main() {
    zel::installBuiltInPacks();
    const auto text = zel::registryJsonText(zel::KivoPuzzlePackFactory::sharedFactory());
    std::fputs(text.c_str(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}
