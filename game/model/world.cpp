#include "game/model/world.h"

#include "game/model/entity.h"
#include "platform/glow.h"

namespace {
// Made on first use (safe from any static initialiser) and deliberately never destroyed:
// nothing is torn down at exit.
World*& Current() {
  static World* current = &GameWorld();
  return current;
}
}  // namespace

void RemoveAll(EntityList& list) {
  for (TEntityPtr e : list) e->Remove();
}

void UpdateEach(EntityList& list) {
  for (TEntityPtr e : list) e->Update();
}

void DrawEach(EntityList& list, double tween) {
  for (TEntityPtr e : list) e->Draw(tween);
}

void DrawGlowBatch(EntityList& list, double tween) {
  platform::TPoly::_Begin();
  DrawEach(list, tween);
  platform::TPoly::_End();
}

World& GameWorld() {
  static World* const world = new World;
  return *world;
}
World& MenuWorld() {
  static World* const world = new World;
  return *world;
}
World& CurrentWorld() { return *Current(); }
void SetCurrentWorld(World& world) { Current() = &world; }

void World::Reset() {
  RemoveAll(players);
  RemoveAll(shots);
  RemoveAll(enemies);
  RemoveAll(roids);
  RemoveAll(particles);
}
