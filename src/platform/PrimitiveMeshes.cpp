#include "platform/PrimitiveMeshes.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace engine {

namespace {

constexpr int SEGMENTS = 16;  // around the round shapes
constexpr int RINGS = 10;     // from pole to pole of the sphere
constexpr int GRID = 4;       // squares along each side of a flat face

void AddTriangle(PrimitiveMesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (Vector3::Dot(n, outward) < 0) {
        std::swap(b, c);
        n = n * -1.0f;
    }
    const float length = n.magnitude();
    if (length <= 1e-12f) return;  // degenerate (a pole): nothing to draw
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.push_back(n / length);
}

void AddQuad(PrimitiveMesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
    AddTriangle(m, a, b, c, outward);
    AddTriangle(m, a, c, d, outward);
}

Vector3 Ring(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

PrimitiveMesh Cube() {
    PrimitiveMesh m;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 n{};
            n[axis] = sign;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            auto corner = [&](float a, float b) {
                Vector3 p{};
                p[axis] = 0.5f * sign;
                p[u] = a;
                p[v] = b;
                return p;
            };
            // Faces are split into a grid: painting back to front per triangle needs small triangles
            // where other objects stand on a face.
            for (int i = 0; i < GRID; ++i)
                for (int j = 0; j < GRID; ++j) {
                    const float a0 = -0.5f + static_cast<float>(i) / GRID, a1 = -0.5f + static_cast<float>(i + 1) / GRID;
                    const float b0 = -0.5f + static_cast<float>(j) / GRID, b1 = -0.5f + static_cast<float>(j + 1) / GRID;
                    AddQuad(m, corner(a0, b0), corner(a1, b0), corner(a1, b1), corner(a0, b1), n);
                }
        }
    return m;
}

// A flat square split into a grid, spanned by the axes u and v at the origin.
PrimitiveMesh Flat(Vector3 u, Vector3 v, Vector3 outward) {
    PrimitiveMesh m;
    for (int i = 0; i < GRID; ++i)
        for (int j = 0; j < GRID; ++j) {
            auto at = [&](int a, int b) {
                return u * (-0.5f + static_cast<float>(a) / GRID) + v * (-0.5f + static_cast<float>(b) / GRID);
            };
            AddQuad(m, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), outward);
        }
    return m;
}

// A surface of revolution about y through the profile points (radius, height), bottom to top;
// `capBottom` and `capTop` close the ends with flat discs.
PrimitiveMesh Lathe(const std::vector<Vector2>& profile, bool capBottom, bool capTop) {
    PrimitiveMesh m;
    const float step = 2 * Mathf::PI / SEGMENTS;
    for (int s = 0; s < SEGMENTS; ++s) {
        const float a0 = s * step, a1 = (s + 1) * step;
        for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
            const Vector2 p = profile[i], q = profile[i + 1];
            const Vector3 a = Ring(a0, p.x, p.y), b = Ring(a1, p.x, p.y), c = Ring(a1, q.x, q.y), d = Ring(a0, q.x, q.y);
            const float mid = (a0 + a1) * 0.5f;
            // Outward: away from the axis, tilted by the profile's slope.
            const Vector3 outward = Vector3{std::cos(mid) * (q.y - p.y), p.x - q.x, std::sin(mid) * (q.y - p.y)} +
                                    Vector3{std::cos(mid), 0, std::sin(mid)} * 1e-3f;
            AddQuad(m, a, b, c, d, outward);
        }
        if (capBottom && profile.front().x > 0) {
            const Vector2 p = profile.front();
            AddTriangle(m, {0, p.y, 0}, Ring(a0, p.x, p.y), Ring(a1, p.x, p.y), Vector3::down());
        }
        if (capTop && profile.back().x > 0) {
            const Vector2 p = profile.back();
            AddTriangle(m, {0, p.y, 0}, Ring(a0, p.x, p.y), Ring(a1, p.x, p.y), Vector3::up());
        }
    }
    return m;
}

// Half circle of radius r around (0, centre), from angle `from` to `to` (radians, 0 = equator).
void Arc(std::vector<Vector2>& out, float r, float centre, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({r * std::cos(t), centre + r * std::sin(t)});
    }
}

PrimitiveMesh Build(const std::string& name) {
    if (name == "Cube") return Cube();
    if (name == "Sphere") {
        std::vector<Vector2> profile;
        Arc(profile, 0.5f, 0, -Mathf::PI / 2, Mathf::PI / 2, RINGS);
        return Lathe(profile, false, false);
    }
    if (name == "Cylinder" || name == "Cylinder@fine") {
        // Rings along the height, so shaders that change with height (fills, cuts) have steps;
        // the fine one for them, the plain one (fewer triangles to fill) for everything else.
        const int rings = name == "Cylinder" ? GRID : GRID * 4;
        std::vector<Vector2> profile;
        for (int i = 0; i <= rings; ++i) profile.push_back({0.5f, -0.5f + static_cast<float>(i) / static_cast<float>(rings)});
        return Lathe(profile, true, true);
    }
    if (name == "Cone") return Lathe({{0.5f, -0.5f}, {0, 0.5f}}, true, false);
    if (name == "Disc") return Lathe({{0.5f, -0.02f}, {0.5f, 0.02f}}, true, true);
    if (name == "Capsule") {
        // Two half spheres of radius 0.25 (a quarter of the height) joined by a straight part.
        std::vector<Vector2> profile;
        Arc(profile, 0.5f, -0.0f, -Mathf::PI / 2, 0, RINGS / 2);
        for (Vector2& p : profile) p.y = p.y * 0.5f - 0.25f;
        std::vector<Vector2> top;
        Arc(top, 0.5f, 0, 0, Mathf::PI / 2, RINGS / 2);
        for (Vector2& p : top) profile.push_back({p.x, p.y * 0.5f + 0.25f});
        return Lathe(profile, false, false);
    }
    if (name == "Plane") return Flat(Vector3::right(), Vector3::forward(), Vector3::up());
    if (name == "Quad") return Flat(Vector3::right(), Vector3::up(), Vector3::back());
    return {};
}

}  // namespace

const PrimitiveMesh* FindFineMesh(std::string_view name) {
    if (name == "Cylinder") return FindPrimitiveMesh("Cylinder@fine");
    return FindPrimitiveMesh(name);
}

const PrimitiveMesh* FindPrimitiveMesh(std::string_view name) {
    static std::map<std::string, std::unique_ptr<PrimitiveMesh>, std::less<>> cache;
    auto found = cache.find(name);
    if (found == cache.end()) {
        auto mesh = std::make_unique<PrimitiveMesh>(Build(std::string(name)));
        if (mesh->triangleCount() == 0) mesh.reset();
        found = cache.emplace(std::string(name), std::move(mesh)).first;
    }
    return found->second.get();
}

}  // namespace engine
