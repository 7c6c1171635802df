// Seedable random numbers from an in-house generator, so one seed gives the same sequence on
// every machine. Rand(a, b): integer uniform in [min, max] inclusive; Rnd(a, b): real in
// [min, max); both accept their bounds in either order.
#pragma once

#include <optional>

namespace platform {

void SeedRnd(int seed);
int RndSeed();
int Rand(int a, int b = 1);
double Rnd(double a = 1, double b = 0);
double RndDouble();  // uniform in [0, 1)
// Rnd narrowed to float, as the game stores it: the rounding can reach the upper bound
// (359.99999999 becomes 360.0).
float RndF(double a, double b);

// A test seam: once a run seed is fixed, every StartRun seeds the generator with it, so a test
// knows the layout its game meets whatever happened before (the menu draws random numbers on
// every frame). Nothing in the shipped game fixes one; there StartRun does nothing.
void FixRunSeed(std::optional<int> seed);  // nullopt: none fixed, as at start
void StartRun();  // called as a new game begins

}  // namespace platform
