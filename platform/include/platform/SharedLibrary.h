#pragma once
// A system library opened when first needed rather than at the program's start. The optional
// libraries (sound, HTTP, JPEG) pull in dozens of others between them; loading those before main()
// was a fifth of the processor time before the first frame. A caller keeps the library's header
// for its types and binds the functions it calls:
//
//   plat::SharedLibrary curl("libcurl.so.4");
//   CURLM* (*multiInit)() = nullptr;
//   if (!curl.bind(multiInit, "curl_multi_init")) plat::logError("{}", curl.error());
//
// A library is never closed: its threads and handlers may outlive any one user, and the process
// keeps it as it would a linked one.
#include <string>

namespace plat {

class SharedLibrary {
public:
    // Opens the library by its file name (as the dynamic loader finds it: a soname such as
    // "libcurl.so.4", or a path). Whether it opened: loaded(); why not: error().
    explicit SharedLibrary(const std::string& fileName);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string& fileName() const { return fileName_; }
    // Why the library or the last symbol asked for could not be had; empty while all went well.
    const std::string& error() const { return error_; }

    // Sets `function` to the library's function `name`: false (function null, the reason in
    // error()) when the library did not open or has no such symbol.
    template <typename Function>
    bool bind(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name);

    std::string fileName_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace plat
