// Drawing straight into a surface against SDL's software renderer doing the same: opaque triangles
// cover exactly the same pixels with exactly the same texels, blended ones land within a step of
// rounding, and nothing is written outside the clip rectangle.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/SurfaceRaster.h"

using namespace engine;

namespace {

// Draws the same triangles and copies twice, with SDL's software renderer into `theirs` and with
// the raster functions into `ours`, and compares the two surfaces pixel by pixel. SetUp gives both
// the same background and points `canvas` and `source` at raw surface memory, so they hold good
// until TearDown. SetViewport moves both sides together, and Sync copies SDL's result over ours
// where small rounding differences are allowed. SDL queues its drawing, so a test must call
// SDL_RenderFlush before it compares. The last test draws nothing with SDL and expects the
// background to survive.
constexpr int W = 96, H = 80;

// Two equal surfaces: one drawn by SDL, one by raster, compared pixel by pixel.
class SurfaceRasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ours = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
        theirs = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(theirs);
        // A failure here leaves SetUp at once and the test body is skipped, but TearDown still
        // runs.
        ASSERT_TRUE(ours && theirs && renderer);
        SDL_FillRect(theirs, nullptr, SDL_MapRGBA(theirs->format, 40, 90, 200, 255));
        // One block copy will do because both surfaces have the same width and format, hence the
        // same pitch.
        std::memcpy(ours->pixels, theirs->pixels, static_cast<std::size_t>(theirs->pitch) * H);
        canvas.pixels = static_cast<uint8_t*>(ours->pixels);
        canvas.pitch = ours->pitch;
        canvas.width = W;
        canvas.height = H;
        SetViewport({0, 0, W, H});
        // A texture of distinct texels, half of them see-through to some degree.
        pattern = SDL_CreateRGBSurfaceWithFormat(0, 13, 9, 32, SDL_PIXELFORMAT_RGBA32);
        // Red (x * 19, at most 228) and green (y * 27, at most 216) never wrap, so together they
        // name the texel's column and row, and a texel taken from the wrong place shows up. Alpha
        // is 255 where x + y is odd, else 60 to 180 rising with x.
        for (int y = 0; y < pattern->h; ++y)
            for (int x = 0; x < pattern->w; ++x)
                static_cast<Uint32*>(pattern->pixels)[y * pattern->pitch / 4 + x] =
                    SDL_MapRGBA(pattern->format, static_cast<Uint8>(x * 19), static_cast<Uint8>(y * 27),
                                static_cast<Uint8>(x * y * 3), static_cast<Uint8>((x + y) % 2 ? 255 : 60 + 10 * x));
        texture = SDL_CreateTextureFromSurface(renderer, pattern);
        // Points into the pattern's own pixels, so the pattern must outlive every raster call. In
        // RGBA32 read as a little-endian 32-bit number, red, green, blue and alpha start at bits
        // 0, 8, 16 and 24.
        source = {static_cast<const uint8_t*>(pattern->pixels), pattern->pitch, pattern->w, pattern->h, 0, 8, 16, 24};
    }
    // The order matters: the texture belongs to the renderer, and the renderer draws into
    // `theirs`, so each goes before what it depends on.
    void TearDown() override {
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(pattern);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(theirs);
        SDL_FreeSurface(ours);
    }
    // Coordinates are relative to the viewport's corner on both sides: with {7, 5, 60, 50} a
    // corner at (10, 10) lands on surface pixel (17, 15). Changing one side without the other
    // would shift or clip the two drawings differently.
    void SetViewport(SDL_Rect viewport) {
        SDL_RenderSetViewport(renderer, &viewport);
        canvas.clipX = canvas.originX = viewport.x;
        canvas.clipY = canvas.originY = viewport.y;
        canvas.clipWidth = viewport.w;
        canvas.clipHeight = viewport.h;
    }
    // Starts ours from what SDL has drawn, so that rounding does not add up over many layers.
    void Sync() { std::memcpy(ours->pixels, theirs->pixels, static_cast<std::size_t>(theirs->pitch) * H); }
    // Pixels whose channels differ by more than `tolerance`; the first one in `where`.
    int Differing(int tolerance, std::string* where = nullptr) const {
        int count = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const auto* a = static_cast<const uint8_t*>(ours->pixels) + y * ours->pitch + x * 4;
                const auto* b = static_cast<const uint8_t*>(theirs->pixels) + y * theirs->pitch + x * 4;
                bool differs = false;
                // Red, green and blue are compared; a difference in alpha alone does not count.
                for (int k = 0; k < 3; ++k) differs |= std::abs(a[k] - b[k]) > tolerance;
                // The increment stands before the test of `where`, so pixels are counted even when
                // no string is passed. The text holds the red values, ours then SDL's; two equal
                // numbers mean that the difference is in green or blue.
                if (differs && count++ == 0 && where)
                    *where = "(" + std::to_string(x) + ", " + std::to_string(y) + ") " + std::to_string(a[0]) + "/" +
                             std::to_string(b[0]);
            }
        return count;
    }
    SDL_Surface *ours = nullptr, *theirs = nullptr, *pattern = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    raster::Canvas canvas;
    raster::Pixels source;
};

