#pragma once

#include <cmath>

// Real to integer conversion of the program: to the nearest, halves to the even neighbour.
inline double RoundHalfEven(double x) {
  return std::nearbyint(x);
}
