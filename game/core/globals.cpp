#include "game/core/globals.h"

#include "game/core/stats.h"
#include "scores/highscore.h"

int GAMESTATE = 0;
int SKILL = 0;
int Debug = 0;

int gfxDriver = 0;
int gfxFullScreen = 0;
int gfxVWait = 1;
std::vector<std::string> gfxDriverStr;
std::vector<std::string> gfxParticlesStr;
std::vector<std::string> SKILLTXT;

platform::ImageFontPtr FONT, FONTMENU, FONTSM, FONTTEXT, FONTCON;
platform::ImagePtr ZANTIV, GAGE, DOT, DOTB, DOT2;
iPolyPtr QUARRIX;
std::shared_ptr<TSND> CLICK, MUSIC, SCOREMUSIC;

std::shared_ptr<TScoreTable> HSFILE;
std::shared_ptr<TScoreTable> HSONLINE;
std::shared_ptr<TPlayer> PLAYER;
