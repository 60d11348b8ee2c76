#pragma once
// Draws what the engine holds as data: the loaded scenes through a camera, then the UI canvases,
// into an SDL renderer (a window's, or a software renderer over an off-screen surface).
//
// The scene: mesh renderers with a primitive MeshFilter shape, sprites and playing particle
// systems, projected by the camera, clipped at its near plane, painted back to front per
// triangle (background queues first; render queue and sorting order break ties of depth) and
// flat-shaded by one light. Sprites are painted over the shapes, each object tree's sprites at the
// depth of its root and in their sorting order.
// The UI: every canvas in sort order, each tree in sibling order: images, raw images and texts.
// Sprites and images with a picture (engine::Pictures) draw it as a textured quad tinted by their
// colour; a name without one draws a plain rectangle of the colour, with one warning per name.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Camera;
class Material;

/// Where on a mesh a shader is asked for its colour.
struct ShaderPoint {
    Vector3 local;  ///< In the object's local units (the MeshFilter's size applied).
    Vector3 unit;   ///< In the shape's own box, -0.5 to 0.5 on every axis.
};

/// A game shader: the colour of a material at a point of its mesh (alpha 0 leaves it out).
using ShaderFunction = std::function<Color(const Material& material, const ShaderPoint& point)>;

/// A rectangle of target pixels (origin top-left, as SDL counts them).
struct PixelRect {
    int x = 0;       ///< Left edge.
    int y = 0;       ///< Top edge.
    int width = 0;   ///< Width in pixels.
    int height = 0;  ///< Height in pixels.
};

/// Draws scenes and UI into one SDL renderer; keeps its font and text caches between frames.
class SceneRenderer {
public:
    /// Draws into `target` (not owned; it must outlive this renderer). With `surface`, the one
    /// `target` is a software renderer over, flat shapes and unscaled copies of pictures and texts
    /// are written into its pixels directly, several times faster than through `target`.
    explicit SceneRenderer(SDL_Renderer* target, SDL_Surface* surface = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// The font file every text is drawn with (default: DejaVu Sans from fonts-dejavu-core).
    static const std::string& fontPath();
    /// Changes the font file for renderers made afterwards (empty: back to the default).
    static void SetFontPath(const std::string& path);
    /// Makes materials of a shader name take their colour from `shader`, asked once per triangle
    /// (a null function forgets it); other materials use their main colour "_Color". With
    /// `byHeight` the shapes are drawn with more steps along their height, for colours that
    /// change with it.
    static void RegisterShader(const std::string& name, ShaderFunction shader, bool byHeight = false);
    /// Makes materials of a shader name part of the background, which the global cover colour
    /// ("_SetColor" by "_SetColorAmount") paints over; no other material is covered.
    static void SetBackgroundAware(const std::string& shader, bool aware = true);

    /// Clears the viewport with `camera`'s background colour (black without a camera), draws the
    /// scene through `camera`, then through `overlayCamera` without clearing, then the UI; without
    /// `screenUI` only the world-space canvases (what the cameras see), none laid over the screen.
    void DrawFrame(const Camera* camera, const Camera* overlayCamera, PixelRect viewport, bool screenUI = true);
    /// Draws the scene through one camera into the viewport; `clear` fills it with the camera's
    /// background colour first. A camera with no usable projection draws nothing.
    void DrawScene(const Camera& camera, PixelRect viewport, bool clear);
    /// Draws every active canvas on top of what is there; world-space canvases through `camera`.
    /// Without `screenUI` only the world-space ones.
    void DrawUI(const Camera* camera, PixelRect viewport, bool screenUI = true);

    /// Triangles drawn by the last DrawScene (tests and benchmarks).
    std::size_t lastTriangleCount() const { return lastTriangles_; }
    /// True when the font could not be opened (texts are skipped; the error was logged once).
    bool fontMissing() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::size_t lastTriangles_ = 0;
};

}  // namespace engine
