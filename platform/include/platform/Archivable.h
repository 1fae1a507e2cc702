#pragma once
// An object that can be written into a keyed archive.
// Decoding goes through a factory registered by class name (KeyedArchiver::registerClass),
// which builds the right subclass from a Decoder.
#include <string>

namespace plat {

class Coder;

class Archivable {
public:
    virtual ~Archivable() = default;
    // The name the archive stores and the registry knows the class by.
    virtual std::string archiveClassName() const = 0;
    // Writes the object's keys.
    virtual void encodeWithCoder(Coder& coder) const = 0;
};

} // namespace plat
