#pragma once
// Triangle meshes of the primitive shapes a MeshFilter names, built once and shared.

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace engine {

/// A triangle list in local space: every three positions make one triangle, wound so that its
/// outward normal (one per triangle) is what lighting uses. Each shape fits the box from
/// -0.5 to 0.5 on every axis, so MeshFilter::size gives its extent.
struct PrimitiveMesh {
    std::vector<Vector3> positions;  ///< Three corners per triangle.
    std::vector<Vector3> normals;    ///< One outward unit normal per triangle.
    /// Number of triangles.
    std::size_t triangleCount() const { return normals.size(); }
};

/// The mesh of a shape name ("Cube", "Sphere", "Cylinder", "Capsule", "Cone", "Disc", "Plane",
/// "Quad"), tessellated on first use and cached for the run; null for an unknown name.
const PrimitiveMesh* FindPrimitiveMesh(std::string_view name);

/// The same shape with more steps along its height where it has few (the cylinder), for
/// materials whose colour changes with height; null for an unknown name.
const PrimitiveMesh* FindFineMesh(std::string_view name);

}  // namespace engine
