// PNG encoding of captured pictures: whatever the pixels (long runs, rows like the one above,
// noise, a single pixel), the file decodes to exactly them, and the same pixels give the same bytes.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <functional>
#include <string>

#include "platform/ScreenCapture.h"

using namespace engine;

namespace {

// Calls pixel for every position, row by row, and stores its three bytes at (y * width + x) * 3.
// In a picture 61 wide, pixel (2, 1) starts at byte (61 + 2) * 3 = 189.
CapturedImage Make(int width, int height, const std::function<std::array<uint8_t, 3>(int, int)>& pixel) {
    CapturedImage image{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto p = pixel(x, y);
            std::copy(p.begin(), p.end(), image.rgb.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 3);
        }
    return image;
}

// The pixels a PNG decodes to, as RGB rows; empty when it does not decode.
std::vector<uint8_t> Decode(const std::string& png, int& width, int& height) {
    // The stream reads straight from png's memory without copying it, so the string has to live
    // until the loading is done.
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface* loaded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    // IMG_LoadPNG_RW leaves the stream open whether or not it succeeds, so it is closed here
    // before either outcome is handled.
    if (rw) SDL_RWclose(rw);
    if (!loaded) return {};
    // The loader picks a surface format to suit the file; converting to RGB24 gives the same byte
    // order as CapturedImage::rgb.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return {};
    width = rgb->w, height = rgb->h;
    std::vector<uint8_t> out;
    for (int y = 0; y < rgb->h; ++y) {
        // SDL may pad rows, so the step between them is pitch, while only w * 3 bytes are copied.
        // A row of 61 pixels holds 183 bytes but takes 184.
        const auto* row = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch;
        out.insert(out.end(), row, row + rgb->w * 3);
    }
    SDL_FreeSurface(rgb);
    return out;
}

// The multiplication binds before the shift, and the unsigned constant makes it wrap modulo 2^32;
// the top eight bits are kept. Noise(0, 0, 1) multiplies 31 and gives 40. Nothing random is
// involved, so every run encodes the same pictures.
uint8_t Noise(int x, int y, int k) { return static_cast<uint8_t>((x * 7919 + y * 104729 + k * 31) * 2654435761u >> 24); }

TEST(ScreenCapturePng, EveryKindOfPictureDecodesToExactlyItsPixels) {
    struct Case {
        const char* name;
        CapturedImage image;
    };
    const Case cases[] = {
        {"one colour, rows longer than a match", Make(700, 20, [](int, int) { return std::array<uint8_t, 3>{40, 90, 200}; })},
        {"noise", Make(61, 37, [](int x, int y) { return std::array<uint8_t, 3>{Noise(x, y, 0), Noise(x, y, 1), Noise(x, y, 2)}; })},
        {"noise rows repeated below", Make(50, 30, [](int x, int y) {
             // y / 3 gives rows 0, 1 and 2 the same noise, then 3, 4 and 5, and so on: ten groups
             // of three equal rows.
             return std::array<uint8_t, 3>{Noise(x, y / 3, 0), Noise(x, y / 3, 1), Noise(x, y / 3, 2)};
         })},
        {"runs of every length", Make(300, 40, [](int x, int y) {
             // Bands are 1 + y % 9 pixels wide, so rows go through widths 1 to 9. In row 2 the
             // width is 3: x 0 to 2 give 0, x 3 to 5 give 255.
             const uint8_t band = static_cast<uint8_t>((x / (1 + y % 9)) % 2 ? 255 : 0);
             return std::array<uint8_t, 3>{band, static_cast<uint8_t>(y), 7};
         })},
        {"a pixel", Make(1, 1, [](int, int) { return std::array<uint8_t, 3>{1, 2, 3}; })},
        {"a column", Make(1, 50, [](int, int y) { return std::array<uint8_t, 3>{static_cast<uint8_t>(y / 10), 0, 0}; })},
        // A row further back than a match may reach (32 KiB): the rows repeat, but cannot be referred to.
        {"noise rows repeated below, wider than the window", Make(11000, 3, [](int x, int) {
             // y is ignored, so all three rows are equal, but each is 11000 * 3 = 33000 bytes
             // long, more than the 32768 a match can reach back.
             return std::array<uint8_t, 3>{Noise(x, 0, 0), Noise(x, 0, 1), Noise(x, 0, 2)};
         })},
    };
    for (const Case& test : cases) {
        const auto png = ScreenCapture::EncodePng(test.image);
        ASSERT_TRUE(png) << test.name;
        // Decode sets these only on success, so a PNG that does not decode shows up as a width of
        // 0, with SDL_image's reason in the message.
        int width = 0, height = 0;
        const std::vector<uint8_t> pixels = Decode(*png, width, height);
        EXPECT_EQ(width, test.image.width) << test.name << ": " << IMG_GetError();
        EXPECT_EQ(height, test.image.height) << test.name;
        EXPECT_TRUE(pixels == test.image.rgb) << test.name;
        EXPECT_EQ(ScreenCapture::EncodePng(test.image), png) << test.name;
    }
    // Flat pictures pack small.
    EXPECT_LT(ScreenCapture::EncodePng(cases[0].image)->size(), 2000u);
}

TEST(ScreenCapturePng, APictureWhosePixelsDoNotMatchItsSizeIsRefused) {
    // A 4 by 4 picture needs 4 * 4 * 3 = 48 bytes and gets 10.
    CapturedImage broken{4, 4, std::vector<uint8_t>(10)};
    EXPECT_FALSE(ScreenCapture::EncodePng(broken));
    EXPECT_FALSE(ScreenCapture::EncodePng(CapturedImage{}));
}

}  // namespace
