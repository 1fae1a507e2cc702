/*
 * Wraps a dot in a chain entry, and the factory moves the given pointer into it.
 */
#include "board/DotInConnection.h"

namespace zel {

std::shared_ptr<DotInConnection> DotInConnection::connectionWithDot(DotPtr dot) {
    auto entry = std::make_shared<DotInConnection>();
    entry->setDot(std::move(dot));
    return entry;
}

}  // namespace zel