struct Corners {
    float x[3], y[3];
};

// Small, large, thin, flat, turned either way, reaching past every edge, far outside.
std::vector<Corners> Triangles() {
    // The first two are one triangle with its corners in opposite order. {0, 96, 48} at y 40 has
    // no height at all, and the last two share the diagonal from (96, 0) to (0, 80), so together
    // they test who owns the pixels along a common edge.
    std::vector<Corners> out = {
        {{10, 40, 20}, {10, 12, 50}},       {{10, 20, 40}, {10, 50, 12}},        {{-30, 130, 50}, {-20, 40, 110}},
        {{5, 90, 5.5f}, {5, 6, 70}},        {{0, 96, 48}, {40, 40, 40}},         {{3.7f, 3.2f, 60.9f}, {2.1f, 77.8f, 40.5f}},
        {{-900, 1200, 30}, {-500, 40, 900}}, {{200, 300, 250}, {10, 10, 60}},    {{48, 48.4f, 48.8f}, {0, 80, 0}},
        {{0, 96, 0}, {0, 0, 80}},           {{96, 0, 96}, {80, 80, 0}},
    };
    // A fixed seed and unsigned wrap-around give the same triangles on each run, so a triangle
    // number in a failure message can be looked up again.
    unsigned seed = 7;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // The result lies in [0, 1) in steps of 1/10000. The first call gives 0.7077, which makes
        // the first random x about 75.
        return static_cast<float>((seed >> 8) % 10000) / 10000.0f;
    };
    for (int i = 0; i < 60; ++i) {
        Corners c;
        // x runs from -17 to just under 113 and y from -15 to just under 95, so corners can fall
        // beyond each side of the 96 x 80 surface.
        for (int k = 0; k < 3; ++k) c.x[k] = next() * 130 - 17, c.y[k] = next() * 110 - 15;
        out.push_back(c);
    }
    return out;
}

TEST_F(SurfaceRasterTest, OpaqueTrianglesCoverTheSoftwareRenderersPixelsExactly) {
    // There is no Sync here: the match is exact, so the surfaces stay equal from one triangle to
    // the next, and the assertion stops at the first triangle that breaks this. The comparison
    // covers the whole surface, so in the smaller viewport it also catches pixels written outside
    // the clip.
    for (const SDL_Rect viewport : {SDL_Rect{0, 0, W, H}, SDL_Rect{7, 5, 60, 50}}) {
        SetViewport(viewport);
        int i = 0;
        for (const Corners& c : Triangles()) {
            const SDL_Color color{static_cast<Uint8>(i * 37), static_cast<Uint8>(255 - i * 11), static_cast<Uint8>(i * 5), 255};
            SDL_Vertex v[3];
            for (int k = 0; k < 3; ++k) v[k] = {{c.x[k], c.y[k]}, color, {0, 0}};
            // Geometry without a texture takes the renderer's draw blend mode; with a texture, the
            // texture's own mode counts instead.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(renderer, nullptr, v, 3, nullptr, 0);
            SDL_RenderFlush(renderer);
            raster::FillTriangle(canvas, c.x, c.y, {color.r, color.g, color.b, 255}, false);
            std::string where;
            ASSERT_EQ(Differing(0, &where), 0) << "triangle " << i << " at " << where;
            ++i;
        }
    }
}

TEST_F(SurfaceRasterTest, BlendedTrianglesMixWithinARoundingStepOnTheSamePixels) {
    int i = 0;
    for (const Corners& c : Triangles()) {
        // Alpha runs from 20 for the first triangle to 230 for the last of the 71, so none is
        // fully opaque or invisible.
        const SDL_Color color{static_cast<Uint8>(i * 37), static_cast<Uint8>(255 - i * 11), static_cast<Uint8>(i * 5),
                              static_cast<Uint8>(20 + i * 3)};
        Sync();
        SDL_Vertex v[3];
        for (int k = 0; k < 3; ++k) v[k] = {{c.x[k], c.y[k]}, color, {0, 0}};
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, nullptr, v, 3, nullptr, 0);
        SDL_RenderFlush(renderer);
        raster::FillTriangle(canvas, c.x, c.y, {color.r, color.g, color.b, color.a}, true);
        std::string where;
        // A tolerance of 2 still exposes a wrongly covered pixel: the first triangle, green 255 at
        // alpha 20, lifts the background's green from 90 to about 103.
        ASSERT_EQ(Differing(2, &where), 0) << "triangle " << i << " at " << where;
        ++i;
    }
}

