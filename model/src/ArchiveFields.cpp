/*
 * Converts integer lists and board layouts to and from the archive's value trees. A list is
 * written as an array of integers, and a layout as an array of rows of cells. Decoding reverses
 * this; on malformed data it calls the decoder's fail and returns an empty list or no layout.
 */
#include "ArchiveFields.h"

#include <climits>

namespace zel {

namespace {

// Rejects non-integers and integers outside the 32-bit range (such as 2^31), so the casts to int
// below never change the value.
bool fitsInt32(const plat::Value& value) {
    return value.isInteger() && value.asInteger() >= INT_MIN && value.asInteger() <= INT_MAX;
}

// Keeps the stored form, so a text cell "9" is written as a string, not the number 9, and reads
// back as text.
plat::Value cellValue(const LayoutCell& cell) {
    return cell.isNumber() ? plat::Value(cell.intValue()) : plat::Value(cell.textValue());
}

}  // namespace

void encodeIntegerList(plat::Coder& coder, const std::string& key, const std::vector<int>& list) {
    plat::Value::Array values(list.begin(), list.end());
    coder.encodeValue(key, plat::Value(std::move(values)));
}

std::vector<int> decodeIntegerList(plat::Decoder& decoder, const std::string& key) {
    const std::optional<plat::Value> stored = decoder.decodeValue(key);
    std::vector<int> list;
    // An absent or null key reads as an empty list, with no failure.
    if (!stored || stored->isNull()) return list;
    if (!stored->isArray()) {
        decoder.fail("key \"" + key + "\" is not a list of integers");
        return list;
    }
    for (const plat::Value& element : stored->asArray()) {
        if (!fitsInt32(element)) {
            decoder.fail("key \"" + key + "\" holds " + element.debugDescription() + " where a 32-bit integer belongs");
            // One bad element drops the whole list rather than returning the part read so far.
            return {};
        }
        list.push_back(static_cast<int>(element.asInteger()));
    }
    return list;
}

void encodeLayout(plat::Coder& coder, const std::string& key, const LayoutRef& layout) {
    if (!layout) {
        coder.encodeNull(key);
        return;
    }
    plat::Value::Array rows;
    rows.reserve(layout->size());
    for (const LayoutRow& row : *layout) {
        plat::Value::Array cells;
        cells.reserve(row.size());
        for (const LayoutCell& cell : row) cells.push_back(cellValue(cell));
        rows.emplace_back(std::move(cells));
    }
    coder.encodeValue(key, plat::Value(std::move(rows)));
}

LayoutRef decodeLayout(plat::Decoder& decoder, const std::string& key) {
    const std::optional<plat::Value> stored = decoder.decodeValue(key);
    // Null pairs with the encodeNull that encodeLayout writes for a missing layout.
    if (!stored || stored->isNull()) return nullptr;
    const auto fail = [&](const std::string& what) {
        decoder.fail("layout \"" + key + "\": " + what);
        return nullptr;
    };
    if (!stored->isArray()) return fail("not a list of rows");
    Layout layout;
    layout.reserve(stored->asArray().size());
    for (const plat::Value& storedRow : stored->asArray()) {
        if (!storedRow.isArray()) return fail("a row is not a list of cells");
        LayoutRow row;
        row.reserve(storedRow.asArray().size());
        for (const plat::Value& storedCell : storedRow.asArray()) {
            if (fitsInt32(storedCell)) {
                row.emplace_back(static_cast<int>(storedCell.asInteger()));
            } else if (storedCell.isString()) {
                row.push_back(LayoutCell::text(storedCell.asString()));
            } else {
                // Non-integer numbers, such as 1.5, and integers beyond 32 bits end here.
                return fail("cell " + storedCell.debugDescription() + " is neither a code nor its text");
            }
        }
        layout.push_back(std::move(row));
    }
    return makeLayout(std::move(layout));
}

}  // namespace zel
