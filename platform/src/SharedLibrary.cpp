#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace plat {

namespace {

std::string lastLoaderError() {
    const char* text = dlerror();
    return text != nullptr ? text : "unknown error";
}

}  // namespace

SharedLibrary::SharedLibrary(const std::string& fileName) : fileName_(fileName) {
    // Symbols bound now, so a library that cannot run fails here, not at some later call; local,
    // so its names never stand in for another library's.
    handle_ = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) error_ = "cannot load " + fileName + ": " + lastLoaderError();
}

void* SharedLibrary::symbol(const char* name) {
    if (handle_ == nullptr) return nullptr;
    dlerror();  // a null symbol is told from a missing one by the error state
    void* found = dlsym(handle_, name);
    if (found == nullptr) error_ = fileName_ + " has no " + name + ": " + lastLoaderError();
    return found;
}

}  // namespace plat
