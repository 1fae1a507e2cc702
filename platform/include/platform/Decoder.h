#pragma once
// The reading side of a keyed archive.
// Every decode answers nullopt / nullptr when the key is absent (callers apply their defaults)
// or holds an explicit none. A key that holds a value of another type, an integer out of range,
// or an object of an unknown class marks the whole decode as failed: the archive is then
// treated as damaged (see KeyedArchiver), never half-read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Archivable.h"
#include "platform/Value.h"

namespace plat {

class Decoder {
public:
    struct Node;  // the archived object being read (internal)
    Decoder(const Node& node, std::string className);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    const std::string& className() const { return className_; }
    bool containsValueForKey(const std::string& key) const;

    std::optional<std::int64_t> decodeInteger(const std::string& key);
    // An integer that must fit 32 bits.
    std::optional<std::int32_t> decodeInt32(const std::string& key);
    // Reads a bool, or an integer as non-zero.
    std::optional<bool> decodeBool(const std::string& key);
    // Reads a double or an integer.
    std::optional<double> decodeDouble(const std::string& key);
    std::optional<std::string> decodeString(const std::string& key);
    std::optional<double> decodeDate(const std::string& key);
    // Any plain value as stored (a stored none gives a null Value). Objects are not values.
    std::optional<Value> decodeValue(const std::string& key);
    // A nested object built by its class's factory.
    std::shared_ptr<Archivable> decodeObject(const std::string& key);
    // A nested object that must be a T (another class fails the decode).
    template <class T>
    std::shared_ptr<T> decodeObjectOfClass(const std::string& key) {
        auto object = decodeObject(key);
        if (!object) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (!typed) fail("key \"" + key + "\" holds an object of an unexpected class " + object->archiveClassName());
        return typed;
    }
    // A nested object whose damage does not spoil this one: when the key holds anything but a
    // readable object (another type, a failed decode of its own, another class than T), the
    // answer is none with the reason in `damage`, and this decode goes on unharmed.
    std::shared_ptr<Archivable> decodeSeparableObject(const std::string& key, std::string& damage);
    template <class T>
    std::shared_ptr<T> decodeSeparableObjectOfClass(const std::string& key, std::string& damage) {
        auto object = decodeSeparableObject(key, damage);
        if (!object) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (!typed) damage = "key \"" + key + "\" holds an object of an unexpected class " + object->archiveClassName();
        return typed;
    }
    // A list of nested objects; nullopt when absent or none.
    std::optional<std::vector<std::shared_ptr<Archivable>>> decodeObjects(const std::string& key);
    template <class T>
    std::optional<std::vector<std::shared_ptr<T>>> decodeObjectsOfClass(const std::string& key) {
        auto objects = decodeObjects(key);
        if (!objects) return std::nullopt;
        std::vector<std::shared_ptr<T>> typed;
        typed.reserve(objects->size());
        for (auto& o : *objects) {
            auto t = std::dynamic_pointer_cast<T>(o);
            if (o && !t) {
                fail("key \"" + key + "\" holds an object of an unexpected class " + o->archiveClassName());
                return std::nullopt;
            }
            typed.push_back(std::move(t));
        }
        return typed;
    }

    // True while the archive is read for a look (KeyedArchiver::lookAtObjectWithFile): a class
    // then builds its object as stored, mended as it must be to hold together, and changes nothing
    // else: no setting, no file, no timer, no notice, nothing told to the services.
    bool isForALook() const;

    // Marks the decode as failed (factories call it on values they cannot accept).
    void fail(const std::string& reason);
    bool failed() const { return failed_; }
    const std::string& failureReason() const { return failureReason_; }

private:
    const Node& node_;
    std::string className_;
    bool failed_ = false;
    std::string failureReason_;
};

} // namespace plat
