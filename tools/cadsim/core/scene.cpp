#include "core/scene.h"

#include <algorithm>
#include <cmath>

namespace cadsim {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
  Point Apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine Then(const Affine& outer) const {  // outer applied after this
    Affine r;
    r.a = outer.a * a + outer.c * b;
    r.b = outer.b * a + outer.d * b;
    r.c = outer.a * c + outer.c * d;
    r.d = outer.b * c + outer.d * d;
    r.tx = outer.a * tx + outer.c * ty + outer.tx;
    r.ty = outer.b * tx + outer.d * ty + outer.ty;
    return r;
  }
};

void AppendArc(std::vector<Point>& out, Point c, double r, double startDeg, double endDeg) {
  double sweep = endDeg - startDeg;
  while (sweep <= 0) sweep += 360;
  if (sweep > 360) sweep = std::fmod(sweep, 360.0);
  int n = std::max(2, static_cast<int>(std::ceil(sweep / 5.0)));
  for (int i = 0; i <= n; ++i) {
    double t = (startDeg + sweep * i / n) * kDeg;
    out.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
}

class Builder {
 public:
  Builder(const Drawing& drawing, const SceneLimits& limits) : drawing_(drawing), limits_(limits) {}

  Scene Build() {
    for (const Entity& e : drawing_.entities) Add(e, Affine{}, Context{}, 0);
    return std::move(scene_);
  }

 private:
  struct Context {
    const WString* layer = nullptr;  // layer of the enclosing reference, for entities on layer 0
    int byBlockColor = 7;
  };

  // Returns 0 when the entity is on a layer that is off.
  int ResolveColor(const WString& layer, int color, const Context& ctx, const WString** effectiveLayer) {
    const WString* use = &layer;
    if (ctx.layer && layer == u"0") use = ctx.layer;
    *effectiveLayer = use;
    Layer info = drawing_.LayerOf(*use);
    if (info.off) return 0;
    if (color == kColorByBlock) return ctx.byBlockColor;
    if (color == kColorByLayer || color < 1 || color > 255) return info.color >= 1 && info.color <= 255 ? info.color : 7;
    return color;
  }

  bool Budget(std::size_t points) {
    if (points_ + points > limits_.maxPoints) {
      scene_.truncated = true;
      return false;
    }
    points_ += points;
    return true;
  }

  void AddPath(std::vector<Point> local, const Affine& m, int aci) {
    if (local.size() < 2 || !Budget(local.size())) return;
    Primitive p;
    p.aci = aci;
    p.points.reserve(local.size());
    for (Point q : local) {
      Point w = m.Apply(q);
      p.bounds.Add(w);
      p.points.push_back(w);
    }
    scene_.extents.Add(p.bounds);
    scene_.items.push_back(std::move(p));
  }

  void AddText(const WString& text, Point pos, double height, double rotation, bool top, const Affine& m,
               int aci) {
    if (text.empty() || !(height > 0) || !Budget(4)) return;
    Primitive p;
    p.kind = Primitive::Kind::Text;
    p.aci = aci;
    p.text = text;
    p.topAligned = top;
    p.position = m.Apply(pos);
    Point up = {m.c * height, m.d * height};
    Point along = {m.a, m.b};
    p.height = std::hypot(up.x, up.y);
    p.rotation = rotation + std::atan2(along.y, along.x) / kDeg;
    // A rough box: 0.8 of the height per character, as many lines as the text holds.
    std::size_t lines = 1, longest = 0, current = 0;
    for (char16_t ch : text) {
      if (ch == u'\n') {
        ++lines;
        current = 0;
      } else {
        longest = std::max(longest, ++current);
      }
    }
    double w = 0.8 * p.height * static_cast<double>(longest);
    double h = p.height * (top ? -1.6 * static_cast<double>(lines) : 1.0);
    double cr = std::cos(p.rotation * kDeg), sr = std::sin(p.rotation * kDeg);
    for (Point corner : {Point{0, 0}, Point{w, 0}, Point{0, h}, Point{w, h}}) {
      p.bounds.Add(Point{p.position.x + corner.x * cr - corner.y * sr, p.position.y + corner.x * sr + corner.y * cr});
    }
    scene_.extents.Add(p.bounds);
    scene_.items.push_back(std::move(p));
  }

  void Add(const Entity& e, const Affine& m, const Context& ctx, int depth) {
    const WString* layer = nullptr;
    int aci = ResolveColor(e.layer, e.color, ctx, &layer);
    if (aci == 0) return;
    switch (e.kind) {
      case EntityKind::Line:
      case EntityKind::Polyline:
        AddPath(e.kind == EntityKind::Line ? e.points : PolylinePoints(e), m, aci);
        break;
      case EntityKind::Circle:
      case EntityKind::Arc: {
        if (!(e.radius > 0)) break;
        std::vector<Point> pts;
        if (e.kind == EntityKind::Circle) AppendArc(pts, e.center, e.radius, 0, 360);
        else AppendArc(pts, e.center, e.radius, e.startAngle, e.endAngle);
        AddPath(std::move(pts), m, aci);
        break;
      }
      case EntityKind::Text:
      case EntityKind::MText:
        AddText(e.text, e.position, e.height, e.rotation, e.kind == EntityKind::MText, m, aci);
        break;
      case EntityKind::Insert: {
        for (const Attrib& a : e.attribs) {
          if (a.invisible) continue;
          const WString* attLayer = nullptr;
          int attAci = ResolveColor(a.layer, a.color, ctx, &attLayer);
          if (attAci) AddText(a.value, a.position, a.height, a.rotation, false, m, attAci);
        }
        const Block* block = drawing_.FindBlock(e.blockName);
        if (!block || depth >= limits_.maxBlockDepth) break;
        // Block space to parent space: move the base point to the origin, scale, rotate, place.
        double r = e.rotation * kDeg;
        Affine local;
        local.a = std::cos(r) * e.scaleX;
        local.b = std::sin(r) * e.scaleX;
        local.c = -std::sin(r) * e.scaleY;
        local.d = std::cos(r) * e.scaleY;
        local.tx = e.position.x - (local.a * block->base.x + local.c * block->base.y);
        local.ty = e.position.y - (local.b * block->base.x + local.d * block->base.y);
        Context inner{layer, aci};
        Affine total = local.Then(m);
        for (const Entity& child : block->entities) {
          if (scene_.truncated) return;
          Add(child, total, inner, depth + 1);
        }
        break;
      }
    }
  }

  const Drawing& drawing_;
  const SceneLimits& limits_;
  Scene scene_;
  std::size_t points_ = 0;
};

}  // namespace