TEST_F(SurfaceRasterTest, TexturedTrianglesTakeTheSoftwareRenderersTexels) {
    // Opaque and untinted the texels are copied, so they must match exactly; tinted or blended the
    // arithmetic is the same up to rounding.
    struct Case {
        SDL_BlendMode mode;
        SDL_Color tint;
        int tolerance;
    };
    // The tinted case without blending is held to an exact match as well; the two blended cases
    // may be off by 2.
    for (const Case& test : {Case{SDL_BLENDMODE_NONE, {255, 255, 255, 255}, 0}, Case{SDL_BLENDMODE_NONE, {200, 100, 50, 255}, 0},
                             Case{SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 2}, Case{SDL_BLENDMODE_BLEND, {90, 255, 180, 140}, 2}}) {
        SDL_SetTextureBlendMode(texture, test.mode);
        int i = 0;
        for (const Corners& c : Triangles()) {
            Sync();
            const SDL_FPoint uv[3] = {{0, 0}, {1, 0.3f}, {0.4f, 1}};
            SDL_Vertex v[3];
            int u[3], t[3];
            for (int k = 0; k < 3; ++k) {
                v[k] = {{c.x[k], c.y[k]}, test.tint, uv[k]};
                // SDL takes texture coordinates as fractions and raster takes whole texels, so
                // they are scaled by 13 x 9 and cut off: (1, 0.3) becomes (13, 2) and (0.4, 1)
                // becomes (5, 9).
                u[k] = static_cast<int>(uv[k].x * static_cast<float>(pattern->w));
                t[k] = static_cast<int>(uv[k].y * static_cast<float>(pattern->h));
            }
            SDL_RenderGeometry(renderer, texture, v, 3, nullptr, 0);
            SDL_RenderFlush(renderer);
            raster::BlitTriangle(canvas, source, u, t, c.x, c.y, {test.tint.r, test.tint.g, test.tint.b, test.tint.a},
                                 test.mode != SDL_BLENDMODE_NONE);
            std::string where;
            ASSERT_EQ(Differing(test.tolerance, &where), 0) << "mode " << test.mode << " triangle " << i << " at " << where;
            ++i;
        }
    }
}

TEST_F(SurfaceRasterTest, CopiesLandLikeTheSoftwareRenderersAndStayInsideTheClip) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SetViewport({4, 6, 70, 60});
    struct Case {
        SDL_Rect src;
        int x, y;
        SDL_Color tint;
    };
    // The second copy starts 3 left of and 4 above the viewport, leaving 5 of 8 columns and 3 of 7
    // rows; the third runs over the far corner, leaving 8 of 13 columns and 5 of 9 rows.
    for (const Case& test : {Case{{0, 0, 13, 9}, 10, 10, {255, 255, 255, 255}}, Case{{2, 1, 8, 7}, -3, -4, {255, 255, 255, 255}},
                             Case{{0, 0, 13, 9}, 62, 55, {120, 200, 255, 255}}, Case{{3, 3, 10, 6}, 30, 20, {255, 255, 255, 90}}}) {
        // SDL_RenderCopy has no colour argument, so the tint goes through the texture's
        // modulation, which persists and must be set anew for each case.
        SDL_SetTextureColorMod(texture, test.tint.r, test.tint.g, test.tint.b);
        SDL_SetTextureAlphaMod(texture, test.tint.a);
        Sync();
        const SDL_Rect dst{test.x, test.y, test.src.w, test.src.h};
        SDL_RenderCopy(renderer, texture, &test.src, &dst);
        SDL_RenderFlush(renderer);
        raster::Copy(canvas, source, test.src.x, test.src.y, test.src.w, test.src.h, test.x, test.y,
                     {test.tint.r, test.tint.g, test.tint.b, test.tint.a}, true);
        std::string where;
        ASSERT_EQ(Differing(2, &where), 0) << "copy to " << test.x << ", " << test.y << " at " << where;
    }
    // Nothing outside the viewport was touched.
    const auto* first = static_cast<const uint8_t*>(ours->pixels);
    EXPECT_EQ(first[0], 40);
    EXPECT_EQ(first[2], 200);
}

