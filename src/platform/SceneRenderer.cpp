#include "platform/SceneRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/PrimitiveMeshes.h"
#include "platform/Rendering.h"
#include "platform/RichText.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace engine {

namespace {

const char* const DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
std::string& FontSetting() {
    static std::string path = DEFAULT_FONT;
    return path;
}
struct RegisteredShader {
    ShaderFunction function;
    bool byHeight = false;
};
std::map<std::string, RegisteredShader>& Shaders() {
    static std::map<std::string, RegisteredShader> shaders;
    return shaders;
}

// The scene's one light: the direction it shines in, and how much light every face gets anyway.
const Vector3 LIGHT_DIRECTION = Vector3{0.35f, -1.0f, 0.55f}.normalized();
constexpr float AMBIENT = 0.55f;
constexpr float DIFFUSE = 0.45f;
// Queues below the geometry's (2000) are backgrounds, painted first in queue order; everything
// from it up, opaque or transparent, is painted back to front, which is also the order blending
// needs. The queue and the sorting order only break ties of equal depth.
constexpr int GEOMETRY_QUEUE = 2000;
constexpr int SPRITE_QUEUE = 3000;
constexpr int PARTICLES_SHOWN = 10;
constexpr float PARTICLE_SIZE = 0.06f;
// Text textures not used for this many frames are freed.
constexpr int TEXT_CACHE_FRAMES = 120;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

Uint8 ToByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<Uint8>(v * 255.0f + 0.5f);
}
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// How one camera maps camera-space points onto the viewport.
struct View {
    Vector3 position;
    Quaternion inverseRotation;
    bool orthographic = false;
    float halfWidth = 1, halfHeight = 1;  // at distance 1 (perspective) or in world units
    float nearPlane = 0.3f, farPlane = 1000;
    float width = 1, height = 1;          // viewport in pixels

    // False when the camera cannot project anything (zero field of view, NaN pose, bad planes).
    bool Set(const Camera& camera, PixelRect viewport) {
        const Transform& t = camera.transform();
        position = t.position();
        const Quaternion rotation = t.rotation();
        if (!Finite(position) || !Finite(rotation)) return false;
        inverseRotation = Quaternion::Inverse(rotation);
        orthographic = camera.orthographic;
        width = static_cast<float>(viewport.width);
        height = static_cast<float>(viewport.height);
        const float aspect = width / height;
        if (orthographic) {
            halfHeight = camera.orthographicSize;
        } else {
            if (!(camera.fieldOfView > 0 && camera.fieldOfView < 180)) return false;
            halfHeight = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
        }
        halfWidth = halfHeight * aspect;
        nearPlane = orthographic ? camera.nearClipPlane : std::max(camera.nearClipPlane, 1e-3f);
        farPlane = camera.farClipPlane;
        return halfHeight > 0 && std::isfinite(halfHeight) && std::isfinite(nearPlane) && farPlane > nearPlane;
    }
    Vector3 ToCamera(Vector3 world) const { return inverseRotation * (world - position); }
    // A camera-space point in front of the near plane to viewport pixels (y down).
    SDL_FPoint ToPixels(Vector3 c) const {
        float x = c.x, y = c.y;
        if (!orthographic) {
            x /= c.z;
            y /= c.z;
        }
        return {(0.5f + 0.5f * x / halfWidth) * width, (0.5f - 0.5f * y / halfHeight) * height};
    }
};

struct Triangle {
    std::array<SDL_Vertex, 3> vertices;
    int layer;        // background queue, or GEOMETRY_QUEUE for everything depth-sorted
    float depth;      // distance from the camera (painted far to near)
    int queue;        // render queue, then
    int sortingOrder; // sorting order, for equal depths
};

struct TextKey {
    std::string text;
    int size;
    bool bold;
    bool italic;
    bool operator<(const TextKey& o) const { return std::tie(size, bold, italic, text) < std::tie(o.size, o.bold, o.italic, o.text); }
};
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int lastUsed = 0;
};

}  // namespace

struct SceneRenderer::Impl {
    SDL_Renderer* target;
    std::string fontFile;
    bool ttfStarted = false;
    bool fontFailed = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;  // by pixel size and bold
    std::map<TextKey, TextTexture> texts;
    int frame = 0;
    std::vector<Triangle> triangles;
    std::vector<SDL_Vertex> vertices;
    View view;

