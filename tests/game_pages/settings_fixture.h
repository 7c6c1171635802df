// Saves the thirteen live settings before a test and puts them back after it, so tests that
// read config.ini or apply options start from the program's start values and leave no trace.
#pragma once

#include <string>
#include <vector>

#include "game/actors/player.h"
#include "game/app/programreset.h"
#include "game/core/globals.h"
#include "game/model/particle.h"

namespace qxtest {

struct LiveSettings {
  int fullScreen = gfxFullScreen, driver = gfxDriver, vwait = gfxVWait;
  int particles = TParticle::frameMultiplyer;
  float turn = TPlayer::turnSensitivity;
  int keys[5] = {TPlayer::KEY_TURNLEFT, TPlayer::KEY_TURNRIGHT, TPlayer::KEY_FORWARD,
                 TPlayer::KEY_BACK, TPlayer::KEY_FIRE};
  int mouse[3] = {TPlayer::MOUSE_FORWARD, TPlayer::MOUSE_BACK, TPlayer::MOUSE_FIRE};
  std::vector<std::string> drivers = gfxDriverStr;

  void Restore() const {
    gfxFullScreen = fullScreen;
    gfxDriver = driver;
    gfxVWait = vwait;
    TParticle::frameMultiplyer = particles;
    TPlayer::turnSensitivity = turn;
    TPlayer::KEY_TURNLEFT = keys[0];
    TPlayer::KEY_TURNRIGHT = keys[1];
    TPlayer::KEY_FORWARD = keys[2];
    TPlayer::KEY_BACK = keys[3];
    TPlayer::KEY_FIRE = keys[4];
    TPlayer::MOUSE_FORWARD = mouse[0];
    TPlayer::MOUSE_BACK = mouse[1];
    TPlayer::MOUSE_FIRE = mouse[2];
    gfxDriverStr = drivers;
  }
};

// The start values of the program (what a missing config.ini leaves), with start-up's one
// driver name.
inline void SetStartValues() {
  ResetProgramState();
  gfxDriverStr = {"OpenGL"};
}

}  // namespace qxtest