// Stretched copies take the software renderer's texels (enlarged, shrunk, by uneven steps, of a
// part); one reaching out of the viewport is left to SDL, untouched here.
TEST_F(SurfaceRasterTest, StretchedCopiesTakeTheSoftwareRenderersTexels) {
    SetViewport({4, 6, 80, 70});
    struct Case {
        SDL_Rect src, dst;
    };
    // One destination fills the 80 x 70 viewport exactly, which must still be accepted, and one
    // stretches a single texel to 11 x 3.
    const Case cases[] = {{{0, 0, 13, 9}, {3, 2, 40, 27}},  {{0, 0, 13, 9}, {10, 10, 7, 5}},  {{2, 1, 9, 7}, {20, 5, 31, 50}},
                          {{0, 0, 13, 9}, {0, 0, 80, 70}},  {{5, 4, 1, 1}, {30, 30, 11, 3}}, {{0, 0, 13, 9}, {50, 40, 29, 9}}};
    struct Mode {
        SDL_BlendMode blend;
        SDL_Color tint;
    };
    const Mode modes[] = {{SDL_BLENDMODE_NONE, {255, 255, 255, 255}}, {SDL_BLENDMODE_NONE, {120, 200, 255, 150}},
                          {SDL_BLENDMODE_BLEND, {255, 255, 255, 255}}, {SDL_BLENDMODE_BLEND, {90, 255, 30, 200}}};
    for (const Mode& mode : modes)
        for (const Case& test : cases) {
            SCOPED_TRACE(testing::Message() << "blend " << mode.blend << " tint " << int{mode.tint.r} << " to " << test.dst.x << ", "
                                            << test.dst.y << " " << test.dst.w << " x " << test.dst.h);
            SDL_SetTextureBlendMode(texture, mode.blend);
            SDL_SetTextureColorMod(texture, mode.tint.r, mode.tint.g, mode.tint.b);
            SDL_SetTextureAlphaMod(texture, mode.tint.a);
            Sync();
            SDL_RenderCopy(renderer, texture, &test.src, &test.dst);
            SDL_RenderFlush(renderer);
            ASSERT_TRUE(raster::CopyScaled(canvas, source, test.src.x, test.src.y, test.src.w, test.src.h, test.dst.x, test.dst.y,
                                           test.dst.w, test.dst.h, {mode.tint.r, mode.tint.g, mode.tint.b, mode.tint.a},
                                           mode.blend == SDL_BLENDMODE_BLEND));
            std::string where;
            // Stretched copies must match exactly even when tinted and blended, with no rounding
            // allowance as in the plain copies.
            ASSERT_EQ(Differing(0, &where), 0) << where;
        }
    Sync();
    const std::vector<uint8_t> before(static_cast<const uint8_t*>(ours->pixels), static_cast<const uint8_t*>(ours->pixels) + ours->pitch * H);
    // The first starts left of the viewport, the second ends at 70 + 11 = 81, one past its width
    // of 80, and the third has no width.
    for (const SDL_Rect outside : {SDL_Rect{-2, 5, 20, 20}, SDL_Rect{70, 60, 11, 5}, SDL_Rect{10, 10, 0, 4}})
        EXPECT_FALSE(raster::CopyScaled(canvas, source, 0, 0, 13, 9, outside.x, outside.y, outside.w, outside.h, {255, 255, 255, 255}, true));
    EXPECT_FALSE(raster::CopyScaled(canvas, source, 5, 0, 13, 9, 10, 10, 20, 20, {255, 255, 255, 255}, true));  // past the source
    // Compares raw bytes, so unlike Differing it would notice a changed alpha too.
    EXPECT_EQ(std::memcmp(before.data(), ours->pixels, before.size()), 0);
}

TEST_F(SurfaceRasterTest, CornersThatAreNotNumbersOrAreFarAwayDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // 1e12 is finite but far beyond the range of a 32-bit int, so a check for NaN and infinity
    // alone would let it through.
    const Corners broken[] = {{{nan, 10, 20}, {10, 12, 50}}, {{10, inf, 20}, {10, 12, 50}}, {{-1e12f, 1e12f, 30}, {-1e12f, 40, 1e12f}}};
    const int u[3] = {0, 12, 5}, v[3] = {0, 3, 8};
    for (const Corners& c : broken) {
        raster::FillTriangle(canvas, c.x, c.y, {255, 0, 0, 255}, false);
        raster::BlitTriangle(canvas, source, u, v, c.x, c.y, {255, 255, 255, 255}, false);
    }
    // Textured corners past a million pixels are left out too (their texel arithmetic would overflow).
    const Corners huge{{-5e6f, 5e6f, 40}, {-5e6f, 30, 5e6f}};
    // 5e6 does fit an int, so this needs a tighter limit than the corners above.
    raster::BlitTriangle(canvas, source, u, v, huge.x, huge.y, {255, 255, 255, 255}, false);
    // SDL has drawn nothing in this test, so `theirs` is still the plain background and one stray
    // pixel from any of the calls fails here.
    EXPECT_EQ(Differing(0), 0);
}

}  // namespace
