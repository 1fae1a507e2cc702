/*
 * Builds a touch button from one background node per state and a single title node, all parented
 * to an internal holder that the button scales for its zoom feedback while its own children stay
 * put. Look setters store colours and opacities per state, falling back to Normal, and refreshLook
 * shows the current state's background and tints it and the title. Content size follows the
 * largest part until setContentSize fixes it, and layoutParts centres every part. The touch
 * callbacks follow one touch id, drive the highlighted flag and pass events through sendEvent to
 * the target and handlers.
 */
#include "fw/Button.h"

#include <algorithm>
#include <cmath>

#include "fw/Label.h"
#include "fw/ScaleTo.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrame.h"
#include "fw/TouchClipping.h"
#include "fw/Touch.h"

namespace fw {

namespace {

// Tag on the zoom ScaleTo, so a new zoom stops only the previous zoom and no other action the
// holder runs.
constexpr int kZoomActionTag = 0x5a00;
constexpr Color4F kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Clamps to 0..1 and rounds to a byte: 0.5 gives 127.5, rounded to 128, and -0.2 gives 0.
std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

Color3B toColor3B(Color4F color) { return {channel(color.r), channel(color.g), channel(color.b)}; }

Color4F toColor4F(Color3B color) {
    return {static_cast<float>(color.r) / 255.0f, static_cast<float>(color.g) / 255.0f,
            static_cast<float>(color.b) / 255.0f, 1.0f};
}

// Anchors the part at its middle and places that at the middle of the given size, so parts of any
// size share one centre.
void centre(Node& part, Size in) {
    part.setAnchorPoint({0.5f, 0.5f});
    part.setPosition(in.width / 2, in.height / 2);
}

// Absolute scale, so a flipped part still counts with its full size: width 40 at scaleX -1.5 gives
// 60.
Size scaledSize(const Node& node) {
    return {node.contentSize().width * std::fabs(node.scaleX()), node.contentSize().height * std::fabs(node.scaleY())};
}

}  // namespace

template <class T>
T Button::PerState<T>::get(State state) const {
    const auto it = others.find(state);
    return it != others.end() ? it->second : normal;
}

template <class T>
void Button::PerState<T>::set(State state, T value) {
    // Normal lives outside the map, so get always has a value to fall back on.
    if (state == State::Normal) {
        normal = value;
    } else {
        others[state] = value;
    }
}

std::shared_ptr<Button> Button::create(std::shared_ptr<Node> title, std::shared_ptr<Node> background) {
    auto button = std::make_shared<Button>();
    if (background) button->setBackgroundNode(std::move(background), State::Normal);
    if (title) button->setTitleNode(std::move(title));
    return button;
}

std::shared_ptr<Button> Button::buttonWithTitle(const std::string& title) {
    auto button = std::make_shared<Button>();
    button->initWithTitle(title);
    return button;
}

std::shared_ptr<Button> Button::buttonWithTitle(const std::string& title, const std::string& fontName, float fontSize) {
    auto button = std::make_shared<Button>();
    button->initWithTitle(title, fontName, fontSize);
    return button;
}

std::shared_ptr<Button> Button::buttonWithTitle(const std::string& title, std::shared_ptr<SpriteFrame> frame) {
    auto button = std::make_shared<Button>();
    button->initWithTitle(title, std::move(frame));
    return button;
}

std::shared_ptr<Button> Button::buttonWithTitle(const std::string& title, std::shared_ptr<SpriteFrame> frame,
                                                std::shared_ptr<SpriteFrame> highlightedFrame,
                                                std::shared_ptr<SpriteFrame> disabledFrame) {
    auto button = std::make_shared<Button>();
    button->initWithTitle(title, std::move(frame), std::move(highlightedFrame), std::move(disabledFrame));
    return button;
}

void Button::initWithTitle(const std::string& title) { initWithTitle(title, kDefaultTitleFont, kDefaultTitleFontSize); }

void Button::initWithTitle(const std::string& title, const std::string& fontName, float fontSize) {
    setTitleNode(Label::create(title, fontName, fontSize));
}

void Button::initWithTitle(const std::string& title, std::shared_ptr<SpriteFrame> frame) {
    // Null highlighted and disabled frames remove any background those states already had.
    Button::initWithTitle(title, std::move(frame), nullptr, nullptr);
}

void Button::initWithTitle(const std::string& title, std::shared_ptr<SpriteFrame> frame,
                           std::shared_ptr<SpriteFrame> highlightedFrame, std::shared_ptr<SpriteFrame> disabledFrame) {
    // Title first, then one frame per state; a null frame clears that state's own background, so
    // the state then shows Normal's.
    Button::initWithTitle(title);
    setBackgroundSpriteFrame(std::move(frame), State::Normal);
    setBackgroundSpriteFrame(std::move(highlightedFrame), State::Highlighted);
    setBackgroundSpriteFrame(std::move(disabledFrame), State::Disabled);
}

Button::Button() : holder_(Node::create()) {
    // White tint and full opacity are the fallbacks for every state with no value of its own.
    backgroundColors_.normal = kWhite;
    backgroundOpacities_.normal = 1.0f;
    titleColors_.normal = kWhite;
    titleOpacities_.normal = 1.0f;
    setAnchorPoint({0.5f, 0.5f});
    holder_->setAnchorPoint({0.5f, 0.5f});
    setTouchPriority(kDefaultTouchPriority);
    setUserInteractionEnabled(true);
    // Below the owner's own children (icons, badges), which draw over background and title.
    addChild(holder_, -1);
}

Button::~Button() = default;

// ---- Look -----------------------------------------------------------------------------------

void Button::setBackgroundNode(std::shared_ptr<Node> background, State state) {
    // Passing the node already set is a no-op; any other node first detaches the old one, and
    // nullptr just removes the state's background.
    const auto old = backgrounds_.find(state);
    if (old != backgrounds_.end()) {
        if (old->second == background) return;
        old->second->removeFromParent();
        backgrounds_.erase(old);
    }
    if (background) {
        background->removeFromParent();
        // Z order 0 keeps every background below the title at 1.
        holder_->addChild(background, 0);
        backgrounds_[state] = std::move(background);
    }
    // Order matters: size from the parts, centre them at that size, then choose which background
    // shows and tint it.
    sizeToParts();
    layoutParts();
    refreshLook();
}

std::shared_ptr<Node> Button::backgroundNode(State state) const {
    const auto it = backgrounds_.find(state);
    return it != backgrounds_.end() ? it->second : nullptr;
}

std::shared_ptr<Node> Button::currentBackgroundNode() const {
    // A state without its own background shows Normal's; e.g. Highlighted with only a Normal
    // background keeps that one.
    if (auto own = backgroundNode(state())) return own;
    return backgroundNode(State::Normal);
}

void Button::setBackgroundSpriteFrame(std::shared_ptr<SpriteFrame> frame, State state) {
    if (!frame) {
        setBackgroundNode(nullptr, state);
        return;
    }
    // Only a Sprite already set for this very state gets its frame swapped in place; any other
    // node is replaced by a new Sprite.
    if (auto sprite = std::dynamic_pointer_cast<Sprite>(backgroundNode(state))) {
        sprite->setDisplayFrame(std::move(frame));
        sizeToParts();
        layoutParts();
        return;
    }
    setBackgroundNode(Sprite::createWithSpriteFrame(std::move(frame)), state);
}

std::shared_ptr<SpriteFrame> Button::backgroundSpriteFrame(State state) const {
    const auto sprite = std::dynamic_pointer_cast<Sprite>(backgroundNode(state));
    return sprite ? sprite->displayFrame() : nullptr;
}

void Button::setBackgroundColor(Color4F color, State state) {
    backgroundColors_.set(state, color);
    refreshLook();
}

Color4F Button::backgroundColor(State state) const { return backgroundColors_.get(state); }

void Button::setBackgroundOpacity(float opacity, State state) {
    backgroundOpacities_.set(state, opacity);
    refreshLook();
}

float Button::backgroundOpacity(State state) const { return backgroundOpacities_.get(state); }

void Button::setTitleNode(std::shared_ptr<Node> title) {
    // The same node is a no-op; the old title is detached before the new one goes in at z 1, above
    // the backgrounds.
    if (title_ == title) return;
    if (title_) title_->removeFromParent();
    title_ = std::move(title);
    if (title_) {
        title_->removeFromParent();
        holder_->addChild(title_, 1);
    }
    sizeToParts();
    layoutParts();
    refreshLook();
}

std::shared_ptr<Label> Button::titleLabel() const { return std::dynamic_pointer_cast<Label>(title_); }

std::string Button::title() const {
    const auto label = titleLabel();
    return label ? label->string() : std::string();
}

void Button::setTitle(const std::string& title) {
    const auto label = titleLabel();
    // Without a Label title, a new Label in the default font replaces whatever title node was set.
    if (!label) {
        initWithTitle(title, kDefaultTitleFont, kDefaultTitleFontSize);
        return;
    }
    label->setString(title);
    // New text can change the label's size, so resize and recentre; colours stay as they were.
    sizeToParts();
    layoutParts();
}

void Button::setTitleFont(const std::string& fontName, float fontSize) {
    const auto label = titleLabel();
    if (!label) return;
    label->setFontName(fontName);
    label->setFontSize(fontSize);
    sizeToParts();
    layoutParts();
}

void Button::setTitleColor(Color4F color, State state) {
    titleColors_.set(state, color);
    refreshLook();
}

Color4F Button::titleColor(State state) const { return titleColors_.get(state); }

void Button::setTitleOpacity(float opacity, State state) {
    titleOpacities_.set(state, opacity);
    refreshLook();
}

float Button::titleOpacity(State state) const { return titleOpacities_.get(state); }

void Button::setColor(Color3B color) { setTitleColor(toColor4F(color), State::Normal); }

void Button::setContentSize(Size size) {
    // Marks the size as given, so sizeToParts stops following the parts.
    explicitSize_ = true;
    Node::setContentSize(size);
    layoutParts();
}

void Button::sizeToParts() {
    // Only the Normal background and the title count: with a 100x40 background and an 80x20 title
    // the button is 100x40, and a bigger Highlighted background just overflows.
    if (explicitSize_) return;
    Size size;
    for (const auto& part : {backgroundNode(State::Normal), title_}) {
        if (!part) continue;
        const Size partSize = scaledSize(*part);
        size.width = std::max(size.width, partSize.width);
        size.height = std::max(size.height, partSize.height);
    }
    Node::setContentSize(size);
}

void Button::layoutParts() {
    const Size size = contentSize();
    // The holder covers the button and sits at its centre with a middle anchor, so its zoom scales
    // around the button's centre.
    holder_->setContentSize(size);
    holder_->setPosition(size.width / 2, size.height / 2);
    // Every background is centred, hidden ones too, so a state change needs no new layout.
    for (const auto& [state, background] : backgrounds_) centre(*background, size);
    if (title_) centre(*title_, size);
}

void Button::refreshLook() {
    const State shown = state();
    const std::shared_ptr<Node> current = currentBackgroundNode();
    for (const auto& [state, background] : backgrounds_) background->setVisible(background == current);
    if (current) {
        const Color4F tint = backgroundColors_.get(shown);
        current->setColor(toColor3B(tint));
        // The colour's alpha multiplies the state's opacity: opacity 0.8 with alpha 0.5 gives 0.4.
        current->setOpacity(backgroundOpacities_.get(shown) * tint.a);
    }
    if (title_) {
        const Color4F colour = titleColors_.get(shown);
        title_->setColor(toColor3B(colour));
        title_->setOpacity(titleOpacities_.get(shown) * colour.a);
    }
    applyZoom();
}

void Button::applyZoom() {
    // Zooms only while highlighted and enabled with zoomOnTouchDown_ on; zoomed_ keeps a refresh
    // from restarting a zoom already under way.
    const bool zoom = zoomOnTouchDown_ && highlighted_ && enabled_;
    if (zoom == zoomed_) return;
    zoomed_ = zoom;
    // The running zoom is stopped so the new ScaleTo starts from whatever scale the holder has
    // reached.
    holder_->stopActionByTag(kZoomActionTag);
    auto action = ScaleTo::create(kZoomDuration, zoom ? kZoomScale : 1.0f);
    action->setTag(kZoomActionTag);
    holder_->runAction(action);
}

// ---- State ----------------------------------------------------------------------------------

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    refreshLook();
}

