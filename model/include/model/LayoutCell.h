#pragma once
// A board layout: rows of cells, row 0 the bottom row, column 0 the leftmost. A cell holds a dot
// or tile code either as a number (built-in content) or as its decimal text (cells rewritten by the
// level editor or by the save of a level in play). Both forms mean the same code: every reader
// takes intValue(). The stored form is kept as it is through archives, so text stays text.
#include <compare>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace zel {

class LayoutCell {
public:
    LayoutCell(int number) : value_(number) {}  // NOLINT: content tables list plain numbers
    static LayoutCell text(std::string decimalText) { return LayoutCell(std::move(decimalText)); }

    bool isNumber() const { return std::holds_alternative<int>(value_); }
    bool isText() const { return !isNumber(); }
    // The code: a number as is; a text by the integer its text begins with (leading blanks and
    // a sign allowed, clamped to the 32-bit range), 0 when it begins with none.
    int intValue() const;
    // The stored text; empty for a number cell.
    const std::string& textValue() const;
    // False only for a text that is not exactly the decimal text of a 32-bit integer, which no
    // writer produces: such a cell comes from a damaged record.
    bool isWellFormed() const;

    // Cells compare as stored: the number 9 and the text "9" differ. Numbers order before texts.
    bool operator==(const LayoutCell&) const = default;
    std::strong_ordering operator<=>(const LayoutCell& other) const;

private:
    explicit LayoutCell(std::string decimalText) : value_(std::move(decimalText)) {}
    std::variant<int, std::string> value_;
};

using LayoutRow = std::vector<LayoutCell>;
using Layout = std::vector<LayoutRow>;
// Layouts are immutable values shared by reference: a level's initial and current layout are one
// object until a save or the editor sets a new one.
using LayoutRef = std::shared_ptr<const Layout>;

LayoutRef makeLayout(Layout rows);
LayoutRef makeLayout(std::initializer_list<LayoutRow> rows);

// The integer a text begins with, read the way the platform's text-to-integer conversion does.
int leadingInteger(const std::string& text);

}  // namespace zel
