#include "game/app/programreset.h"

#include <utility>

#include "game/core/programstate.h"
#include "game/menu/background.h"
#include "game/model/particle.h"
#include "game/model/world.h"
#include "game/pages/pagehelpers.h"
#include "platform/gfx.h"
#include "support/poly/poly.h"
#include "support/trl/trl.h"

void ResetProgramState() {
  // The worlds first: their entities' Remove still counts them off and pools their parts;
  // then whatever is in no type's list (plain entities, attractors) goes too.
  SetCurrentWorld(GameWorld());
  for (World* world : {&GameWorld(), &MenuWorld()}) {
    world->Reset();
    world->attract.Clear();
    world->entities.Clear();
  }
  // The free list is unlinked one particle at a time; dropping its head would free it
  // recursively, one stack frame per pooled particle.
  while (TParticle::recycle) {
    TParticlePtr next = std::move(TParticle::recycle->nextRecycled);
    TParticle::recycle = std::move(next);
  }
  iPoly::ResetShared();
  ResetLifetimes();
  ResetColorShift();
  ResetMouseTrail();
  TRL::ResetMeters();  // the play loop paces itself by the frame meter's reading
  platform::ResetDrawState();
}
