#pragma once
// Off-screen pictures of a camera: SDL's software renderer over a memory surface (no display
// needed), drawn at the picture's size with its edges softened, written as PNG files.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace engine {

class Camera;
class SceneRenderer;

/// A picture: width × height RGB pixels, rows from the top.
struct CapturedImage {
    int width = 0;               ///< Pixels across.
    int height = 0;              ///< Pixels down.
    std::vector<uint8_t> rgb{};  ///< Three bytes per pixel.
    /// The red, green and blue bytes of the pixel at (x, y), y counted from the top.
    std::array<uint8_t, 3> At(int x, int y) const;
};

/// Renders cameras and the UI into pictures. Keeps its off-screen surface, fonts and text
/// textures between pictures of the same size.
class ScreenCapture {
public:
    /// Largest width or height of a picture.
    static constexpr int MAX_SIZE = 4096;

    ScreenCapture();
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    /// Whether pictures show the canvases laid over the screen (default); without, only what the
    /// cameras see (the scene and the world-space canvases). Set once by the owner.
    bool screenUI = true;

    /// The scene through `camera`, then through `additionalCamera` (may be null) over it, then the
    /// UI (see screenUI), as a width × height picture; nullopt (with the reason in `error`) when the size is out
    /// of 1..MAX_SIZE or SDL fails. Without a camera the picture is black with the UI on top.
    std::optional<CapturedImage> Render(int width, int height, const Camera* camera, const Camera* additionalCamera,
                                        std::string* error = nullptr);
    /// Renders like Render and returns the picture as PNG bytes, keeping its surface and buffers
    /// for the next picture; nullopt (with the reason in `error`) when the size is out of range or
    /// SDL fails.
    std::optional<std::string> RenderPng(int width, int height, const Camera* camera, const Camera* additionalCamera,
                                         std::string* error = nullptr);
    /// Renders like Render and writes the picture to `path` as PNG, atomically.
    FileResult WritePng(const std::string& path, int width, int height, const Camera* camera,
                        const Camera* additionalCamera);

    /// A picture as PNG bytes; nullopt when encoding fails.
    static std::optional<std::string> EncodePng(const CapturedImage& image);

private:
    struct Target;
    // Renders like Render into the kept picture, its rows also deflated into the kept stream when
    // `deflate`; null (with the reason in `error`) on failure.
    const CapturedImage* Take(int width, int height, const Camera* camera, const Camera* additionalCamera,
                              std::string* error, bool deflate = false);
    std::unique_ptr<Target> target_;
};

}  // namespace engine
