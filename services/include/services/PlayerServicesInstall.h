#pragma once
// Connects the player model to the services of this layer (model/PlayerServices.h): the widget
// feed, analytics, Game Center and the social network. Programs call it once at start-up.
namespace zel {

void installPlayerServices();

}  // namespace zel
