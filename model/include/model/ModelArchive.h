#pragma once
// Registers the archive factories of the level records (KivoPuzzle, KivoPuzzleGoal,
// KivoStarScore) and of the player archive (KivoPuzzlePlayerMe, KivoPuzzleLives, KivoPuzzlePostcard,
// KPQuest) with the keyed archiver. Call once at start-up before reading any archive that
// holds them; calling again is harmless.
namespace zel {

void registerModelArchiveClasses();

}  // namespace zel
