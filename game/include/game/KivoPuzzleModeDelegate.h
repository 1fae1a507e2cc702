#pragma once
// What the rules of a run tell the scene that plays the level. Every report is optional: the
// default does nothing, which is the same as not answering.
namespace zel {

class KivoPuzzleModeDelegate {
public:
    virtual ~KivoPuzzleModeDelegate() = default;

    // The limiter (moves or seconds left) changed during play.
    virtual void gameLimiterUpdated() {}
    // The round ended and the level is won.
    virtual void gameOverWithSuccess() {}
    // The round ended, or the time ran out, and the level is not won.
    virtual void gameOverWithFailure() {}
    // A timed level's seconds ran out; sent just before gameOverWithFailure.
    virtual void gameDidTimeUp() {}
};

}  // namespace zel
