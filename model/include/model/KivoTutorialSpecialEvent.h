#pragma once
// One scripted event of a tutorial board page: drop a helping dot into a column, top up every
// column with zezu of one colour, rebuild the board from the page's layouts, or only change the
// page's text. The tutorial scene performs a page's events in list order; which of them wait for
// the page timer and which answer a move is the scene's rule.
#include <memory>
#include <optional>
#include <string>

namespace zel {

class KivoTutorialSpecialEvent {
public:
    enum Type : int { kAddDot = 0, kFillColumns = 1, kRebuildBoard = 2, kChangeText = 3 };

    // A dot of the dot code falls into the column (0 = left).
    static std::shared_ptr<KivoTutorialSpecialEvent> specialEventAddDotColorIndex(int colorIndex, int col);
    // Every column that has room is filled with zezu of the dot code.
    static std::shared_ptr<KivoTutorialSpecialEvent> specialEventFillInZezuOfColorIndex(int colorIndex);
    static std::shared_ptr<KivoTutorialSpecialEvent> specialEventRebuildBoard();
    static std::shared_ptr<KivoTutorialSpecialEvent> specialEventJustChangeText();

    int type() const { return type_; }
    int col() const { return col_; }
    int colorIndex() const { return colorIndex_; }
    // The page's new text when the event is performed; none leaves the text as it is.
    const std::optional<std::string>& textCopy() const { return textCopy_; }
    void setTextCopy(std::optional<std::string> text) { textCopy_ = std::move(text); }
    // Seconds; read for text events only: a non-zero value restarts the page timer.
    float time() const { return time_; }
    void setTime(float seconds) { time_ = seconds; }

    explicit KivoTutorialSpecialEvent(int type) : type_(type) {}

private:
    int type_ = kAddDot;
    int col_ = 0;
    int colorIndex_ = 0;
    std::optional<std::string> textCopy_;
    float time_ = 0.0f;
};

}  // namespace zel
