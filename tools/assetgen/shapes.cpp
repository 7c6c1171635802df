// The twelve shape files: ship, shot, the enemy kinds, the two training rooms and the title
// logo, in the game's record format (little-endian int32 fields; a drawing record is tag 0, x, y,
// pen, colour 0xFFFFFF and the float 1.0; a collision record is tag 1, x, y).
//
// Coordinates are whole shape units, y down, noses along +x. An edge joins vertex i-1 to
// vertex i when vertex i has pen 1, so closed outlines repeat their first vertex; a pen of 0
// starts a new stroke. The game scales each shape (logo 20, ship 4, shot 2, enemies by kind,
// rooms 35) and draws every edge as a glow strip 40 pixels wide.
#include <stdexcept>

#include "tools/assetgen/gen.h"

namespace assetgen {
namespace {

using V = Shape::Vertex;
using Stroke = std::vector<std::pair<int, int>>;

// Strokes become drawing vertices: the first vertex of each stroke lifts the pen.
std::vector<V> Strokes(const std::vector<Stroke>& strokes) {
  std::vector<V> out;
  for (const Stroke& s : strokes) {
    for (size_t i = 0; i < s.size(); ++i)
      out.push_back({s[i].first, s[i].second, i == 0 && !out.empty() ? 0 : 1});
  }
  return out;
}

std::vector<V> Outline(const Stroke& s) { return Strokes({s}); }

// The title logo: "QUARRIX" on a 3 x 4 letter grid (the I is a single bar), centred on x 10 so
// that the menu, which places the shape 200 pixels left of the screen centre at scale 20,
// shows it centred. The Q's tail runs on into a frame round the word with a bracket on the
// right and a notch below and above the middle.
Shape Logo() {
  Shape s{"poly/quarrix.poly", {}, {}, 0xAA8801, 20};
  s.draw = Strokes({
      {{-1, 1},  {0, 2},   {-2, 2}, {-3, 1},  {-3, -2}, {-1, -2}, {0, -1}, {0, 2}, {1, 3},  // Q
       {9, 3},   {10, 4},  {11, 3}, {21, 3},                                                // under
       {22, 2},  {22, 1},  {23, 0}, {22, -1}, {22, -2}, {21, -3},          // bracket
       {11, -3}, {10, -4}, {9, -3}, {-2, -3}, {-3, -2}},                   // over
      {{1, -2}, {1, 1}, {2, 2}, {3, 2}, {4, 1}, {4, -2}},                  // U
      {{5, 2}, {5, -1}, {6, -2}, {7, -2}, {8, -1}, {8, 2}},                // A
      {{5, 0}, {8, 0}},                                                    // A bar
      {{9, 2}, {9, -2}, {11, -2}, {12, -1}, {11, 0}, {9, 0}, {12, 2}},     // R
      {{13, 2}, {13, -2}, {15, -2}, {16, -1}, {15, 0}, {13, 0}, {16, 2}},  // R
      {{17, -2}, {17, 2}},                                                 // I
      {{18, -2}, {21, 2}},                                                 // X
      {{21, -2}, {18, 2}},
  });
  s.collide = Outline({{-4, -4}, {22, -4}, {24, 0}, {22, 4}, {-4, 4}, {-4, -4}});
  return s;
}

// Gravity hole: a spinning pinwheel star, eight long arms and eight short ones turned ahead.
Shape Hole() {
  const Stroke star = {{7, 0},  {3, 2},  {5, 5},  {1, 3},   {0, 7},   {-2, 3},
                       {-5, 5}, {-3, 1}, {-7, 0}, {-3, -2}, {-5, -5}, {-1, -3},
                       {0, -7}, {2, -3}, {5, -5}, {3, -1},  {7, 0}};
  return {"poly/hole.poly", Outline(star), Outline(star), 0xFF5555, 4};
}

}  // namespace

std::vector<Shape> AllShapes() {
  std::vector<Shape> all;
  all.push_back(Logo());
  // Ship: an arrowhead with a notched tail, where the exhaust leaves.
  const Stroke ship = {{5, 0}, {-4, -4}, {-2, -2}, {-2, 2}, {-4, 4}, {5, 0}};
  all.push_back({"poly/first.poly", Outline(ship), Outline(ship), 0x6666BB, 4});
  // Shot: a twin bolt; it collides along its axis.
  all.push_back({"poly/pbullet2.poly", Strokes({{{-3, -1}, {3, -1}}, {{-3, 1}, {3, 1}}}),
                 Outline({{-3, 0}, {3, 0}}), 0xFF4422, 2});
  const Stroke bum = {{3, 0}, {0, -2}, {-3, 0}, {0, 2}, {3, 0}};
  all.push_back({"poly/bum.poly", Outline(bum), Outline(bum), 0xCC22CC, 5});
  const Stroke fighter = {{4, 0}, {-3, -3}, {-3, 3}, {4, 0}};
  all.push_back({"poly/fighter.poly", Outline(fighter), Outline(fighter), 0x55FFFF, 4});
  // Bomber: a swept wing carrying a bomb pod.
  const Stroke wing = {{3, 0}, {-3, -4}, {-2, 0}, {-3, 4}, {3, 0}};
  all.push_back({"poly/bomber.poly", Strokes({wing, {{2, 0}, {0, -1}, {-1, 0}, {0, 1}, {2, 0}}}),
                 Outline(wing), 0x6622AA, 5});
  // Bomb: a spinning cross that collides as a diamond.
  all.push_back({"poly/bomb.poly", Strokes({{{-3, 0}, {3, 0}}, {{0, -3}, {0, 3}}}),
                 Outline({{3, 0}, {0, -3}, {-3, 0}, {0, 3}, {3, 0}}), 0xFFFFFF, 2});
  // Splitter: a square cut into the four parts it releases.
  const Stroke square = {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}, {-3, -3}};
  all.push_back({"poly/splitter.poly",
                 Strokes({square, {{0, -3}, {3, 0}, {0, 3}, {-3, 0}, {0, -3}}}), Outline(square),
                 0x6622AA, 5});
  const Stroke mini = {{3, 0}, {-2, -2}, {-2, 2}, {3, 0}};
  all.push_back({"poly/minifighter.poly", Outline(mini), Outline(mini), 0x6622AA, 3});
  all.push_back(Hole());
  // Training room 1 (at scale 35, centred on the screen): a closed room with teeth from the top,
  // the bottom and the left between the pickup places; the ship starts facing left at (5.4, 0).
  all.push_back({"poly/room1.poly",
                 Outline({{-9, -8},
                          {1, -8},
                          {3, -3},
                          {5, -8},
                          {9, -8},
                          {10, 0},
                          {9, 8},
                          {5, 8},
                          {3, 3},
                          {1, 8},
                          {-9, 8},
                          {-9, 2},
                          {-6, 0},
                          {-9, -2},
                          {-9, -8}}),
                 {},
                 0x9999AA,
                 35});
  // Training room 2: an outer wall and a central block to fly round; the ship starts facing up
  // at (9, 0) in the right-hand lane.
  all.push_back({"poly/room2.poly",
                 Strokes({{{-13, -9}, {13, -9}, {13, 9}, {-13, 9}, {-13, -9}},
                          {{-5, -3}, {5, -3}, {5, 3}, {-5, 3}, {-5, -3}}}),
                 {},
                 0x9999AA,
                 35});
  return all;
}

std::vector<uint8_t> EncodeShape(const Shape& s) {
  std::vector<uint8_t> out;
  auto put = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  for (const V& v : s.draw) {
    put(0);
    put(uint32_t(v.x));
    put(uint32_t(v.y));
    put(uint32_t(v.pen));
    put(0xFFFFFF);
    put(0x3F800000);  // 1.0f
  }
  for (const V& v : s.collide) {
    put(1);
    put(uint32_t(v.x));
    put(uint32_t(v.y));
  }
  return out;
}

void MakeShapes(const std::string& root) {
  for (const Shape& s : AllShapes()) {
    if (s.draw.size() > 64 || s.collide.size() > 64) throw std::runtime_error(s.file + " too big");
    WriteFile(root + "/" + s.file, EncodeShape(s));
  }
}

}  // namespace assetgen
