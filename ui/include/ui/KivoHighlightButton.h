#pragma once
// A game button that carries any object for its owner's use (which item of a list it stands for).
#include <any>
#include <memory>

#include "ui/KPBaseButton.h"

namespace zel {

class KivoHighlightButton : public KPBaseButton {
public:
    static std::shared_ptr<KivoHighlightButton> create() { return std::make_shared<KivoHighlightButton>(); }

    const std::any& callbackData() const { return callbackData_; }
    void setCallbackData(std::any data) { callbackData_ = std::move(data); }

private:
    std::any callbackData_;
};

}  // namespace zel
