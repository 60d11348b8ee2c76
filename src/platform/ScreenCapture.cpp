#include "platform/ScreenCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <span>

#include "platform/SceneRenderer.h"

namespace engine {

std::array<uint8_t, 3> CapturedImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

// The off-screen surface at twice the picture's size and the renderer drawing into it.
struct ScreenCapture::Target {
    int width = 0, height = 0;  // of the picture
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneRenderer> scene;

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
    auto fail = [&](const std::string& why) -> std::optional<CapturedImage> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE)
        return fail("a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is out of range");
    if (!target_ || target_->width != width || target_->height != height) {
        target_.reset();
        auto t = std::make_unique<Target>();
        t->width = width;
        t->height = height;
        t->surface = SDL_CreateRGBSurfaceWithFormat(0, width * 2, height * 2, 32, SDL_PIXELFORMAT_RGBA32);
        if (!t->surface) return fail(std::string("cannot make an off-screen surface: ") + SDL_GetError());
        t->renderer = SDL_CreateSoftwareRenderer(t->surface);
        if (!t->renderer) return fail(std::string("cannot make a software renderer: ") + SDL_GetError());
        t->scene = std::make_unique<SceneRenderer>(t->renderer);
        target_ = std::move(t);
    }
    Target& t = *target_;
    t.scene->DrawFrame(camera, additionalCamera, PixelRect{0, 0, width * 2, height * 2}, screenUI);
    SDL_RenderFlush(t.renderer);

    CapturedImage image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    if (SDL_MUSTLOCK(t.surface)) SDL_LockSurface(t.surface);
    const auto* pixels = static_cast<const uint8_t*>(t.surface->pixels);
    const int pitch = t.surface->pitch;
    uint8_t* out = image.rgb.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row0 = pixels + static_cast<std::ptrdiff_t>(y * 2) * pitch;
        const uint8_t* row1 = row0 + pitch;
        for (int x = 0; x < width; ++x) {
            const int i = x * 8;  // two RGBA pixels per output pixel
            for (int c = 0; c < 3; ++c)
                *out++ = static_cast<uint8_t>((row0[i + c] + row0[i + 4 + c] + row1[i + c] + row1[i + 4 + c] + 2) / 4);
        }
    }
    if (SDL_MUSTLOCK(t.surface)) SDL_UnlockSurface(t.surface);
    return image;
}

namespace {

// An SDL stream that appends what is written to a string.
Sint64 BufferSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); }
Sint64 BufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only asking where the stream is is supported: PNG encoding writes straight through.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return BufferSize(rw);
    return SDL_SetError("the PNG buffer cannot seek");
}
size_t BufferRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t BufferWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}
int BufferClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::optional<std::string> ScreenCapture::EncodePng(const CapturedImage& image) {
    if (image.width < 1 || image.height < 1 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
        return std::nullopt;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgb.data()), image.width, image.height,
                                                              24, image.width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) return std::nullopt;
    std::string bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        return std::nullopt;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = BufferSize;
    rw->seek = BufferSeek;
    rw->read = BufferRead;
    rw->write = BufferWrite;
    rw->close = BufferClose;
    const int status = IMG_SavePNG_RW(surface, rw, 1);
    SDL_FreeSurface(surface);
    if (status != 0 || bytes.empty()) return std::nullopt;
    return bytes;
}

FileResult ScreenCapture::WritePng(const std::string& path, int width, int height, const Camera* camera,
                                   const Camera* additionalCamera) {
    std::string error;
    const std::optional<CapturedImage> image = Render(width, height, camera, additionalCamera, &error);
    if (!image) return {false, "cannot take a picture for " + path + ": " + error};
    const std::optional<std::string> png = EncodePng(*image);
    if (!png) return {false, std::string("cannot encode a picture for ") + path + ": " + SDL_GetError()};
    return File::WriteAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(png->data()), png->size()));
}

}  // namespace engine