std::vector<Point> PolylinePoints(const Entity& e) {
  std::vector<Point> out;
  const std::size_t n = e.points.size();
  if (n == 0) return out;
  const std::size_t segments = e.closed ? n : n - 1;
  out.push_back(e.points[0]);
  for (std::size_t i = 0; i < segments; ++i) {
    Point p1 = e.points[i], p2 = e.points[(i + 1) % n];
    double bulge = i < e.bulges.size() ? e.bulges[i] : 0;
    double chord = std::hypot(p2.x - p1.x, p2.y - p1.y);
    if (std::fabs(bulge) < 1e-9 || chord < 1e-12 || std::fabs(bulge) > 1e6) {
      out.push_back(p2);
      continue;
    }
    // The bulge is the tangent of a quarter of the included angle.
    double theta = 4 * std::atan(bulge);
    double radius = chord / (2 * std::sin(std::fabs(theta) / 2));
    Point mid{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    // Beyond a half circle the cosine turns negative and moves the centre across the chord.
    double toCentre = radius * std::cos(theta / 2);
    Point dir{(p2.x - p1.x) / chord, (p2.y - p1.y) / chord};
    Point normal{-dir.y, dir.x};
    double sign = bulge > 0 ? 1 : -1;
    Point c{mid.x + normal.x * toCentre * sign, mid.y + normal.y * toCentre * sign};
    double a1 = std::atan2(p1.y - c.y, p1.x - c.x);
    int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(theta) / (5 * kDeg))));
    for (int k = 1; k <= steps; ++k) {
      double t = a1 + theta * k / steps;
      out.push_back({c.x + radius * std::cos(t), c.y + radius * std::sin(t)});
    }
  }
  return out;
}

Scene BuildScene(const Drawing& drawing, const SceneLimits& limits) {
  return Builder(drawing, limits).Build();
}

Rgb AciColor(int aci) {
  static const Rgb kBasic[10] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
                                 {0, 0, 255},   {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
  if (aci < 1 || aci > 255) return kBasic[7];
  if (aci < 10) return kBasic[aci];
  if (aci >= 250) {
    static const std::uint8_t kGrey[6] = {51, 91, 132, 173, 214, 255};
    std::uint8_t g = kGrey[aci - 250];
    return {g, g, g};
  }
  // 10..249: 24 hues of 15 degrees, each with five shades, full and pale.
  int hueIndex = aci / 10 - 1;
  int shade = (aci % 10) / 2;
  bool pale = aci % 2 == 1;
  static const double kValue[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
  double v = kValue[shade];
  double s = pale ? 0.5 : 1.0;
  double h = hueIndex * 15.0 / 60.0;
  int sector = static_cast<int>(h) % 6;
  double f = h - std::floor(h);
  double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r = 0, g = 0, b = 0;
  switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
  }
  auto byte = [](double x) { return static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };
  return {byte(r), byte(g), byte(b)};
}

}  // namespace cadsim
