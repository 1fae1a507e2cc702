#include <string>

#include "sandbox/SandboxNodes.h"
#include "sandbox/SandboxPages.h"

namespace sandbox {
namespace {

struct WidgetCard {
    const char* name;
    const char* status;
};

// The framework's widgets get a card each; a card shows its widget once the framework offers it.
constexpr WidgetCard kCards[] = {
    {"Button", "not in the framework yet"},
    {"Scroll view", "not in the framework yet"},
    {"Clipping node", "not in the framework yet"},
    {"Particles", "not in the framework yet"},
};

}  // namespace

void buildWidgetsPage(fw::Scene& page) {
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);
    const float cardHeight = (view.height - 60 * unit) / static_cast<float>(std::size(kCards));
    float top = view.height - 44 * unit;
    for (const auto& card : kCards) {
        auto box = BoxNode::create({view.width - 24 * unit, cardHeight - 10 * unit}, {46, 54, 66});
        box->setPosition(12 * unit, top - cardHeight + 10 * unit);
        page.addChild(box);
        auto name = makeCaption(card.name, "GothamMedium", 13 * unit, {220, 224, 230});
        name->setAnchorPoint({0.0f, 1.0f});
        name->setPosition(10 * unit, box->contentSize().height - 8 * unit);
        box->addChild(name);
        auto status = makeCaption(card.status, "GothamBook", 10 * unit, {140, 150, 165});
        status->setAnchorPoint({0.0f, 1.0f});
        status->setPosition(10 * unit, box->contentSize().height - 28 * unit);
        box->addChild(status);
        top -= cardHeight;
    }
}

}  // namespace sandbox
