// Drawn entities: tween capture, heading wrap, fade-in, removal and the shape pool, walks that
// remove, and the .poly reader.
#include "game/model/entity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model_fixture.h"
#include "platform/stream.h"

namespace {

class EntityTest : public ModelTest {
 protected:
  // The second vertex lies at (10, 0), so a turn shows up directly in its y coordinate.
  static std::shared_ptr<TEntity> WithShape() {
    auto e = MakeEntity<TEntity>();
    e->poly = iPoly::Create();
    e->poly->AddVertex(0, 0, 1);
    e->poly->AddVertex(10, 0, 1);
    return e;
  }
};

struct Ship : TEntity {
  bool IsPlayerShip() const override { return true; }
};

TEST_F(EntityTest, NewEntitiesAreListedAndCaptured) {
  // MakeEntity links the new entity into elist at once.
  auto e = MakeEntity<TEntity>();
  EXPECT_EQ(TEntity::elist().Count(), 1u);
  EXPECT_TRUE(e->elink.Linked());
  e->position.Set(30, 40);
  e->Capture();
  e->poly = iPoly::Create();
  e->Draw(0.7);
  EXPECT_EQ(e->poly->x, 30);  // no move since the capture: every tween draws the same place
}

// SetPosition sets the captured position too, so Draw at any tween shows it exactly. SetHeading
// neither captures nor waits: at 90 degrees vertex (10, 0) has y 10 at once. Moving at 10 from 100
// to 110 tweens to 105 at 0.5.
TEST_F(EntityTest, SetPositionCapturesButSetHeadingDoesNot) {
  auto e = WithShape();
  e->SetPosition(100, 100);
  e->velocity.Set(10, 0);
  e->Update();  // now at 110
  e->SetHeading(90);
  EXPECT_EQ(e->ox, 100);  // heading changes are not captured
  EXPECT_EQ(e->oheading, 0);
  EXPECT_NEAR(e->poly->vy[1], 10, 1e-4);  // the shape is turned at once
  e->Draw(0.5);
  EXPECT_FLOAT_EQ(e->poly->x, 105);
  e->SetPosition(500, 300);
  e->Draw(0);
  EXPECT_FLOAT_EQ(e->poly->x, 500);
  EXPECT_FLOAT_EQ(e->poly->y, 300);
  // GetTween is linear: 10 + (20 - 10) * 0.25 = 12.5.
  EXPECT_EQ(e->GetTween(10, 20, 0.25), 12.5);
}

// AddHeading wraps into 0..360 and sets the captured heading to the result only when a wrap
// happened: 350 + 20 gives 10 and sets it, while 10 + 20 gives 30 and leaves -1.
TEST_F(EntityTest, AddHeadingWrapsAndSetsTheCapturedHeading) {
  struct Case {
    float start, add, want;
    bool corrected;
  };
  const Case cases[] = {
      {350, 20, 10, true}, {10, -20, 350, true}, {10, 20, 30, false}, {0, 720, 0, true}};
  for (const Case& c : cases) {
    auto e = MakeEntity<TEntity>();
    e->heading = c.start;
    e->oheading = -1;
    e->AddHeading(c.add);
    EXPECT_FLOAT_EQ(e->heading, c.want) << c.start << " + " << c.add;
    EXPECT_EQ(e->oheading, c.corrected ? c.want : -1) << c.start << " + " << c.add;
  }
  auto e = MakeEntity<TEntity>();
  // Even a huge turn must finish and land in range.
  e->AddHeading(3e38f);  // a hand-edited turn speed: ends, in range
  EXPECT_GE(e->heading, 0);
  EXPECT_LE(e->heading, 360);
}

// A fade of 70 steps holds the position for 71 updates, matching the 71 values Blend gives before
// the plain colour. The velocity still changes under the attracting object 100 below.
TEST_F(EntityTest, FadeOf70StepsStandsStillFor71Updates) {
  auto e = WithShape();
  e->color.Set({0x00FF5555});
  e->color.blendframe = e->color.blendframes = 70;
  e->SetPosition(100, 100);
  e->velocity.Set(1, 0);
  // An object with mass and an attract distance of 500 attracts the entity, and it is removed at
  // the end so it cannot affect other tests.
  auto hole = std::make_shared<TObject>();
  hole->SetPosition(100, 200);
  hole->mass = 1;
  hole->SetAttractDistance(500);
  for (int i = 0; i < 71; ++i) e->Update();
  EXPECT_EQ(e->GetX(), 100);
  EXPECT_EQ(e->poly->color, 0x00FF5555);
  EXPECT_GT(e->velocity.y, 0);  // gravity acted during the fade
  e->Update();
  EXPECT_GT(e->GetX(), 100);
  hole->Remove();
}

// Remove unlinks the entity and hands its shape back to the pool while keeping the pointer, so the
// next iPoly::Create returns the same shape.
TEST_F(EntityTest, RemoveHandsTheShapeBackExceptTheShips) {
  auto e = WithShape();
  iPoly* shape = e->poly.get();
  e->Remove();
  EXPECT_FALSE(e->elink.Linked());
  EXPECT_EQ(e->poly.get(), shape);          // still set
  EXPECT_EQ(iPoly::Create().get(), shape);  // now another owner's
  // A second Remove must not put the shape into the pool twice.
  e->Remove();                              // a second removal must not hand it back again
  EXPECT_NE(iPoly::Create().get(), shape);

  auto ship = MakeEntity<Ship>();
  ship->poly = iPoly::Create();
  iPoly* shipShape = ship->poly.get();
  // A player ship, per IsPlayerShip, keeps its shape out of the pool on removal.
  ship->Remove();
  EXPECT_NE(iPoly::Create().get(), shipShape);
  EXPECT_TRUE(TEntity::elist().IsEmpty());
}

// An entity whose update removes another one.
struct Killer : TEntity {
  std::shared_ptr<TEntity> victim;
  int* updates = nullptr;
  // Removes its victim during its own update, to test walking the list while it changes.
  void Update() override {
    ++*updates;
    if (victim) victim->Remove();
  }
};

// The walk over elist skips an entity that is removed before its turn comes, so "second" is never
// updated.
TEST_F(EntityTest, EntityRemovedDuringTheWalkIsNotUpdated) {
  int firstUpdates = 0, secondUpdates = 0;
  auto first = MakeEntity<Killer>();
  auto second = MakeEntity<Killer>();
  first->updates = &firstUpdates;
  second->updates = &secondUpdates;
  first->victim = second;
  for (TEntityPtr e : TEntity::elist()) e->Update();
  EXPECT_EQ(firstUpdates, 1);
  EXPECT_EQ(secondUpdates, 0);
  EXPECT_EQ(TEntity::elist().Count(), 1u);
}

TEST_F(EntityTest, EntitiesBelongToTheCurrentWorld) {
  // MakeEntity adds to the list of the world that is current at the time.
  SetCurrentWorld(MenuWorld());
  auto menuThing = MakeEntity<TEntity>();
  SetCurrentWorld(GameWorld());
  auto gameThing = MakeEntity<TEntity>();
  EXPECT_EQ(TEntity::eMenuList().Count(), 1u);
  EXPECT_EQ(TEntity::eGameList().Count(), 1u);
  gameThing->position.Set(7, 8);
  // CaptureAll touches only the current world, so the menu entity's captured x stays 0.
  TEntity::CaptureAll();  // the current world only
  EXPECT_EQ(gameThing->ox, 7);
  menuThing->position.Set(7, 8);
  EXPECT_EQ(menuThing->ox, 0);
}

// Little-endian records, as the shape editor writes them.
std::vector<uint8_t> PolyBytes(const std::vector<std::vector<int>>& records) {
  // Each int is written as 4 little-endian bytes. A record with tag 0 is five ints (tag, x, y,
  // pen, colour) followed by the bit pattern of a float 1.0, 24 bytes in all. Any other record is
  // written as its ints, so {1, x, y} takes 12 bytes.
  std::vector<uint8_t> out;
  auto put = [&out](int32_t v) {
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  };
  for (const auto& r : records) {
    if (r[0] == 0) {
      for (int i = 0; i < 5; ++i) put(r[i]);
      float reserved = 1.0f;
      int32_t bits;
      std::memcpy(&bits, &reserved, 4);
      put(bits);
    } else {
      for (int v : r) put(v);
    }
  }
  return out;
}

// A record with a non-zero tag, even 7, counts as a collision point. A pen-0 drawing record still
// counts as a vertex. Cutting 5 bytes from the last 24-byte drawing record drops that record only,
// and cutting 10 from a 12-byte collision record leaves nothing.
TEST_F(EntityTest, LoadPolyReadsMixedRecordsAndDropsACutRecord) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> records;
    size_t cut;  // bytes taken off the end
    int count, ccount;
  };
  const Case cases[] = {
      {"drawing then collision",
       {{0, 0, 0, 1, 0xFFFFFF}, {0, 4, -2, 1, 0xFFFFFF}, {0, 0, 0, 0, 0}, {1, 3, 3}, {1, -3, 3}},
       0,
       3,
       2},
      {"mixed order", {{1, 5, 6}, {0, 1, 2, 1, 0}, {7, 8, 9}}, 0, 1, 2},
      {"collision only", {{1, 1, 1}, {1, 2, 2}}, 0, 0, 2},
      {"empty file", {}, 0, 0, 0},
      {"cut drawing record", {{0, 1, 1, 1, 0}, {0, 2, 2, 1, 0}}, 5, 1, 0},
      {"cut tag", {{1, 1, 1}}, 10, 0, 0},
  };
  // The registry keeps only a pointer to the bytes, so the buffers must live past the calls; being
  // static, they also outlive the test.
  static std::vector<std::vector<uint8_t>> keep;  // embedded data outlives the registry entry
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = PolyBytes(c.records);
    bytes.resize(bytes.size() - c.cut);
    keep.push_back(bytes);
    // A new name per case stops the registrations from clashing.
    const std::string name = "test/shape" + std::to_string(n++) + ".poly";
    platform::RegisterEmbedded(name, keep.back().data(), keep.back().size());
    iPolyPtr shape = TEntity::LoadPoly("incbin::" + name);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->count, c.count);
    EXPECT_EQ(shape->ccount, c.ccount);
    // The shape's colour is 0xAAAAFF whatever colours the records hold.
    EXPECT_EQ(shape->color, 0xAAAAFF);
    platform::UnregisterEmbedded(name);
  }
}

// Negative coordinates and the pen flag of each drawing record are kept as written, as is the
// collision point.
TEST_F(EntityTest, LoadPolyKeepsCoordinatesAndPens) {
  static std::vector<uint8_t> bytes =
      PolyBytes({{0, -3, 4, 1, 0xFFFFFF}, {0, 5, 6, 0, 0xFFFFFF}, {1, 7, -8}});
  platform::RegisterEmbedded("test/pens.poly", bytes.data(), bytes.size());
  iPolyPtr shape = TEntity::LoadPoly("incbin::test/pens.poly");
  EXPECT_EQ(shape->vx[0], -3);
  EXPECT_EQ(shape->vy[0], 4);
  EXPECT_EQ(shape->visible[0], 1);
  EXPECT_EQ(shape->visible[1], 0);
  EXPECT_EQ(shape->cvx[0], 7);
  EXPECT_EQ(shape->cvy[0], -8);
  platform::UnregisterEmbedded("test/pens.poly");
}

// A missing embedded file is not treated as empty: LoadPoly raises FatalError.
TEST_F(EntityTest, MissingShapeFileIsAFatalStartUpError) {
  EXPECT_THROW(TEntity::LoadPoly("incbin::poly/none-such.poly"), FatalError);
}

}  // namespace
