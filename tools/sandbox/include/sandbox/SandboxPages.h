#pragma once
// The contents of the sandbox's pages, added to a page scene that already has its background,
// title and tab.
#include <memory>
#include <string>

#include "fw/Scene.h"

namespace zel {
class PopUp;
}

namespace headless {
class HeadlessHost;
}

namespace sandbox {

// One ball per ease, each running back and forth with its ease, labelled with the ease's name.
void buildEasesPage(fw::Scene& page);
// Nested transforms, opacity and colour cascade, actions, generated shape textures and labels in
// the game's fonts.
void buildNodesPage(fw::Scene& page);
// Buttons, scroll views, clipping and particles.
void buildWidgetsPage(fw::Scene& page);
// Every colour theme's palette (and the colour-blind one) and every generated shape texture.
void buildLookPage(fw::Scene& page);
// One zezu of every dot code and one tile of every tile code, colour-blind off and on, on the
// background of one world's theme, with a button that steps to the next world.
void buildPiecesPage(fw::Scene& page);
// The toolkit's buttons and switches in a row and a column, a sliding panel and the slide motions.
void buildControlsPage(fw::Scene& page);
// Pop-ups shown one at a time by the modal queue over a dimmed page, a banner, the overlay's message
// box and the dark overlay.
void buildPopUpsPage(fw::Scene& page);
// Hearts and star bars, medals, goal and mode icons and the loading indicator.
void buildBarsPage(fw::Scene& page);
// The pop-ups page's level-start pop-up (four bands), resting at the screen centre; the frame
// benchmark measures it too.
std::shared_ptr<zel::PopUp> sampleLevelPopUp();
// Headless: the queue's three pop-ups in turn, writing screenshots named after `screenshot`
// ("-first", "-second", "-third").
void replayPopUpsPage(headless::HeadlessHost& host, const std::string& screenshot);
// The views around a level: goal views, quest goal views and the bottom star bar, animated.
void buildGameViewsPage(fw::Scene& page);
// A level's screen: the top and bottom bars, the start card dropping in, then a round playing itself.
void buildLevelScreenPage(fw::Scene& page);
// Headless: screenshots of the card resting ("-card") and of the round playing ("-playing").
void replayLevelScreenPage(headless::HeadlessHost& host, const std::string& screenshot);
// The cards that close a level in turn: the win card, the fail card and a new postcard.
void buildEndCardsPage(fw::Scene& page);
// Headless: a screenshot of each card at rest ("-win", "-fail", "-postcard").
void replayEndCardsPage(headless::HeadlessHost& host, const std::string& screenshot);
// The side menu: the in-level form slid in, a button in the strip switching to the map form and
// back, the map form's tutorials list.
void buildSideMenuPage(fw::Scene& page);
// Headless: screenshots of the in-level form ("-level"), the map form ("-map") and its opened
// tutorials list ("-tutorials").
void replaySideMenuPage(headless::HeadlessHost& host, const std::string& screenshot);
// The level editor's side menu for a registered level, slid in, with a button in the strip that
// steps through its panels (main, grid, spawn, goals, stars).
void buildEditorMenuPage(fw::Scene& page);
// Headless: a screenshot of each panel at rest ("-main", "-grid", "-spawn", "-goals", "-stars").
void replayEditorMenuPage(headless::HeadlessHost& host, const std::string& screenshot);
// One world's band with its decoration animated (a showcase of the yeti, ambient loops, parallax,
// a shape and a cloud above everything, or one of the map's worlds), scrolling through its height
// by itself; buttons pick the world, stop the scroll and switch low-end.
void buildWorldArtPage(fw::Scene& page);
// Headless, for every world in turn: screenshots animated ("-animated"), scrolled ("-scrolled") and
// in the other device class ("-lowend", or "-full" when the run was low-end), each named after its
// world ("-undersea-animated").
void replayWorldArtPage(headless::HeadlessHost& host, const std::string& screenshot);
// The worlds the page can show, by the names of their screenshots; the page opens on the chosen
// one and a button steps through them.
bool isWorldArtChoice(const std::string& name);
std::string worldArtChoicesHelp();
void chooseWorldArt(const std::string& name);
// A way into a toolkit base scene and back, and the music cross-fade between world tracks.
void buildScenesPage(fw::Scene& page);
// Headless: into the base scene and out again, writing "-base-scene" and "-leaving" screenshots.
void replayScenesPage(headless::HeadlessHost& host, const std::string& screenshot);
// Supply crates: the crate wheel, the crate list, the crate purchase and the power-up explanation.
void buildCratesPage(fw::Scene& page);
// Headless: "-spinning", "-prize", "-info", "-purchase" and "-explain" screenshots.
void replayCratesPage(headless::HeadlessHost& host, const std::string& screenshot);
// The world map of the local player, dragged by the finger (the mouse in a window).
void buildMapPage(fw::Scene& page);
// Headless: the opened map, then after a drag down the screen (up the map), writing "-opened" and "-scrolled" screenshots.
void replayMapPage(headless::HeadlessHost& host, const std::string& screenshot);
// The map's pop-ups one at a time through the modal queue: the daily quest (open, one and three
// crates revealed) and the refill-lives card on the map and in a level.
void buildMapPopUpsPage(fw::Scene& page);
// Headless: each card in turn ("-quest-open", ...), then the paid refill cards ("-...-after-free").
void replayMapPopUpsPage(headless::HeadlessHost& host, const std::string& screenshot);
// The level content and the archive classes, installed once: before the first level or player
// record is read.
void installGameContent();
// A registered level on a playable board, with buttons to change level and lay it again.
void buildBoardPage(fw::Scene& page);
// Headless: a scripted finger draws a chain, closes a square and lets go, writing a screenshot
// named after `screenshot` at each stage ("-chain", "-square", "-released"; none when it is empty).
void replayBoardPage(headless::HeadlessHost& host, const std::string& screenshot);
// The board page's effects: power-up codes 3 to 18, "shuffle" and "bonus" (the end-of-level bombs).
bool isBoardEffect(const std::string& name);
std::string boardEffectsHelp();
// Sets the effect off on the board page's board as it stands (a page the board page built).
void fireBoardEffect(fw::Scene& page, const std::string& effect);
// Headless: lays a board the effect has something to work on, sets it off (tapping the middle dot for
// a power-up that waits for a tap) and writes screenshots named after `screenshot` as it plays
// ("-effect-start", "-effect-middle", "-effect-end").
void replayBoardEffect(headless::HeadlessHost& host, const std::string& effect, const std::string& screenshot);

}  // namespace sandbox
