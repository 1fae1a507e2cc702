#pragma once
// The common card of the map's two progress prompts (the store review and the social network):
// small, light, a title band, a picture over one line of text, then the prompt's own bottom band.
// It rests at the screen centre and slides in from the right.
//
// A prompt is offered at fixed points of the player's progress as saved in the player archive
// (not as it stands in memory), and records that it was shown at that point when it enters the
// screen, so each point shows once.
//
// Sizes are phone values; an iPad doubles them.
#include <string>

#include "ui/PopUp.h"

namespace zel {

class PopUpPrompt : public PopUp {
public:
    static constexpr float kMiddleBandHeight = 150.0f;
    static constexpr const char* kTextFont = "GothamMedium";

    // The highest unlocked level as saved in the player archive.
    static long storedProgress();

protected:
    // Size, background, title band and the middle band; the caller stacks the bottom band.
    void buildPrompt(const std::string& title, const std::string& picture, const std::string& text);
};

}  // namespace zel
