#pragma once
// Model space flattened into things a screen can draw: paths in drawing coordinates and
// placed texts, each with its resolved ACI colour. Block references are expanded here.
#include <cstdint>

#include "core/dxf_model.h"

namespace cadsim {

struct Primitive {
  enum class Kind { Path, Text };
  Kind kind = Kind::Path;
  int aci = 7;
  std::vector<Point> points;  // Path: a closed figure repeats its first point
  // Text: baseline start (or top-left corner for MTEXT), height and rotation in degrees.
  WString text;
  Point position;
  double height = 0;
  double rotation = 0;
  bool topAligned = false;
  Box bounds;
};

struct Scene {
  std::vector<Primitive> items;
  Box extents;
  bool truncated = false;  // the expansion hit the point budget
};

struct SceneLimits {
  int maxBlockDepth = 16;
  std::size_t maxPoints = 4'000'000;
};

Scene BuildScene(const Drawing& drawing, const SceneLimits& limits = {});

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Screen colour of an ACI number on a dark background (7 shows white).
Rgb AciColor(int aci);

// The points of a polyline with its bulges turned into arc segments.
std::vector<Point> PolylinePoints(const Entity& polyline);

}  // namespace cadsim