    explicit Impl(SDL_Renderer* r) : target(r), fontFile(FontSetting()) {}
    ~Impl() {
        for (auto& [key, t] : texts) SDL_DestroyTexture(t.texture);
        for (auto& [key, f] : fonts)
            if (f) TTF_CloseFont(f);
        if (ttfStarted) TTF_Quit();
    }

    // ---------------------------------------------------------------- scene

    // Clips a camera-space triangle at the near plane and queues what is left.
    void AddClipped(const std::array<Vector3, 3>& c, SDL_Color color, int queue, int sortingOrder) {
        std::array<Vector3, 4> poly;
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            const Vector3 a = c[i], b = c[(i + 1) % 3];
            const bool aIn = a.z >= view.nearPlane, bIn = b.z >= view.nearPlane;
            if (aIn) poly[count++] = a;
            if (aIn != bIn) {
                const float t = (view.nearPlane - a.z) / (b.z - a.z);
                poly[count++] = a + (b - a) * t;
            }
        }
        for (int i = 1; i + 1 < count; ++i) {
            const Vector3 p[3] = {poly[0], poly[i], poly[i + 1]};
            Triangle t;
            float depth = 0;
            for (int k = 0; k < 3; ++k) {
                t.vertices[k] = SDL_Vertex{view.ToPixels(p[k]), color, {0, 0}};
                depth += p[k].z;
            }
            t.layer = std::min(queue, GEOMETRY_QUEUE);
            t.queue = queue;
            t.sortingOrder = sortingOrder;
            t.depth = depth / 3;
            if (t.depth > view.farPlane) continue;
            triangles.push_back(t);
        }
    }


    void AddMesh(const MeshRenderer& renderer) {
        const MeshFilter* filter = renderer.GetComponent<MeshFilter>();
        if (!filter) return;
        const std::shared_ptr<Material> material = renderer.sharedMaterial();
        auto shader = material ? Shaders().find(material->shader) : Shaders().end();
        const bool fine = shader != Shaders().end() && shader->second.byHeight;
        const PrimitiveMesh* mesh = fine ? FindFineMesh(filter->mesh) : FindPrimitiveMesh(filter->mesh);
        if (!mesh) return;
        AddShape(renderer, *mesh, filter->mesh == "Plane" || filter->mesh == "Quad", filter->size);
    }

    void AddShape(const Renderer& renderer, const PrimitiveMesh& mesh, bool twoSided, Vector3 size) {
        const std::shared_ptr<Material> material = renderer.sharedMaterial();
        const Color color = material ? material->color() : Color::white();
        // The scene's background cover: every material blends towards one colour.
        const float cover = Mathf::Clamp01(Shader::GetGlobalFloat("_SetColorAmount"));
        const Color coverColor = Shader::GetGlobalColor("_SetColor");
        const ShaderFunction* shader = nullptr;
        if (material)
            if (auto found = Shaders().find(material->shader); found != Shaders().end()) shader = &found->second.function;
        if (color.a <= 0 && !shader) return;
        const int queue = material ? material->renderQueue : 2000;
        const Transform& t = renderer.transform();
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        const Vector3 scale = Vector3::Scale(t.lossyScale(), size);
        if (!Finite(position) || !Finite(rotation) || !Finite(scale)) return;
        // Normals go through the inverse transpose of the scale, written without dividing by it.
        const Vector3 normalScale{scale.y * scale.z, scale.x * scale.z, scale.x * scale.y};
        const Vector3 offset = view.ToCamera(position);
        const Quaternion toCamera = view.inverseRotation * rotation;
        for (std::size_t i = 0; i < mesh.triangleCount(); ++i) {
            std::array<Vector3, 3> c;
            for (int k = 0; k < 3; ++k) c[k] = offset + toCamera * Vector3::Scale(mesh.positions[i * 3 + k], scale);
            if (c[0].z < view.nearPlane && c[1].z < view.nearPlane && c[2].z < view.nearPlane) continue;
            Vector3 worldNormal = rotation * Vector3::Scale(mesh.normals[i], normalScale);
            const float length = worldNormal.magnitude();
            if (!(length > 1e-12f)) continue;
            worldNormal = worldNormal / length;
            const Vector3 cameraNormal = view.inverseRotation * worldNormal;
            const float facing = view.orthographic ? cameraNormal.z : Vector3::Dot(cameraNormal, c[0]);
            float light = AMBIENT + DIFFUSE * std::max(0.0f, -Vector3::Dot(worldNormal, LIGHT_DIRECTION));
            if (facing >= 0) {
                if (!twoSided) continue;
                light = AMBIENT + DIFFUSE * std::max(0.0f, Vector3::Dot(worldNormal, LIGHT_DIRECTION));
            }
            Color base = color;
            if (shader) {
                const Vector3 unit = (mesh.positions[i * 3] + mesh.positions[i * 3 + 1] + mesh.positions[i * 3 + 2]) / 3.0f;
                base = (*shader)(*material, ShaderPoint{Vector3::Scale(unit, size), unit});
                if (!(base.a > 0)) continue;
            }
            if (cover > 0)
                base = Color{Mathf::Lerp(base.r, coverColor.r, cover), Mathf::Lerp(base.g, coverColor.g, cover),
                             Mathf::Lerp(base.b, coverColor.b, cover), base.a};
            const SDL_Color shaded = ToSdl({base.r * light, base.g * light, base.b * light, base.a});
            AddClipped(c, shaded, queue, renderer.sortingOrder);
        }
    }

    // A flat quad facing the camera at a camera-space centre.
    void AddBillboard(Vector3 centre, float half, SDL_Color color, int queue, int sortingOrder) {
        const Vector3 a = centre + Vector3{-half, -half, 0}, b = centre + Vector3{half, -half, 0};
        const Vector3 c = centre + Vector3{half, half, 0}, d = centre + Vector3{-half, half, 0};
        AddClipped({a, b, c}, color, queue, sortingOrder);
        AddClipped({a, c, d}, color, queue, sortingOrder);
    }

    void AddSprite(const SpriteRenderer& sprite) {
        if (sprite.sprite.empty() || sprite.color.a <= 0) return;
        static const PrimitiveMesh* quad = FindPrimitiveMesh("Quad");
        const std::shared_ptr<Material> material = sprite.sharedMaterial();
        const int queue = material ? material->renderQueue : SPRITE_QUEUE;
        const Transform& t = sprite.transform();
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        const Vector3 scale = t.lossyScale();
        if (!Finite(position) || !Finite(rotation) || !Finite(scale)) return;
        const Vector3 offset = view.ToCamera(position);
        const Quaternion toCamera = view.inverseRotation * rotation;
        const SDL_Color color = ToSdl(sprite.color);
        for (std::size_t i = 0; i < quad->triangleCount(); ++i) {
            std::array<Vector3, 3> c;
            for (int k = 0; k < 3; ++k) c[k] = offset + toCamera * Vector3::Scale(quad->positions[i * 3 + k], scale);
            AddClipped(c, color, queue, sprite.sortingOrder);
        }
    }

    // A playing system shows a few small quads of its start colour that rise and spread over its cycle.
    void AddParticles(const ParticleSystem& system) {
        if (!system.isPlaying()) return;
        const Transform& t = system.transform();
        const Vector3 position = t.position();
        if (!Finite(position)) return;
        const float cycle = system.duration > 0 ? system.time() / system.duration : 0;
        const Vector3 scale = t.lossyScale();
        const float size = PARTICLE_SIZE * std::max({std::fabs(scale.x), std::fabs(scale.y), 0.2f});
        for (int i = 0; i < PARTICLES_SHOWN; ++i) {
            // A fixed spread per particle index, so a paused picture stays the same.
            const float a = static_cast<float>(i) * 2.39996f;
            const float phase = std::fmod(cycle + static_cast<float>(i) / PARTICLES_SHOWN, 1.0f);
            const float radius = 0.05f + 0.25f * phase;
            const Vector3 world = position + Vector3{std::cos(a) * radius, 0.4f * phase, std::sin(a) * radius};
            const Color c = system.startColor.Evaluate(static_cast<float>(i) / (PARTICLES_SHOWN - 1));
            if (c.a <= 0) continue;
            AddBillboard(view.ToCamera(world), size * 0.5f, ToSdl(c), SPRITE_QUEUE, 0);
        }
    }

    std::size_t DrawScene(const Camera& camera, PixelRect viewport, bool clear) {
        SDL_Rect rect{viewport.x, viewport.y, viewport.width, viewport.height};
        SDL_RenderSetViewport(target, &rect);
        if (clear) {
            const SDL_Color bg = ToSdl(camera.backgroundColor);
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(target, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(target, nullptr);
        }
        if (viewport.width <= 0 || viewport.height <= 0 || !view.Set(camera, viewport)) return 0;
        triangles.clear();
        for (const MeshRenderer* r : FindObjectsOfType<MeshRenderer>())
            if (r->isVisible()) AddMesh(*r);
        // Skinned meshes draw like static ones: the shape their filter names, at their pose.
        for (const SkinnedMeshRenderer* r : FindObjectsOfType<SkinnedMeshRenderer>())
            if (r->isVisible())
                if (const MeshFilter* f = r->GetComponent<MeshFilter>())
                    if (const PrimitiveMesh* mesh = FindPrimitiveMesh(f->mesh)) AddShape(*r, *mesh, false, f->size);
        for (const SpriteRenderer* s : FindObjectsOfType<SpriteRenderer>())
            if (s->isVisible()) AddSprite(*s);
        for (const ParticleSystem* p : FindObjectsOfType<ParticleSystem>())
            if (p->isActiveAndEnabled()) AddParticles(*p);
        std::stable_sort(triangles.begin(), triangles.end(), [](const Triangle& a, const Triangle& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.depth != b.depth) return a.depth > b.depth;
            if (a.queue != b.queue) return a.queue < b.queue;
            return a.sortingOrder < b.sortingOrder;
        });
        // Runs of opaque triangles are drawn without blending, which the software renderer fills
        // several times faster.
        vertices.clear();
        bool blending = false;
        auto flush = [&] {
            if (vertices.empty()) return;
            SDL_SetRenderDrawBlendMode(target, blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(target, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
            vertices.clear();
        };
        for (const Triangle& t : triangles) {
            const bool opaque = t.vertices[0].color.a == 255;
            if (opaque == blending) {
                flush();
                blending = !opaque;
            }
            vertices.insert(vertices.end(), t.vertices.begin(), t.vertices.end());
        }
        flush();
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        return triangles.size();
    }

    // ---------------------------------------------------------------- UI

    struct Quad {
        SDL_FPoint lowerLeft, upperLeft, upperRight, lowerRight;
        // The point at (u, v) of the rectangle, (0, 0) lower-left, (1, 1) upper-right.
        SDL_FPoint At(float u, float v) const {
            return {lowerLeft.x + u * (lowerRight.x - lowerLeft.x) + v * (upperLeft.x - lowerLeft.x),
                    lowerLeft.y + u * (lowerRight.y - lowerLeft.y) + v * (upperLeft.y - lowerLeft.y)};
        }
    };

    // The element's corners in viewport pixels; false when it is off-camera or has no area.
    bool Corners(const RectTransform& rect, const Canvas& root, const Camera* camera, const PixelRect& viewport, Quad& out) {
        const std::array<Vector3, 4> w = rect.GetWorldCorners();
        std::array<SDL_FPoint, 4> p;
        if (root.renderMode == RenderMode::WorldSpace) {
            if (!camera) return false;
            for (int i = 0; i < 4; ++i) {
                const Vector3 c = view.ToCamera(w[i]);
                if (!Finite(c) || c.z < view.nearPlane) return false;
                p[i] = view.ToPixels(c);
            }
        } else {
            const float sx = static_cast<float>(viewport.width) / static_cast<float>(Screen::width());
            const float sy = static_cast<float>(viewport.height) / static_cast<float>(Screen::height());
            for (int i = 0; i < 4; ++i) {
                if (!Finite(w[i])) return false;
                p[i] = {w[i].x * sx, static_cast<float>(viewport.height) - w[i].y * sy};
            }
        }
        out = {p[0], p[1], p[2], p[3]};
        const float area = (p[3].x - p[0].x) * (p[1].y - p[0].y) - (p[3].y - p[0].y) * (p[1].x - p[0].x);
        return std::fabs(area) > 1e-6f;
    }

    void FillPolygon(const Quad& q, const std::vector<SDL_FPoint>& uv, SDL_Color color) {
        if (uv.size() < 3) return;
        vertices.clear();
        const SDL_FPoint first = q.At(uv[0].x, uv[0].y);
        for (std::size_t i = 1; i + 1 < uv.size(); ++i) {
            vertices.push_back({first, color, {0, 0}});
            vertices.push_back({q.At(uv[i].x, uv[i].y), color, {0, 0}});
            vertices.push_back({q.At(uv[i + 1].x, uv[i + 1].y), color, {0, 0}});
        }
        SDL_SetRenderDrawBlendMode(target, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(target, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    }

    // The filled part of a Filled image, as a polygon in the rectangle's unit square.
    static std::vector<SDL_FPoint> FillShape(const Image& image) {
        const float amount = image.fillAmount();
        if (amount <= 0) return {};
        using M = Image::FillMethod;
        const int origin = image.fillOrigin;
        if (image.fillMethod == M::Horizontal) {
            const float a = origin == 1 ? 1 - amount : 0, b = origin == 1 ? 1 : amount;
            return {{a, 0}, {b, 0}, {b, 1}, {a, 1}};
        }
        if (image.fillMethod == M::Vertical) {
            const float a = origin == 1 ? 1 - amount : 0, b = origin == 1 ? 1 : amount;
            return {{0, a}, {1, a}, {1, b}, {0, b}};
        }
        // Radial fills sweep a ray about a centre; angles in degrees, counter-clockwise from +x.
        SDL_FPoint centre{0.5f, 0.5f};
        float start = 0, sweep = 360;
        const int o = ((origin % 4) + 4) % 4;
        if (image.fillMethod == M::Radial90) {
            static const SDL_FPoint centres[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float starts[] = {90, 0, -90, 180};
            centre = centres[o];
            start = starts[o];
            sweep = 90;
        } else if (image.fillMethod == M::Radial180) {
            static const SDL_FPoint centres[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float starts[] = {180, 90, 0, -90};
            centre = centres[o];
            start = starts[o];
            sweep = 180;
        } else {
            static const float starts[] = {-90, 0, 90, 180};
            start = starts[o];
        }
        if (!image.fillClockwise && sweep < 360) start -= sweep;  // the same wedge, filled from its other end
        const float direction = image.fillClockwise ? -1.0f : 1.0f;
        const float end = start + direction * sweep * amount;
        // The boundary is exact when every corner passed is a sample of its own.
        std::vector<float> angles{start, end};
        const SDL_FPoint corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const float lo = std::min(start, end), hi = std::max(start, end);
        for (const SDL_FPoint& c : corners) {
            if (c.x == centre.x && c.y == centre.y) continue;
            float a = std::atan2(c.y - centre.y, c.x - centre.x) * Mathf::Rad2Deg;
            while (a > lo) a -= 360;
            for (a += 360; a < hi; a += 360)
                if (a > lo) angles.push_back(a);
        }
        std::sort(angles.begin(), angles.end());
        if (direction < 0) std::reverse(angles.begin(), angles.end());
        std::vector<SDL_FPoint> polygon{centre};
        for (float a : angles) {
            const float dx = std::cos(a * Mathf::Deg2Rad), dy = std::sin(a * Mathf::Deg2Rad);
            float t = 1e9f;
            if (dx > 1e-6f) t = std::min(t, (1 - centre.x) / dx);
            if (dx < -1e-6f) t = std::min(t, -centre.x / dx);
            if (dy > 1e-6f) t = std::min(t, (1 - centre.y) / dy);
            if (dy < -1e-6f) t = std::min(t, -centre.y / dy);
            polygon.push_back({centre.x + t * dx, centre.y + t * dy});
        }
        return polygon;
    }

    void DrawGraphicRect(const Quad& q, Color color, const Image* filled) {
        if (color.a <= 0) return;
        const SDL_Color c = ToSdl(color);
        if (filled) FillPolygon(q, FillShape(*filled), c);
        else FillPolygon(q, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, c);
    }

    // ---- text

    TTF_Font* Font(int pixelSize, bool bold) {
        if (fontFailed) return nullptr;
        if (!ttfStarted) {
            if (TTF_Init() != 0) {
                Debug::LogError(std::string("Cannot start the font library: ") + TTF_GetError() + "; texts are not drawn");
                fontFailed = true;
                return nullptr;
            }
            ttfStarted = true;
        }
        auto key = std::make_pair(pixelSize, bold);
        auto found = fonts.find(key);
        if (found != fonts.end()) return found->second;
        TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelSize);
        if (!font) {
            Debug::LogError("Cannot open the font " + fontFile + ": " + TTF_GetError() + "; texts are not drawn");
            fontFailed = true;
            return nullptr;
        }
        if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        fonts[key] = font;
        return font;
    }

    TextTexture* TextPiece(const std::string& text, int size, bool bold, bool italic) {
        TextKey key{text, size, bold, italic};
        auto found = texts.find(key);
        if (found == texts.end()) {
            TTF_Font* font = Font(size, bold);
            if (!font) return nullptr;
            TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
            TextTexture entry;
            if (surface) {
                entry.texture = SDL_CreateTextureFromSurface(target, surface);
                entry.width = surface->w;
                entry.height = surface->h;
                SDL_FreeSurface(surface);
                if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            }
            found = texts.emplace(std::move(key), entry).first;
        }
        found->second.lastUsed = frame;
        return found->second.texture ? &found->second : nullptr;
    }

    int TextWidth(const std::string& text, int size, bool bold, bool italic) {
        TTF_Font* font = Font(size, bold);
        if (!font || text.empty()) return 0;
        TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        return w;
    }

    struct Piece {
        std::string text;
        Color color;
        int size;
        bool bold, italic;
        float x;  // from the line's left edge
        int width;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
        float height = 0;
    };

    // Breaks the runs into lines no wider than `maxWidth` pixels, at spaces where it can.
    std::vector<Line> LayOut(const std::vector<TextRun>& runs, float pixelsPerUnit, float maxWidth, float lineSpacing) {
        std::vector<Line> lines(1);
        auto lineHeight = [&](int size, bool bold) {
            TTF_Font* f = Font(size, bold);
            return f ? static_cast<float>(TTF_FontLineSkip(f)) * lineSpacing : 0.0f;
        };
        for (const TextRun& run : runs) {
            const int size = std::clamp(static_cast<int>(std::lround(run.size * pixelsPerUnit)), 1, 1000);
            if (run.text == "\n") {
                if (lines.back().height == 0) lines.back().height = lineHeight(size, run.bold);
                lines.emplace_back();
                continue;
            }
            // Words keep their trailing space, so measuring them one by one adds up to the line.
            std::size_t begin = 0;
            while (begin < run.text.size()) {
                std::size_t end = run.text.find(' ', begin);
                end = end == std::string::npos ? run.text.size() : end + 1;
                const std::string word = run.text.substr(begin, end - begin);
                begin = end;
                const int width = TextWidth(word, size, run.bold, run.italic);
                Line* line = &lines.back();
                if (line->width > 0 && line->width + static_cast<float>(width) > maxWidth + 0.5f) {
                    lines.emplace_back();
                    line = &lines.back();
                }
                // Consecutive words of one style become one piece (one texture).
                if (!line->pieces.empty() && line->pieces.back().size == size && line->pieces.back().bold == run.bold &&
                    line->pieces.back().italic == run.italic && line->pieces.back().color == run.color) {
                    line->pieces.back().text += word;
                    line->pieces.back().width = TextWidth(line->pieces.back().text, size, run.bold, run.italic);
                } else {
                    line->pieces.push_back({word, run.color, size, run.bold, run.italic, line->width, width});
                }
                line->width = line->pieces.back().x + static_cast<float>(line->pieces.back().width);
                line->height = std::max(line->height, lineHeight(size, run.bold));
            }
        }
        return lines;
    }

    void DrawText(const Text& label, const Quad& q, float groupAlpha) {
        if (label.text.empty()) return;
        const RectTransform* rect = label.rectTransform();
        const Rect local = rect->rect();
        // The rectangle's own axes in pixels: right along its width, down along its height.
        const SDL_FPoint right{q.lowerRight.x - q.lowerLeft.x, q.lowerRight.y - q.lowerLeft.y};
        const SDL_FPoint down{q.lowerLeft.x - q.upperLeft.x, q.lowerLeft.y - q.upperLeft.y};
        const float width = std::hypot(right.x, right.y), height = std::hypot(down.x, down.y);
        if (!(width > 0) || !(height > 0) || !(local.height > 0)) return;
        const float pixelsPerUnit = height / local.height;
        const SDL_FPoint ux{right.x / width, right.y / width}, uy{down.x / height, down.y / height};
        const double angle = std::atan2(ux.y, ux.x) * Mathf::Rad2Deg;

        const std::vector<TextRun> runs =
            ParseRichText(label.text, label.color, static_cast<float>(label.fontSize), label.supportRichText);
        if (runs.empty() || !Font(12, false)) return;
        const std::vector<Line> lines = LayOut(runs, pixelsPerUnit, width, label.lineSpacing);
        float total = 0;
        for (const Line& l : lines) total += l.height;
        const int column = static_cast<int>(label.alignment) % 3, row = static_cast<int>(label.alignment) / 3;
        const float top = row == 0 ? 0 : row == 1 ? (height - total) / 2 : height - total;

        // A text that moves its mesh is drawn in narrow strips, each corner moved through it.
        const bool bends = label.HasMeshModifier() && local.width > 0;
        const float unitsX = bends ? width / local.width : 1;  // pixels per unit across the rectangle
        float preferred = 0;
        for (const Line& l : lines) preferred = std::max(preferred, l.width / unitsX);
        auto drawBent = [&](TextTexture& t, float x0, float y0, const Color& c, float alpha) {
            constexpr int STRIP_PIXELS = 6;
            const int strips = std::max(1, t.width / STRIP_PIXELS);
            std::vector<Vector3> corners;
            for (int s = 0; s <= strips; ++s) {
                const float px = x0 + static_cast<float>(t.width) * static_cast<float>(s) / static_cast<float>(strips);
                for (float py : {y0, y0 + static_cast<float>(t.height)})
                    corners.push_back({local.x + px / unitsX, local.yMax() - py / pixelsPerUnit, 0});
            }
            label.ModifyMesh(corners, preferred);
            std::vector<SDL_Vertex> vertices;
            const SDL_Color tint{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(alpha)};
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const float px = (corners[i].x - local.x) * unitsX, py = (local.yMax() - corners[i].y) * pixelsPerUnit;
                const float u = static_cast<float>(i / 2) / static_cast<float>(strips);
                vertices.push_back({{q.upperLeft.x + ux.x * px + uy.x * py, q.upperLeft.y + ux.y * px + uy.y * py},
                                    tint,
                                    {u, i % 2 == 0 ? 0.0f : 1.0f}});
            }
            std::vector<int> indices;
            for (int s = 0; s < strips; ++s) {
                const int a = s * 2;
                for (int i : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) indices.push_back(i);
            }
            SDL_SetTextureColorMod(t.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(t.texture, 255);
            SDL_RenderGeometry(target, t.texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
        };

        auto drawAll = [&](float dx, float dy, const Color* only) {
            float y = top;
            for (const Line& line : lines) {
                const float left = column == 0 ? 0 : column == 1 ? (width - line.width) / 2 : width - line.width;
                for (const Piece& p : line.pieces) {
                    TextTexture* t = TextPiece(p.text, p.size, p.bold, p.italic);
                    if (!t) continue;
                    const Color c = only ? *only : p.color;
                    const float alpha = c.a * groupAlpha;
                    if (alpha <= 0) continue;
                    if (bends) {
                        drawBent(*t, left + p.x + dx, y + (line.height - static_cast<float>(t->height)) / 2 + dy, c, alpha);
                        continue;
                    }
                    SDL_SetTextureColorMod(t->texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
                    SDL_SetTextureAlphaMod(t->texture, ToByte(alpha));
                    // Centre of the piece in rectangle pixels, then placed along the rectangle's axes.
                    const float cx = left + p.x + static_cast<float>(t->width) / 2 + dx;
                    const float cy = y + (line.height - static_cast<float>(t->height)) / 2 + static_cast<float>(t->height) / 2 + dy;
                    const SDL_FPoint centre{q.upperLeft.x + ux.x * cx + uy.x * cy, q.upperLeft.y + ux.y * cx + uy.y * cy};
                    const SDL_FRect dst{centre.x - static_cast<float>(t->width) / 2, centre.y - static_cast<float>(t->height) / 2,
                                        static_cast<float>(t->width), static_cast<float>(t->height)};
                    SDL_RenderCopyExF(target, t->texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
                }
                y += line.height;
            }
        };
        for (const Shadow* effect : label.gameObject().GetComponents<Shadow>()) {
            if (!effect->enabled()) continue;
            Color c = effect->effectColor;
            if (effect->useGraphicAlpha) c.a *= label.color.a;
            const float dx = effect->effectDistance.x * pixelsPerUnit, dy = -effect->effectDistance.y * pixelsPerUnit;
            if (dynamic_cast<const Outline*>(effect)) {
                for (float sx : {-1.0f, 1.0f})
                    for (float sy : {-1.0f, 1.0f}) drawAll(dx * sx, dy * sy, &c);
            } else {
                drawAll(dx, dy, &c);
            }
        }
        drawAll(0, 0, nullptr);
    }

    // ---- canvases

    struct CanvasEntry {
        const Canvas* canvas;
        const Canvas* root;
        int rank;   // world 0, camera 1, overlay 2: higher on top
        int order;  // sorting order
    };

    void CollectCanvases(const SceneObject& object, const Canvas* root, std::vector<CanvasEntry>& out) {
        if (!object.activeInHierarchy()) return;
        if (const Canvas* c = object.GetComponent<Canvas>()) {
            if (!c->enabled()) return;  // a switched-off canvas hides everything on it
            if (!root || c->overrideSorting) {
                const Canvas* r = root ? root : c;
                const int rank = r->renderMode == RenderMode::WorldSpace ? 0 : r->renderMode == RenderMode::ScreenSpaceCamera ? 1 : 2;
                out.push_back({c, r, rank, c->sortingOrder});
            }
            if (!root) root = c;
        }
        for (const Transform* child : object.transform().children()) CollectCanvases(child->gameObject(), root, out);
    }

    void DrawTree(const SceneObject& object, const CanvasEntry& entry, float alpha, const Camera* camera, const PixelRect& viewport) {
        if (!object.activeInHierarchy()) return;
        if (const Canvas* c = object.GetComponent<Canvas>(); c && c != entry.canvas && (!c->enabled() || c->overrideSorting)) return;
        if (const CanvasGroup* g = object.GetComponent<CanvasGroup>(); g && g->enabled())
            alpha = g->ignoreParentGroups ? g->alpha() : alpha * g->alpha();
        if (alpha <= 0) return;
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            for (const Graphic* g : object.GetComponents<Graphic>()) {
                if (!g->enabled()) continue;
                Quad q;
                if (!Corners(*rect, *entry.root, camera, viewport, q)) break;
                Color color = g->color;
                color.a *= alpha;
                if (const auto* text = dynamic_cast<const Text*>(g)) {
                    DrawText(*text, q, alpha);
                } else if (const auto* image = dynamic_cast<const Image*>(g)) {
                    DrawGraphicRect(q, color, image->type == Image::Type::Filled ? image : nullptr);
                } else {
                    DrawGraphicRect(q, color, nullptr);
                }
            }
        }
        for (const Transform* child : object.transform().children()) DrawTree(child->gameObject(), entry, alpha, camera, viewport);
    }

    void DrawUI(const Camera* camera, PixelRect viewport, bool screenUI) {
        ++frame;
        SDL_Rect rect{viewport.x, viewport.y, viewport.width, viewport.height};
        SDL_RenderSetViewport(target, &rect);
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        if (viewport.width <= 0 || viewport.height <= 0) return;
        const bool haveView = camera && view.Set(*camera, viewport);
        std::vector<CanvasEntry> entries;
        for (const SceneObject* root : AllRootObjects()) CollectCanvases(*root, nullptr, entries);
        std::stable_sort(entries.begin(), entries.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
            return std::tie(a.rank, a.order) < std::tie(b.rank, b.order);
        });
        for (const CanvasEntry& e : entries) {
            if (!screenUI && e.root->renderMode != RenderMode::WorldSpace) continue;
            // Groups above the canvas; DrawTree applies the canvas's own and those below.
            const Transform* parent = e.canvas->transform().parent();
            const float alpha = parent ? CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.0f;
            DrawTree(e.canvas->gameObject(), e, alpha, haveView ? camera : nullptr, viewport);
        }
        // Text textures of labels no longer shown.
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastUsed > TEXT_CACHE_FRAMES) {
                SDL_DestroyTexture(it->second.texture);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }
};

const std::string& SceneRenderer::fontPath() { return FontSetting(); }
void SceneRenderer::SetFontPath(const std::string& path) { FontSetting() = path.empty() ? DEFAULT_FONT : path; }
void SceneRenderer::RegisterShader(const std::string& name, ShaderFunction shader, bool byHeight) {
    if (shader) Shaders()[name] = {std::move(shader), byHeight};
    else Shaders().erase(name);
}

SceneRenderer::SceneRenderer(SDL_Renderer* target) : impl_(std::make_unique<Impl>(target)) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::fontMissing() const { return impl_->fontFailed; }

void SceneRenderer::DrawScene(const Camera& camera, PixelRect viewport, bool clear) {
    lastTriangles_ = impl_->DrawScene(camera, viewport, clear);
}

void SceneRenderer::DrawUI(const Camera* camera, PixelRect viewport, bool screenUI) {
    impl_->DrawUI(camera, viewport, screenUI);
}

void SceneRenderer::DrawFrame(const Camera* camera, const Camera* overlayCamera, PixelRect viewport, bool screenUI) {
    if (camera) {
        DrawScene(*camera, viewport, true);
    } else {
        SDL_Rect rect{viewport.x, viewport.y, viewport.width, viewport.height};
        SDL_RenderSetViewport(impl_->target, &rect);
        SDL_SetRenderDrawBlendMode(impl_->target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(impl_->target, 0, 0, 0, 255);
        SDL_RenderFillRect(impl_->target, nullptr);
        lastTriangles_ = 0;
    }
    if (overlayCamera) {
        const std::size_t first = lastTriangles_;
        DrawScene(*overlayCamera, viewport, false);
        lastTriangles_ += first;
    }
    DrawUI(camera, viewport, screenUI);
}

}  // namespace engine
