#pragma once
// The writing side of a keyed archive: an object's keys with their value types, in the order
// written. Writing the same key twice keeps the last value (at the first one's place).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Archivable.h"
#include "platform/Value.h"

namespace plat {

class Coder {
public:
    Coder();
    ~Coder();
    Coder(const Coder&) = delete;
    Coder& operator=(const Coder&) = delete;

    void encodeInteger(const std::string& key, std::int64_t value);
    void encodeBool(const std::string& key, bool value);
    void encodeDouble(const std::string& key, double value);
    void encodeString(const std::string& key, const std::string& value);
    // A text object that may be none.
    void encodeString(const std::string& key, const std::optional<std::string>& value);
    // A date (seconds since the Unix epoch).
    void encodeDate(const std::string& key, double date);
    // A date object that may be none.
    void encodeDate(const std::string& key, const std::optional<double>& date);
    // An explicit none.
    void encodeNull(const std::string& key);
    // Any plain value: lists and maps of numbers, texts, dates... keep every element's type,
    // so a layout cell stored as 7 comes back as 7 and one stored as "7" comes back as "7".
    void encodeValue(const std::string& key, const Value& value);
    // A nested archivable object; nullptr stores none.
    void encodeObject(const std::string& key, const Archivable* object);
    template <class T>
    void encodeObject(const std::string& key, const std::shared_ptr<T>& object) {
        encodeObject(key, static_cast<const Archivable*>(object.get()));
    }
    // A list of archivable objects (null entries store none).
    void encodeObjects(const std::string& key, const std::vector<const Archivable*>& objects);
    template <class T>
    void encodeObjects(const std::string& key, const std::vector<std::shared_ptr<T>>& objects) {
        std::vector<const Archivable*> raw;
        raw.reserve(objects.size());
        for (const auto& o : objects) raw.push_back(o.get());
        encodeObjects(key, raw);
    }

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace plat
