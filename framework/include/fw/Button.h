#pragma once
// A push button: a background and a title that change with the button's state, and actions run by
// touches on it.
//
// Look: one background node per state (a state without one shows the normal state's), a tint colour
// and an opacity per state for the background, a colour and an opacity per state for the title. The
// background and title sit centred in the button (their anchor points are set to the middle). Unless
// the owner sets a content size, the button is as large as its normal background or its title,
// whichever is larger. The anchor point of a button is its centre.
//
// State shown: disabled when not enabled, else highlighted while pressed, else selected when
// selected, else normal. The state numbers are those of the control-state masks (1, 2, 4, 8).
//
// Touches: a touch that begins on the button (its content rectangle grown by the hit area expansion
// on every side) is claimed, also by a disabled button, so that it does not fall through to what
// lies behind. While the touch is held the base button grows the area by 70 points more, so a
// finger that wanders a little stays inside. touchEntered() runs when the touch begins and each time
// it moves back onto the button, touchExited() each time it leaves; overrides decide what pressing
// means.
// Release inside an enabled button runs the target and the TouchUpInside handlers. A disabled
// button runs no handlers at all. Touches on parts hidden by a clipping ancestor (a scroll view's
// window) do not count as on the button.
//
// Handlers and targets run after the button has settled its state (no longer highlighted); they may
// remove or disable the button.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/Geometry.h"
#include "fw/Node.h"

namespace fw {

class Label;
class SpriteFrame;

class Button : public Node {
public:
    enum class State { Normal = 1, Highlighted = 2, Disabled = 4, Selected = 8 };
    enum class Event {
        TouchDown,       // a touch began on an enabled button
        DragInside,      // the held touch moved and is inside the area
        DragOutside,     // the held touch moved and is outside the area
        DragEnter,       // the held touch came back onto the area
        DragExit,        // the held touch left the area
        TouchUpInside,   // released inside (after the target)
        TouchUpOutside,  // released outside
        TouchCancel,     // the touch was cancelled (a scroll view took it, the button left the scene)
    };
    using Handler = std::function<void(Button&)>;

    static constexpr int kDefaultTouchPriority = 0;
    static constexpr float kDefaultTrackingTouchExpansion = 70.0f;  // points on every side
    static constexpr float kZoomScale = 1.1f;
    static constexpr double kZoomDuration = 0.1;  // seconds

    static constexpr const char* kDefaultTitleFont = "Helvetica";
    static constexpr float kDefaultTitleFontSize = 14.0f;

    // Any nodes as title and normal background; either may be null.
    static std::shared_ptr<Button> create(std::shared_ptr<Node> title = nullptr, std::shared_ptr<Node> background = nullptr);
    // A text title (a Label, in the default font unless one is given) and backgrounds of sprites
    // showing the frames; null frames leave those states without a background of their own.
    static std::shared_ptr<Button> buttonWithTitle(const std::string& title);
    static std::shared_ptr<Button> buttonWithTitle(const std::string& title, const std::string& fontName, float fontSize);
    static std::shared_ptr<Button> buttonWithTitle(const std::string& title, std::shared_ptr<SpriteFrame> frame);
    static std::shared_ptr<Button> buttonWithTitle(const std::string& title, std::shared_ptr<SpriteFrame> frame,
                                                   std::shared_ptr<SpriteFrame> highlightedFrame,
                                                   std::shared_ptr<SpriteFrame> disabledFrame);

    Button();
    ~Button() override;

    // The factories' work, for buttons made with the constructor (subclasses build themselves so).
    void initWithTitle(const std::string& title);
    void initWithTitle(const std::string& title, const std::string& fontName, float fontSize);
    virtual void initWithTitle(const std::string& title, std::shared_ptr<SpriteFrame> frame);
    void initWithTitle(const std::string& title, std::shared_ptr<SpriteFrame> frame,
                       std::shared_ptr<SpriteFrame> highlightedFrame, std::shared_ptr<SpriteFrame> disabledFrame);

    // ---- Look per state ---------------------------------------------------------------------
    void setBackgroundNode(std::shared_ptr<Node> background, State state);
    // The node set for exactly that state, or nullptr.
    std::shared_ptr<Node> backgroundNode(State state) const;
    // The background shown now (the state's, else the normal one), or nullptr.
    std::shared_ptr<Node> currentBackgroundNode() const;

    // Shows the frame as the state's background: the state's sprite shows it, or a new sprite does.
    // A null frame removes the state's background.
    void setBackgroundSpriteFrame(std::shared_ptr<SpriteFrame> frame, State state);
    // The frame the state's background sprite shows (nullptr when it has none, or not a sprite).
    std::shared_ptr<SpriteFrame> backgroundSpriteFrame(State state) const;

