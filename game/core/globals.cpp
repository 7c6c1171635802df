/*
 * Binds each program-wide name to a member of the lifetime structs. Each binding is to a fixed
 * address, so it holds before any other code runs. ResetLifetimes reassigns the structs rather
 * than replacing them, so every name stays valid and shows the new start values.
 */
#include "game/core/globals.h"

#include "game/core/programstate.h"

int& GAMESTATE = gSession.gameState;
int& SKILL = gGame.skill;
int& Debug = gSession.debug;

int& gfxDriver = gSettings.gfxDriver;
int& gfxFullScreen = gSettings.gfxFullScreen;
int& gfxVWait = gSettings.gfxVWait;
std::vector<std::string>& gfxDriverStr = gResources.gfxDriverStr;
std::vector<std::string>& gfxParticlesStr = gResources.gfxParticlesStr;
std::vector<std::string>& SKILLTXT = gResources.skillText;

platform::ImageFontPtr& FONT = gResources.font;
platform::ImageFontPtr& FONTMENU = gResources.fontMenu;
platform::ImageFontPtr& FONTSM = gResources.fontSmall;
platform::ImageFontPtr& FONTTEXT = gResources.fontText;
platform::ImageFontPtr& FONTCON = gResources.fontConsole;
platform::ImagePtr& ZANTIV = gResources.banner;
platform::ImagePtr& GAGE = gResources.gage;
platform::ImagePtr& DOT = gResources.dot;
platform::ImagePtr& DOTB = gResources.dotB;
platform::ImagePtr& DOT2 = gResources.dot2;
iPolyPtr& QUARRIX = gResources.logo;
std::shared_ptr<TSND>& CLICK = gResources.click;
std::shared_ptr<TSND>& MUSIC = gResources.music;
std::shared_ptr<TSND>& SCOREMUSIC = gResources.scoreMusic;

// The score tables belong to the session, so they outlast each game; PLAYER belongs to the current
// game.
std::shared_ptr<TScoreTable>& HSFILE = gSession.localScores;
std::shared_ptr<TScoreTable>& HSONLINE = gSession.onlineScores;
std::shared_ptr<TPlayer>& PLAYER = gGame.player;
