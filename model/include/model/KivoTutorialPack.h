#pragma once
// A tutorial pack: its key (levels name it, its completion flag is stored under it, analytics
// report it), the title of its button in the side menu, and its pages in order.
#include <memory>
#include <string>
#include <vector>

namespace zel {

class KivoTutorial;

class KivoTutorialPack {
public:
    using PageList = std::vector<std::shared_ptr<KivoTutorial>>;

    const std::string& buttonName() const { return buttonName_; }
    void setButtonName(std::string name) { buttonName_ = std::move(name); }
    const std::string& packName() const { return packName_; }
    void setPackName(std::string name) { packName_ = std::move(name); }
    // tutorialIndex 0 first.
    const PageList& tutorials() const { return tutorials_; }
    void addTutorial(std::shared_ptr<KivoTutorial> page) { tutorials_.push_back(std::move(page)); }

private:
    std::string buttonName_;
    std::string packName_;
    PageList tutorials_;
};

}  // namespace zel
