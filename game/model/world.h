// The two object worlds: every class-level list of the game's objects, grouped.
//
// A World holds the attractor list of TObject, the list of all entities of TEntity and each
// entity type's own list. The game world and the menu's background world exist side by side;
// every type function works on the current world, so switching worlds is one SetCurrentWorld
// and emptying one is one Reset. Lists hold shared references; an object belongs to its lists
// from creation until its Remove. Worlds live for the whole run and are never torn down.
//
// A new entity type gets its list here as one more EntityList member and joins the order of
// Reset; its code walks the list as TEntity and casts where it needs its own type.
#pragma once

#include <memory>

#include "platform/list.h"

class TObject;
class TEntity;
using TObjectPtr = std::shared_ptr<TObject>;
using TEntityPtr = std::shared_ptr<TEntity>;
using ObjectList = platform::TList<TObjectPtr>;
using EntityList = platform::TList<TEntityPtr>;

struct World {
  ObjectList attract;   // attractors (objects whose attractor distance is set)
  EntityList entities;  // every entity
  EntityList players;   // the ship
  EntityList shots;     // the player's shots
  EntityList enemies;
  EntityList roids;  // roids and pickups
  EntityList particles;

  // Removes every object of this world: the ship, the shots, the enemies, the roids, then the
  // particles (each through its own Remove, so shapes and particles go back to their pools).
  void Reset();
};

// The walks of every type's list (they skip entries removed on the way and reach those added):
// Remove, Update or Draw on each entity.
void RemoveAll(EntityList& list);
void UpdateEach(EntityList& list);
void DrawEach(EntityList& list, double tween);
// DrawEach bracketed as one batch of glow lines (the ship, shots, enemies and roids).
void DrawGlowBatch(EntityList& list, double tween);

World& GameWorld();
World& MenuWorld();
World& CurrentWorld();
void SetCurrentWorld(World& world);
