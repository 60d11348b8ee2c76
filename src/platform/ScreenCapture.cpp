#include "platform/ScreenCapture.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/SceneRenderer.h"

namespace engine {

std::array<uint8_t, 3> CapturedImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

namespace {
// Copies RGBA pixels out as RGB, softening the stair steps of edges: a pixel whose four
// neighbours differ in brightness by more than a sixteenth is mixed half with them. Far cheaper
// than drawing at a larger size and averaging down, and the same pixels always give the same picture.
void SmoothEdges(const uint8_t* pixels, int pitch, int width, int height, uint8_t* out) {
    constexpr int EDGE = 1020 / 16;  // brightness r + 2g + b runs from 0 to 1020
    auto pixel = [](const uint8_t* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    };
    auto luma = [](const uint8_t* p) { return p[0] + 2 * p[1] + p[2]; };
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        const uint8_t* up = y > 0 ? row - pitch : row;
        const uint8_t* down = y + 1 < height ? row + pitch : row;
        for (int x = 0; x < width; ++x) {
            const int i = x * 4, il = x > 0 ? i - 4 : i, ir = x + 1 < width ? i + 4 : i;
            const uint32_t c = pixel(row + i);
            // Most of a flat-shaded picture is runs of one colour: copied as they are.
            if (c == pixel(row + il) && c == pixel(row + ir) && c == pixel(up + i) && c == pixel(down + i)) {
                *out++ = row[i];
                *out++ = row[i + 1];
                *out++ = row[i + 2];
                continue;
            }
            const int l = luma(row + i), ll = luma(row + il), lr = luma(row + ir), lu = luma(up + i), ld = luma(down + i);
            if (std::max({l, ll, lr, lu, ld}) - std::min({l, ll, lr, lu, ld}) <= EDGE) {
                *out++ = row[i];
                *out++ = row[i + 1];
                *out++ = row[i + 2];
                continue;
            }
            for (int k = 0; k < 3; ++k)
                *out++ = static_cast<uint8_t>((4 * row[i + k] + row[il + k] + row[ir + k] + up[i + k] + down[i + k] + 4) / 8);
        }
    }
}
}  // namespace

// The off-screen surface at the picture's size and the renderer drawing into it.
struct ScreenCapture::Target {
    int width = 0, height = 0;  // of the picture
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneRenderer> scene;
    CapturedImage image;  // the last picture taken

    ~Target() {
        scene.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

ScreenCapture::ScreenCapture() = default;
ScreenCapture::~ScreenCapture() = default;

std::optional<CapturedImage> ScreenCapture::Render(int width, int height, const Camera* camera,
                                                   const Camera* additionalCamera, std::string* error) {
    const CapturedImage* image = Take(width, height, camera, additionalCamera, error);
    return image ? std::optional<CapturedImage>(*image) : std::nullopt;
}

const CapturedImage* ScreenCapture::Take(int width, int height, const Camera* camera, const Camera* additionalCamera,
                                         std::string* error) {
    auto fail = [&](const std::string& why) -> const CapturedImage* {
        if (error) *error = why;
        return nullptr;
    };
    if (width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE)
        return fail("a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is out of range");
    if (!target_ || target_->width != width || target_->height != height) {
        target_.reset();
        auto t = std::make_unique<Target>();
        t->width = width;
        t->height = height;
        t->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!t->surface) return fail(std::string("cannot make an off-screen surface: ") + SDL_GetError());
        t->renderer = SDL_CreateSoftwareRenderer(t->surface);
        if (!t->renderer) return fail(std::string("cannot make a software renderer: ") + SDL_GetError());
        t->scene = std::make_unique<SceneRenderer>(t->renderer, t->surface);
        target_ = std::move(t);
    }
    Target& t = *target_;
    t.scene->DrawFrame(camera, additionalCamera, PixelRect{0, 0, width, height}, screenUI);
    SDL_RenderFlush(t.renderer);

    CapturedImage& image = t.image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    if (SDL_MUSTLOCK(t.surface)) SDL_LockSurface(t.surface);
    SmoothEdges(static_cast<const uint8_t*>(t.surface->pixels), t.surface->pitch, width, height, image.rgb.data());
    if (SDL_MUSTLOCK(t.surface)) SDL_UnlockSurface(t.surface);
    return &image;
}

namespace {

// PNG chunks: length, type, data, and the CRC of type and data.
void AppendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}
void AppendChunk(std::string& out, const char (&type)[5], const uint8_t* data, std::size_t size) {
    AppendBigEndian(out, static_cast<uint32_t>(size));
    const std::size_t at = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char*>(data), size);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + at), static_cast<uInt>(size + 4));
    AppendBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::optional<std::string> ScreenCapture::EncodePng(const CapturedImage& image) {
    if (image.width < 1 || image.height < 1 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
        return std::nullopt;
    // Every row filtered by its left neighbour (flat colours become runs of zeros) and deflated at
    // the fastest level: a picture a frame is written in a few milliseconds, and the same pixels
    // always give the same bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    static thread_local std::vector<uint8_t> filtered, packed;  // kept between pictures, like the picture
    filtered.resize((rowBytes + 1) * static_cast<std::size_t>(image.height));
    uint8_t* out = filtered.data();
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.rgb.data() + static_cast<std::size_t>(y) * rowBytes;
        *out++ = 1;  // filter type Sub
        for (std::size_t i = 0; i < 3 && i < rowBytes; ++i) *out++ = row[i];
        for (std::size_t i = 3; i < rowBytes; ++i) *out++ = static_cast<uint8_t>(row[i] - row[i - 3]);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    packed.resize(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), Z_BEST_SPEED) != Z_OK) {
        SDL_SetError("the picture could not be compressed");
        return std::nullopt;
    }
    uint8_t header[13] = {};
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<uint8_t>(static_cast<uint32_t>(image.width) >> (24 - 8 * i));
        header[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(image.height) >> (24 - 8 * i));
    }
    header[8] = 8;  // bits per channel
    header[9] = 2;  // colour type: RGB
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(bytes, "IHDR", header, sizeof header);
    AppendChunk(bytes, "IDAT", packed.data(), packedSize);
    AppendChunk(bytes, "IEND", nullptr, 0);
    return bytes;
}

FileResult ScreenCapture::WritePng(const std::string& path, int width, int height, const Camera* camera,
                                   const Camera* additionalCamera) {
    std::string error;
    const CapturedImage* image = Take(width, height, camera, additionalCamera, &error);
    if (!image) return {false, "cannot take a picture for " + path + ": " + error};
    const std::optional<std::string> png = EncodePng(*image);
    if (!png) return {false, std::string("cannot encode a picture for ") + path + ": " + SDL_GetError()};
    return File::WriteAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(png->data()), png->size()));
}

}  // namespace engine
