// The program-wide names the whole game uses: the program state, the display settings and the
// shared resources made at start-up. Each is a reference into the struct of its lifetime in
// game/core/programstate.h, where its start value is set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/sound.h"
#include "platform/gfx.h"
#include "support/poly/poly.h"

class TScoreTable;
class TGameStats;
class TPlayer;

// The program states, the values of GAMESTATE.
enum GameState : int {
  kStateMenu = 0,
  kStateNewGame = 1,
  kStatePlaying = 2,
  kStateGameEnded = 3,  // game over without a qualifying score
  kStateQuit = 4,
  kStateGameOverBanner = 5,
  kStateNameEntry = 6
};
extern int& GAMESTATE;  // a GameState
extern int& SKILL;  // game type: 0 "Basic Training", 1 "Normal Game"
extern int& Debug;  // 1 while debug mode is on (F12)

// Display settings, from config.ini when it has them.
extern int& gfxDriver;      // index into gfxDriverStr
extern int& gfxFullScreen;  // 1 = full screen
extern int& gfxVWait;       // 1 = the loops' flips wait for the vertical blank
extern std::vector<std::string>& gfxDriverStr;     // {"OpenGL"}
extern std::vector<std::string>& gfxParticlesStr;  // names of the particle levels 0..2
extern std::vector<std::string>& SKILLTXT;         // names of the game types 0..2

extern platform::ImageFontPtr &FONT, &FONTMENU, &FONTSM, &FONTTEXT, &FONTCON;
extern platform::ImagePtr &ZANTIV, &GAGE, &DOT, &DOTB, &DOT2;
extern iPolyPtr& QUARRIX;  // the title logo
extern std::shared_ptr<TSND> &CLICK, &MUSIC, &SCOREMUSIC;

extern std::shared_ptr<TScoreTable>& HSFILE;    // the local top ten
extern std::shared_ptr<TScoreTable>& HSONLINE;  // the score service's table
extern std::shared_ptr<TGameStats>& STATS;
extern std::shared_ptr<TPlayer>& PLAYER;  // null until the first game

// The application title, also the window title and the stem of the statistics file name.
inline constexpr const char* kAppTitle = "Quarrix";
