#pragma once
// Drawing straight into the pixels of a 32-bit off-screen surface: flat-coloured triangles and
// unscaled copies of pictures. The software renderer does the same work through temporary
// surfaces and per-pixel format conversions; these write each covered pixel once. Triangles are
// sampled as the software renderer samples them (pixel centres against corners truncated to whole
// pixels, top-left edges included), so the pixels they cover are the same.

#include <cstdint>

namespace engine::raster {

/// A 32-bit surface's pixels with 8-bit channels, and the rectangle drawing is clipped to.
struct Canvas {
    uint8_t* pixels = nullptr;  ///< First row.
    int pitch = 0;              ///< Bytes from one row to the next.
    int width = 0, height = 0;  ///< In pixels.
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;  ///< Drawing stays inside this (the viewport).
    int originX = 0, originY = 0;  ///< Where the viewport's (0, 0) is on the surface.
    int rShift = 0, gShift = 8, bShift = 16, aShift = 24;  ///< Bit position of each channel in a pixel.
};

/// A colour of four bytes.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;  ///< Channels, 255 full.
};

/// Fills the clip rectangle with one colour.
void Fill(const Canvas& canvas, Rgba color);

/// A source of pixels for Copy and BlitTriangle: 32-bit pixels with 8-bit channels at the given bit positions.
struct Pixels {
    const uint8_t* pixels = nullptr;  ///< First row.
    int pitch = 0;                    ///< Bytes from one row to the next.
    int width = 0, height = 0;        ///< In pixels.
    int rShift = 0, gShift = 8, bShift = 16, aShift = 24;  ///< Bit position of each channel.
};

/// Paints a triangle with corners in viewport pixels in one colour: over what is there with its
/// alpha when `blend`, else replacing it (alpha included). Corners that are not numbers or lie
/// 10^8 pixels or more away draw nothing.
void FillTriangle(const Canvas& canvas, const float (&x)[3], const float (&y)[3], Rgba color, bool blend);


/// Paints a triangle with corners in viewport pixels (x, y) showing the source's texels (u, v)
/// at its corners, nearest texel, each channel multiplied by `tint`: blended over what is there by
/// the resulting alpha when `blend`, else replacing it. Texels outside the source, and corners a
/// million pixels or more away, draw nothing.
void BlitTriangle(const Canvas& canvas, const Pixels& source, const int (&u)[3], const int (&v)[3], const float (&x)[3],
                  const float (&y)[3], Rgba tint, bool blend);

/// Copies `width` x `height` source pixels from (sx, sy) to viewport pixel (dx, dy), each channel
/// multiplied by `tint`: blended over what is there by the source alpha when `blend`, else
/// replacing it. The parts outside the source or the clip rectangle are left out.
void Copy(const Canvas& canvas, const Pixels& source, int sx, int sy, int width, int height, int dx, int dy, Rgba tint,
          bool blend);

/// Copies the source's `width` x `height` pixels from (sx, sy) stretched to `toWidth` x `toHeight`
/// at viewport pixel (dx, dy), nearest pixel as the software renderer's stretch takes them, each
/// channel multiplied by `tint` and blended or not as Copy does. False, drawing nothing, when the
/// part is not wholly inside the source or the stretched rectangle not wholly inside the clip
/// rectangle (the software renderer stretches those another way).
bool CopyScaled(const Canvas& canvas, const Pixels& source, int sx, int sy, int width, int height, int dx, int dy,
                int toWidth, int toHeight, Rgba tint, bool blend);

}  // namespace engine::raster