void Button::setSelected(bool selected) {
    selected_ = selected;
    refreshLook();
}

void Button::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    refreshLook();
}

Button::State Button::state() const {
    // Disabled wins over Highlighted, which wins over Selected: a disabled button mid-touch shows
    // Disabled.
    if (!enabled_) return State::Disabled;
    if (highlighted_) return State::Highlighted;
    if (selected_) return State::Selected;
    return State::Normal;
}

// ---- Actions --------------------------------------------------------------------------------

void Button::setTarget(Handler action) { target_ = std::move(action); }

void Button::addEventHandler(Event event, Handler handler) {
    if (handler) handlers_[event].push_back(std::move(handler));
}

void Button::removeEventHandlers(Event event) { handlers_.erase(event); }

void Button::sendEvent(Event event) {
    // A disabled button sends no event at all, touch ends included.
    if (!enabled_) return;
    // A copy: handlers may add or remove handlers, or drop the button's last owner.
    const std::shared_ptr<Node> keepAlive = shared_from_this();
    // The target runs only on TouchUpInside, and before the event handlers.
    if (event == Event::TouchUpInside && target_) {
        const Handler target = target_;
        target(*this);
    }
    const auto it = handlers_.find(event);
    if (it == handlers_.end()) return;
    const std::vector<Handler> handlers = it->second;
    for (const auto& handler : handlers) handler(*this);
}