    // The background tint of a state. The alpha multiplies the state's background opacity.
    void setBackgroundColor(Color4F color, State state);
    Color4F backgroundColor(State state) const;
    void setBackgroundOpacity(float opacity, State state);
    float backgroundOpacity(State state) const;

    void setTitleNode(std::shared_ptr<Node> title);
    const std::shared_ptr<Node>& titleNode() const { return title_; }
    // The title node when it is a text label, else nullptr.
    std::shared_ptr<Label> titleLabel() const;
    // The title text ("" without a text title). Setting it on a button without a text title
    // makes one in the default font.
    std::string title() const;
    void setTitle(const std::string& title);
    // The text title's font (nothing happens without a text title).
    void setTitleFont(const std::string& fontName, float fontSize);
    void setTitleColor(Color4F color, State state);
    Color4F titleColor(State state) const;
    void setTitleOpacity(float opacity, State state);
    float titleOpacity(State state) const;

    // A button's colour is its normal title colour; the button node itself stays untinted.
    void setColor(Color3B color) override;

    // An explicit content size stays; the button no longer sizes itself to its parts.
    void setContentSize(Size size) override;

    // ---- State ------------------------------------------------------------------------------
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    State state() const;

    // While highlighted, the background and title grow to kZoomScale (over kZoomDuration).
    bool zoomsOnTouchDown() const { return zoomOnTouchDown_; }
    void setZoomOnTouchDown(bool zoom) { zoomOnTouchDown_ = zoom; }

    // ---- Actions ----------------------------------------------------------------------------
    // The main action: runs on release inside while enabled. Replaces the previous target.
    void setTarget(Handler action);
    // A member function of an object held weakly: nothing runs once the object is gone.
    template <class T>
    void setTarget(const std::shared_ptr<T>& object, void (T::*method)(Button&)) {
        std::weak_ptr<T> weak = object;
        setTarget([weak, method](Button& button) {
            if (const std::shared_ptr<T> alive = weak.lock()) ((*alive).*method)(button);
        });
    }
    // Extra handlers per event, run in the order they were added.
    void addEventHandler(Event event, Handler handler);
    void removeEventHandlers(Event event);

    // ---- Touch ------------------------------------------------------------------------------
    // A button is a touch responder from the start (user interaction on, swallowing, touch
    // priority kDefaultTouchPriority); the node's hit area expansion grows its touch area.
    // Locked, it takes no new touches while a touch in progress still completes (switching user
    // interaction off instead cancels that touch).
    bool isTouchLocked() const { return touchLocked_; }
    void setTouchLocked(bool locked) { touchLocked_ = locked; }
    // The hit area expansion in force before the held touch began; it returns when the touch ends.
    float restingHitAreaExpansion() const { return trackedTouchId_ ? restingExpansion_ : hitAreaExpansion(); }
    bool isTracking() const { return trackedTouchId_.has_value(); }
    bool isTouchInside() const { return touchInside_; }

    // The touch began on the button or moved back onto it. The base version, while enabled,
    // highlights the button and grows the hit area to the resting expansion plus
    // kDefaultTrackingTouchExpansion.
    virtual void touchEntered(const Touch& touch);
    // The held touch left the button. The base version takes the highlight off.
    virtual void touchExited(const Touch& touch);

    // The content rectangle grown by the hit area expansion, less what a clipping ancestor hides.
    bool hitTest(Vec2 worldPoint) const override;
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

private:
    template <class T>
    struct PerState {
        T normal;
        std::map<State, T> others;
        T get(State state) const;
        void set(State state, T value);
    };

    void finishTracking();
    void sendEvent(Event event);
    void refreshLook();
    void applyZoom();
    void layoutParts();
    void sizeToParts();

    std::shared_ptr<Node> holder_;  // backgrounds and title; the part that zooms
    std::map<State, std::shared_ptr<Node>> backgrounds_;
    std::shared_ptr<Node> title_;
    PerState<Color4F> backgroundColors_;
    PerState<float> backgroundOpacities_;
    PerState<Color4F> titleColors_;
    PerState<float> titleOpacities_;

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool zoomOnTouchDown_ = false;
    bool zoomed_ = false;
    bool explicitSize_ = false;

    Handler target_;
    std::map<Event, std::vector<Handler>> handlers_;

    bool touchLocked_ = false;
    float restingExpansion_ = 0.0f;
    std::optional<int> trackedTouchId_;
    bool touchInside_ = false;
};

}  // namespace fw