// ---- Touch ----------------------------------------------------------------------------------

bool Button::hitTest(Vec2 worldPoint) const {
    // Inside the node's bounds and not cut off by an enclosing clip, as TouchClipping judges it.
    return Node::hitTest(worldPoint) && !TouchClipping::isClippedAway(*this, worldPoint);
}

void Button::touchEntered(const Touch&) {
    if (!enabled_) return;
    // While tracked, the hit area grows beyond the resting expansion so a finger drifting just
    // past the edge still counts as inside.
    setHitAreaExpansion(restingExpansion_ + kDefaultTrackingTouchExpansion);
    setHighlighted(true);
}

void Button::touchExited(const Touch&) { setHighlighted(false); }

bool Button::touchBegan(const Touch& touch) {
    // One touch at a time: a second touch, or any while touchLocked_, is refused.
    if (trackedTouchId_ || touchLocked_) return false;
    trackedTouchId_ = touch.id();
    // Saved before touchEntered widens the hit area, so finishTracking can put it back.
    restingExpansion_ = hitAreaExpansion();
    touchInside_ = true;
    touchEntered(touch);
    sendEvent(Event::TouchDown);
    return true;
}

void Button::touchMoved(const Touch& touch) {
    if (trackedTouchId_ != touch.id()) return;
    const bool inside = hitTest(touch.location());
    // Enter and exit events fire only on a change of side; DragInside or DragOutside fires on
    // every move.
    if (inside != touchInside_) {
        touchInside_ = inside;
        if (inside) {
            touchEntered(touch);
            sendEvent(Event::DragEnter);
        } else {
            touchExited(touch);
            sendEvent(Event::DragExit);
        }
    }
    if (trackedTouchId_ != touch.id()) return;  // a handler cancelled the touch
    sendEvent(inside ? Event::DragInside : Event::DragOutside);
}

void Button::touchEnded(const Touch& touch) {
    if (trackedTouchId_ != touch.id()) return;
    // Tested before finishTracking shrinks the hit area, so the release is judged with the widened
    // area the drag used.
    const bool inside = hitTest(touch.location());
    finishTracking();
    // Sent after tracking ends, so handlers see the button no longer highlighted.
    sendEvent(inside ? Event::TouchUpInside : Event::TouchUpOutside);
}

void Button::touchCancelled(const Touch& touch) {
    if (trackedTouchId_ != touch.id()) return;
    finishTracking();
    sendEvent(Event::TouchCancel);
}

void Button::finishTracking() {
    trackedTouchId_.reset();
    touchInside_ = false;
    setHitAreaExpansion(restingExpansion_);
    setHighlighted(false);
}

}  // namespace fw
