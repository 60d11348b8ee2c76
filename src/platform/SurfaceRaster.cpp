#include "platform/SurfaceRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::raster {

namespace {

uint32_t Pack(const Canvas& c, Rgba color) {
    return static_cast<uint32_t>(color.r) << c.rShift | static_cast<uint32_t>(color.g) << c.gShift |
           static_cast<uint32_t>(color.b) << c.bShift | static_cast<uint32_t>(color.a) << c.aShift;
}

// One channel of `source` over `destination` by `alpha`: d + (s - d) * alpha / 256, rounded down.
inline uint32_t Mix(uint32_t destination, uint32_t source, uint32_t alpha) {
    const int d = static_cast<int>(destination), s = static_cast<int>(source);
    return static_cast<uint32_t>(d + ((s - d) * static_cast<int>(alpha) >> 8));
}

// A pixel over another, both with alpha in the top byte, as the software renderer blends them:
// the outer two channels in one multiply, the middle one in another, each rounded down.
inline uint32_t BlendPacked(uint32_t s, uint32_t d) {
    const uint32_t alpha = s >> 24;
    if (alpha == 0) return d;
    if (alpha == 255) return s;
    uint32_t dalpha = d >> 24;
    const uint32_t s1 = s & 0xff00ff;
    uint32_t d1 = d & 0xff00ff;
    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0xff00ff;
    s &= 0xff00;
    d &= 0xff00;
    d = (d + ((s - d) * alpha >> 8)) & 0xff00;
    dalpha = alpha + (dalpha * (alpha ^ 0xff) >> 8);
    return d1 | d | dalpha << 24;
}

// A row of pixels blended over another, four at a time where all four are opaque (copied) or
// clear (nothing to do), as any blend leaves them: most of a picture is one or the other.
// `partial(at, count)` blends the rest.
template <class Partial>
void OpaqueOrClearByFours(const uint32_t* in, uint32_t* out, int width, int alphaShift, Partial&& partial) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xffu << alphaShift)), zero = _mm_setzero_si128();
    for (; i + 4 <= width; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i a = _mm_and_si128(s, alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
        partial(i, 4);
    }
#else
    (void)out;
    (void)alphaShift;
#endif
    if (i < width) partial(i, width - i);
}

// A row of pixels over another as BlendPacked lays them.
void BlendPackedRow(const uint32_t* in, uint32_t* out, int width) {
    OpaqueOrClearByFours(in, out, width, 24, [&](int at, int count) {
        for (int k = at; k < at + count; ++k) out[k] = BlendPacked(in[k], out[k]);
    });
}

// Whether a layout keeps alpha in the top byte and green in the middle, which BlendPacked needs.
bool Packable(int rShift, int gShift, int bShift, int aShift) {
    return aShift == 24 && gShift == 8 && ((rShift == 0 && bShift == 16) || (rShift == 16 && bShift == 0));
}

// One colour into a run of pixels: four at a time, the last four overlapping what came before
// (most runs are short, and a general fill spends longer getting ready than filling).
inline void FillRun(uint32_t* out, int count, uint32_t packed) {
#if defined(__SSE2__)
    if (count >= 4) {
        const __m128i four = _mm_set1_epi32(static_cast<int>(packed));
        int i = 0;
        for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four);
        if (i < count) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + count - 4), four);
        return;
    }
#endif
    for (int i = 0; i < count; ++i) out[i] = packed;
}

// A flat colour over a run of pixels.
void BlendRun(uint32_t* out, int count, const Canvas& c, Rgba color, uint32_t packed) {
    if (Packable(c.rShift, c.gShift, c.bShift, c.aShift)) {
        int i = 0;
#if defined(__SSE2__)
        // BlendPacked four pixels at a time, its 32-bit products wrapping as they do one at a time.
        const uint32_t alpha = packed >> 24;
        if (alpha != 0 && alpha != 255) {
            const __m128i a = _mm_set1_epi32(static_cast<int>(alpha)), left = _mm_set1_epi32(static_cast<int>(alpha ^ 0xff));
            const __m128i outer = _mm_set1_epi32(0xff00ff), middle = _mm_set1_epi32(0xff00);
            const __m128i s1 = _mm_set1_epi32(static_cast<int>(packed & 0xff00ff)), s2 = _mm_set1_epi32(static_cast<int>(packed & 0xff00));
            auto times = [&](__m128i x) {  // x * alpha, the low 32 bits of each lane
                const __m128i even = _mm_mul_epu32(x, a), odd = _mm_mul_epu32(_mm_srli_epi64(x, 32), a);
                return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)), _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
            };
            for (; i + 4 <= count; i += 4) {
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
                __m128i d1 = _mm_and_si128(d, outer), d2 = _mm_and_si128(d, middle);
                d1 = _mm_and_si128(_mm_add_epi32(d1, _mm_srli_epi32(times(_mm_sub_epi32(s1, d1)), 8)), outer);
                d2 = _mm_and_si128(_mm_add_epi32(d2, _mm_srli_epi32(times(_mm_sub_epi32(s2, d2)), 8)), middle);
                // Both alphas below 256: their product fits the low 16 bits of each lane.
                const __m128i da = _mm_add_epi32(a, _mm_srli_epi32(_mm_mullo_epi16(_mm_srli_epi32(d, 24), left), 8));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_or_si128(d1, d2), _mm_slli_epi32(da, 24)));
            }
        }
#endif
        for (; i < count; ++i) out[i] = BlendPacked(packed, out[i]);
        return;
    }
    const uint32_t a = color.a;
    const uint32_t keep = 0xffu << c.aShift;
    for (int i = 0; i < count; ++i) {
        const uint32_t d = out[i];
        out[i] = (d & keep) | Mix(d >> c.rShift & 0xff, color.r, a) << c.rShift | Mix(d >> c.gShift & 0xff, color.g, a) << c.gShift |
                 Mix(d >> c.bShift & 0xff, color.b, a) << c.bShift;
    }
}

struct Point {
    long long x, y;
};

long long Cross(Point a, Point b, long long cx, long long cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

bool TopLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

long long FloorDiv(long long n, long long d) {  // d > 0
    long long q = n / d;
    if (n % d != 0 && n < 0) --q;
    return q;
}

// floor(w / divisor) of a number w that grows by a constant step, carried from step to step by
// whole-number arithmetic without dividing again and without branches. An edge of a triangle over
// the rows of its box, where w(row, i) = w0 + row * stepY + i * stepX is inside for w >= 0: for
// stepX < 0 a row's pixels inside end at floor(w(row, 0) / -stepX), for stepX > 0 they start at
// -floor(w(row, 0) / stepX). Also a texel coordinate stepped along a row.
struct EdgeWalk {
    long long q = 0;           // floor(w / divisor) at the current step
    long long e = 0;           // w - q * divisor, 0 <= e < divisor
    long long divisor = 1;     // > 0
    long long bq = 0, br = 0;  // step = bq * divisor + br, 0 <= br < divisor

    void Start(long long w0, long long divisor_, long long step) {
        divisor = divisor_;
        q = FloorDiv(w0, divisor);
        e = w0 - q * divisor;
        bq = FloorDiv(step, divisor);
        br = step - bq * divisor;
    }
    void Next() {
        e += br;
        const long long carry = e >= divisor ? 1 : 0;
        e -= carry * divisor;
        q += bq + carry;
    }
};

// A triangle set up for drawing as the software renderer samples it: corners truncated to whole
// pixels, pixel centres tested against its edges in half-pixel units, top-left edges inside.
struct Setup {
    Point d[3];
    long long area = 0;  // twice the triangle's area in half-pixel units, positive
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the clipped box of pixels that can be inside (exclusive ends)
    long long origin[3] = {}, stepX[3] = {}, stepY[3] = {};  // edge functions at the box's first pixel, per pixel
    EdgeWalk starts[3], ends[3];  // edges bounding rows on the left, on the right
    int startCount = 0, endCount = 0;
    long long firstRow = 0, lastRow = 0;  // rows of the box that edges along rows leave inside

    // False when nothing of it is to be drawn.
    bool Start(const Canvas& canvas, const float (&x)[3], const float (&y)[3]) {
        for (int k = 0; k < 3; ++k) {
            if (!(std::fabs(x[k]) < 1e8f) || !(std::fabs(y[k]) < 1e8f)) return false;
            d[k] = {(static_cast<long long>(static_cast<int>(x[k])) + canvas.originX) * 2,
                    (static_cast<long long>(static_cast<int>(y[k])) + canvas.originY) * 2};
        }
        area = Cross(d[0], d[1], d[2].x, d[2].y);
        if (area == 0) return false;
        const long long minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
        const long long minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
        x0 = minX >> 1, y0 = minY >> 1;
        x1 = x0 + ((maxX - minX) >> 1), y1 = y0 + ((maxY - minY) >> 1);
        x0 = std::max<long long>(x0, std::max(0, canvas.clipX));
        y0 = std::max<long long>(y0, std::max(0, canvas.clipY));
        x1 = std::min<long long>(x1, std::min(canvas.width, canvas.clipX + canvas.clipWidth));
        y1 = std::min<long long>(y1, std::min(canvas.height, canvas.clipY + canvas.clipHeight));
        if (x0 >= x1 || y0 >= y1) return false;
        const bool clockwise = area > 0;
        const long long sign = clockwise ? 1 : -1;
        area *= sign;
        firstRow = 0, lastRow = y1 - y0 - 1;
        // Edge k is opposite corner k: (1, 2), (2, 0), (0, 1).
        const int from[3] = {1, 2, 0}, to[3] = {2, 0, 1};
        for (int k = 0; k < 3; ++k) {
            const Point a = d[from[k]], b = d[to[k]];
            origin[k] = sign * Cross(a, b, x0 * 2 + 1, y0 * 2 + 1);
            stepX[k] = sign * (a.y - b.y) * 2;
            stepY[k] = sign * (b.x - a.x) * 2;
            const long long w0 = origin[k] + (TopLeft(a, b, clockwise) ? 0 : -1);
            if (stepX[k] > 0) {
                starts[startCount++].Start(w0, stepX[k], stepY[k]);
            } else if (stepX[k] < 0) {
                ends[endCount++].Start(w0, -stepX[k], stepY[k]);
            } else if (stepY[k] > 0) {
                // Inside from the first row with w0 + row * stepY >= 0.
                firstRow = std::max(firstRow, -FloorDiv(w0, stepY[k]));
            } else if (stepY[k] < 0) {
                lastRow = std::min(lastRow, FloorDiv(w0, -stepY[k]));
            } else if (w0 < 0) {
                return false;
            }
        }
        return firstRow <= lastRow;
    }

    // Calls span(row, first, count) for each row's run of pixels inside, rows from the box's top,
    // pixels from its left.
    template <class Span>
    void Rows(Span&& span) {
        for (int k = 0; k < startCount; ++k) Skip(starts[k], firstRow);
        for (int k = 0; k < endCount; ++k) Skip(ends[k], firstRow);
        // A triangle has an edge bounding its rows on either side and a third on one of them (or
        // along the rows): walked with the counts known when compiled, as most rows are short and
        // the walk is most of their cost.
        if (startCount == 1 && endCount == 1) Walk<1, 1>(span);
        else if (startCount == 1 && endCount == 2) Walk<1, 2>(span);
        else if (startCount == 2 && endCount == 1) Walk<2, 1>(span);
        else Walk<0, 0>(span);
    }

private:
    // Rows with `Starts` and `Ends` edges (0: as many as set up).
    template <int Starts, int Ends, class Span>
    void Walk(Span&& span) {
        const int starting = Starts > 0 ? Starts : startCount, ending = Ends > 0 ? Ends : endCount;
        const long long width = x1 - x0;
        for (long long row = firstRow; row <= lastRow; ++row) {
            long long lo = 0, hi = width - 1;
            for (int k = 0; k < starting; ++k) {
                lo = std::max(lo, -starts[k].q);
                starts[k].Next();
            }
            for (int k = 0; k < ending; ++k) {
                hi = std::min(hi, ends[k].q);
                ends[k].Next();
            }
            if (lo <= hi) span(row, lo, static_cast<int>(hi - lo + 1));
        }
    }

    static void Skip(EdgeWalk& e, long long rows) {
        if (rows > 0) e.Start(e.q * e.divisor + e.e + rows * (e.bq * e.divisor + e.br), e.divisor, e.bq * e.divisor + e.br);
    }
};

// Where a pixel's channels are: known when compiled (the common layouts, shifted by constants)
// or read from a surface.
template <int R, int G, int B, int A>
struct Fixed {
    static constexpr int r = R, g = G, b = B, a = A;
};
struct Shifts {
    int r, g, b, a;
};

// What the software renderer's general blit makes of a source pixel (channels tinted) over a
// destination pixel: a copy, or premultiplied and laid over what the source leaves.
template <class L>
inline uint32_t BlendGeneral(uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t d, L c, bool blend) {
    if (!blend) return r << c.r | g << c.g | b << c.b | a << c.a;
    if (a < 255) r = r * a / 255, g = g * a / 255, b = b * a / 255;
    const uint32_t left = 255 - a;
    r += left * (d >> c.r & 0xff) / 255;
    g += left * (d >> c.g & 0xff) / 255;
    b += left * (d >> c.b & 0xff) / 255;
    const uint32_t da = a + left * (d >> c.a & 0xff) / 255;
    return r << c.r | g << c.g | b << c.b | da << c.a;
}

// One source pixel, tinted, in its channels.
template <class L>
inline void Tinted(uint32_t p, L s, Rgba tint, uint32_t& r, uint32_t& g, uint32_t& b, uint32_t& a) {
    r = p >> s.r & 0xff, g = p >> s.g & 0xff, b = p >> s.b & 0xff, a = p >> s.a & 0xff;
    if (tint.r != 255 || tint.g != 255 || tint.b != 255) r = r * tint.r / 255, g = g * tint.g / 255, b = b * tint.b / 255;
    if (tint.a != 255) a = a * tint.a / 255;
}

// Each channel's value after the tint, looked up instead of multiplied for every pixel.
struct TintTables {
    uint8_t r[256], g[256], b[256], a[256];
    Rgba tint;
    bool identity;  // every value kept
    explicit TintTables(Rgba tint_) : tint(tint_), identity(tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) {
        for (uint32_t v = 0; v < 256; ++v) {
            r[v] = static_cast<uint8_t>(v * tint.r / 255), g[v] = static_cast<uint8_t>(v * tint.g / 255);
            b[v] = static_cast<uint8_t>(v * tint.b / 255), a[v] = static_cast<uint8_t>(v * tint.a / 255);
        }
    }
};

#if defined(__SSE2__)
// floor(x / 255) in each 16-bit lane, exact for x up to 255 * 255.
inline __m128i Div255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7); }

// Two source pixels in 16-bit lanes (alpha the fourth of each) tinted by `tint` (the same lanes)
// and laid over two destination pixels as Tinted and BlendGeneral make them. Premultiplying by an
// alpha of 255 and adding what 0 leaves of the destination change nothing, so opaque and clear
// pixels need no case of their own.
inline __m128i BlendTwo(__m128i s, __m128i d, __m128i tint) {
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    s = Div255(_mm_mullo_epi16(s, tint));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i premultiplied = _mm_or_si128(_mm_andnot_si128(alphaLanes, Div255(_mm_mullo_epi16(s, a))), _mm_and_si128(alphaLanes, s));
    return _mm_add_epi16(premultiplied, Div255(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
}

// Four pixels with alpha in the top byte, in the destination's layout, blended as BlendTwo does.
inline void BlendFour(const uint32_t* in, uint32_t* out, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i low = BlendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint);
    const __m128i high = BlendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
}
#endif

// A row of source pixels tinted and blended (or copied) over a row of destination pixels, as
// Tinted and BlendGeneral make them.
template <class S, class D>
void MixRow(const uint32_t* in, uint32_t* out, int width, S s, D d, const TintTables& tint, bool blend) {
    for (int i = 0; i < width; ++i) {
        // Four clear pixels at once (a tint keeps them clear): most of a text's box.
        if (blend && i + 4 <= width && ((in[i] | in[i + 1] | in[i + 2] | in[i + 3]) >> s.a & 0xff) == 0) {
            i += 3;
            continue;
        }
        const uint32_t p = in[i];
        const uint32_t a = tint.a[p >> s.a & 0xff];
        if (blend && a == 0) continue;  // the destination as it is (most of a text's box)
        const uint32_t r = tint.r[p >> s.r & 0xff], g = tint.g[p >> s.g & 0xff], b = tint.b[p >> s.b & 0xff];
        // An opaque pixel covers what is there whether blended or not (BlendGeneral's arithmetic
        // leaves nothing of the destination then), without its divisions.
        out[i] = a == 255 ? r << d.r | g << d.g | b << d.b | a << d.a : BlendGeneral(r, g, b, a, out[i], d, blend);
    }
}

}  // namespace

void Fill(const Canvas& canvas, Rgba color) {
    const int x0 = std::max(0, canvas.clipX), y0 = std::max(0, canvas.clipY);
    const int x1 = std::min(canvas.width, canvas.clipX + canvas.clipWidth), y1 = std::min(canvas.height, canvas.clipY + canvas.clipHeight);
    const uint32_t packed = Pack(canvas, color);
    for (int y = y0; y < y1 && x0 < x1; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.pitch) + x0, x1 - x0, packed);
}

void FillTriangle(const Canvas& canvas, const float (&x)[3], const float (&y)[3], Rgba color, bool blend) {
    if (blend && color.a == 0) return;
    Setup t;
    if (!t.Start(canvas, x, y)) return;
    const uint32_t packed = Pack(canvas, color);
    const bool mix = blend && color.a != 255;
    t.Rows([&](long long row, long long first, int count) {
        auto* out = reinterpret_cast<uint32_t*>(canvas.pixels + (t.y0 + row) * canvas.pitch) + t.x0 + first;
        if (mix) BlendRun(out, count, canvas, color, packed);
        else FillRun(out, count, packed);
    });
}

void BlitTriangle(const Canvas& canvas, const Pixels& source, const int (&u)[3], const int (&v)[3], const float (&x)[3],
                  const float (&y)[3], Rgba tint, bool blend) {
    if (source.width <= 0 || source.height <= 0) return;
    // Texel arithmetic multiplies edge values by texel distances: corners beyond a million pixels
    // could overflow it, and are far past anything a camera shows (the software renderer's own
    // arithmetic breaks down much sooner).
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(x[k]) < 1e6f) || !(std::fabs(y[k]) < 1e6f)) return;
    Setup t;
    if (!t.Start(canvas, x, y)) return;
    // Texel corners; the interpolation reaches its largest values, so those step one texel in.
    int s[3][2] = {{u[0], v[0]}, {u[1], v[1]}, {u[2], v[2]}};
    for (int axis = 0; axis < 2; ++axis) {
        const int lo = std::min({s[0][axis], s[1][axis], s[2][axis]}), hi = std::max({s[0][axis], s[1][axis], s[2][axis]});
        if (hi > lo)
            for (auto& corner : s)
                if (corner[axis] == hi) --corner[axis];
    }
    for (const auto& corner : s)
        if (corner[0] < 0 || corner[1] < 0 || corner[0] >= source.width || corner[1] >= source.height) return;
    // The texel of a pixel: (w0 * (s0 - s2) + w1 * (s1 - s2) + s2 * area) / area, per axis.
    long long along[2], start[2], perRow[2];
    for (int axis = 0; axis < 2; ++axis) {
        const long long a = s[0][axis] - s[2][axis], b = s[1][axis] - s[2][axis];
        along[axis] = t.stepX[0] * a + t.stepX[1] * b;
        perRow[axis] = t.stepY[0] * a + t.stepY[1] * b;
        start[axis] = t.origin[0] * a + t.origin[1] * b + static_cast<long long>(s[2][axis]) * t.area;
    }
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    const bool sameLayout = source.rShift == canvas.rShift && source.gShift == canvas.gShift && source.bShift == canvas.bShift &&
                            source.aShift == canvas.aShift;
    const bool plain = !blend && !tinted && sameLayout;
    t.Rows([&](long long row, long long first, int count) {
        auto* out = reinterpret_cast<uint32_t*>(canvas.pixels + (t.y0 + row) * canvas.pitch) + t.x0 + first;
        EdgeWalk tx, ty;  // the same stepping, a pixel at a time
        tx.Start(start[0] + row * perRow[0] + first * along[0], t.area, along[0]);
        ty.Start(start[1] + row * perRow[1] + first * along[1], t.area, along[1]);
        const Shifts in{source.rShift, source.gShift, source.bShift, source.aShift};
        const Shifts to{canvas.rShift, canvas.gShift, canvas.bShift, canvas.aShift};
        for (int i = 0; i < count; ++i, tx.Next(), ty.Next()) {
            const uint32_t p = reinterpret_cast<const uint32_t*>(source.pixels + ty.q * source.pitch)[tx.q];
            if (plain) {
                out[i] = p;
                continue;
            }
            uint32_t r, g, b, a;
            Tinted(p, in, tint, r, g, b, a);
            out[i] = BlendGeneral(r, g, b, a, out[i], to, blend);
        }
    });
}

namespace {

// A row of pixels mixed over the canvas as the software renderer's general blit does, with the
// channel layouts most surfaces have fixed when compiled.
void MixRowInto(const Canvas& canvas, const Pixels& source, const uint32_t* in, uint32_t* out, int width,
                const TintTables& tables, bool blend) {
    const bool sameLayout = source.rShift == canvas.rShift && source.gShift == canvas.gShift && source.bShift == canvas.bShift &&
                            source.aShift == canvas.aShift;
    auto mix = [&](int at, int count) {
        if (sameLayout && canvas.aShift == 24 && canvas.gShift == 8 && canvas.rShift == 0 && canvas.bShift == 16)
            MixRow(in + at, out + at, count, Fixed<0, 8, 16, 24>{}, Fixed<0, 8, 16, 24>{}, tables, blend);
        else if (sameLayout && canvas.aShift == 24 && canvas.gShift == 8 && canvas.rShift == 16 && canvas.bShift == 0)
            MixRow(in + at, out + at, count, Fixed<16, 8, 0, 24>{}, Fixed<16, 8, 0, 24>{}, tables, blend);
        else
            MixRow(in + at, out + at, count, Shifts{source.rShift, source.gShift, source.bShift, source.aShift},
                   Shifts{canvas.rShift, canvas.gShift, canvas.bShift, canvas.aShift}, tables, blend);
    };
#if defined(__SSE2__)
    if (blend && sameLayout && canvas.aShift == 24) {
        // Four at a time, the tint of each byte of a pixel in its lane.
        short lanes[4];
        for (int k = 0; k < 4; ++k) {
            const int shift = 8 * k;
            const Rgba& t = tables.tint;
            lanes[k] = shift == canvas.rShift ? t.r : shift == canvas.gShift ? t.g : shift == canvas.bShift ? t.b : t.a;
        }
        const __m128i tint = _mm_setr_epi16(lanes[0], lanes[1], lanes[2], lanes[3], lanes[0], lanes[1], lanes[2], lanes[3]);
        auto fours = [&](int at, int count) {
            for (; count >= 4; at += 4, count -= 4) BlendFour(in + at, out + at, tint);
            if (count > 0) mix(at, count);
        };
        // Untinted, an opaque pixel is copied as it is and a clear one passed over; tinted, clear ones still are.
        if (tables.identity) return OpaqueOrClearByFours(in, out, width, canvas.aShift, fours);
        int i = 0;
        for (; i + 4 <= width; i += 4)
            if ((in[i] | in[i + 1] | in[i + 2] | in[i + 3]) >> 24 != 0) BlendFour(in + i, out + i, tint);
        if (i < width) mix(i, width - i);
        return;
    }
#endif
    mix(0, width);
}

}  // namespace

bool CopyScaled(const Canvas& canvas, const Pixels& source, int sx, int sy, int width, int height, int dx, int dy,
                int toWidth, int toHeight, Rgba tint, bool blend) {
    if (width <= 0 || height <= 0 || toWidth <= 0 || toHeight <= 0 || sx < 0 || sy < 0 || width > source.width - sx ||
        height > source.height - sy)
        return false;
    const long long x0 = static_cast<long long>(dx) + canvas.originX, y0 = static_cast<long long>(dy) + canvas.originY;
    if (x0 < std::max(0, canvas.clipX) || y0 < std::max(0, canvas.clipY) ||
        x0 + toWidth > std::min(canvas.width, canvas.clipX + canvas.clipWidth) ||
        y0 + toHeight > std::min(canvas.height, canvas.clipY + canvas.clipHeight))
        return false;
    // Source positions in 16.16 fixed point from the middle of the first step, as the stretch walks them.
    const uint64_t stepX = (static_cast<uint64_t>(width) << 16) / static_cast<uint64_t>(toWidth);
    const uint64_t stepY = (static_cast<uint64_t>(height) << 16) / static_cast<uint64_t>(toHeight);
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    const bool sameLayout = source.rShift == canvas.rShift && source.gShift == canvas.gShift && source.bShift == canvas.bShift &&
                            source.aShift == canvas.aShift;
    std::optional<TintTables> tables;  // made for the first row that mixes: plain copies need none
    static thread_local std::vector<uint32_t> picked;  // a row's source pixels
    picked.resize(static_cast<std::size_t>(toWidth));
    uint64_t y = stepY / 2;
    for (int row = 0; row < toHeight; ++row, y += stepY) {
        const auto* in = reinterpret_cast<const uint32_t*>(source.pixels + static_cast<std::ptrdiff_t>(sy + (y >> 16)) * source.pitch) + sx;
        auto* out = reinterpret_cast<uint32_t*>(canvas.pixels + (y0 + row) * canvas.pitch) + x0;
        uint64_t x = stepX / 2;
        for (int i = 0; i < toWidth; ++i, x += stepX) picked[static_cast<std::size_t>(i)] = in[x >> 16];
        if (!blend && !tinted && sameLayout) std::memcpy(out, picked.data(), static_cast<std::size_t>(toWidth) * 4);
        else MixRowInto(canvas, source, picked.data(), out, toWidth, tables ? *tables : tables.emplace(tint), blend);
    }
    return true;
}

void Copy(const Canvas& canvas, const Pixels& source, int sx, int sy, int width, int height, int dx, int dy, Rgba tint,
          bool blend) {
    // Clip against the source, then the destination.
    if (sx < 0) width += sx, dx -= sx, sx = 0;
    if (sy < 0) height += sy, dy -= sy, sy = 0;
    width = std::min(width, source.width - sx);
    height = std::min(height, source.height - sy);
    dx += canvas.originX;
    dy += canvas.originY;
    const int cx0 = std::max(0, canvas.clipX), cy0 = std::max(0, canvas.clipY);
    const int cx1 = std::min(canvas.width, canvas.clipX + canvas.clipWidth);
    const int cy1 = std::min(canvas.height, canvas.clipY + canvas.clipHeight);
    if (dx < cx0) width -= cx0 - dx, sx += cx0 - dx, dx = cx0;
    if (dy < cy0) height -= cy0 - dy, sy += cy0 - dy, dy = cy0;
    width = std::min(width, cx1 - dx);
    height = std::min(height, cy1 - dy);
    if (width <= 0 || height <= 0) return;

    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    const bool sameLayout = source.rShift == canvas.rShift && source.gShift == canvas.gShift && source.bShift == canvas.bShift &&
                            source.aShift == canvas.aShift;
    const bool packed = sameLayout && !tinted && Packable(canvas.rShift, canvas.gShift, canvas.bShift, canvas.aShift);
    std::optional<TintTables> tables;  // made for the first row that mixes: plain copies need none
    for (int row = 0; row < height; ++row) {
        const auto* in = reinterpret_cast<const uint32_t*>(source.pixels + static_cast<std::ptrdiff_t>(sy + row) * source.pitch) + sx;
        auto* out = reinterpret_cast<uint32_t*>(canvas.pixels + static_cast<std::ptrdiff_t>(dy + row) * canvas.pitch) + dx;
        if (!blend && !tinted && sameLayout) {
            std::memcpy(out, in, static_cast<std::size_t>(width) * 4);
            continue;
        }
        if (packed) {
            BlendPackedRow(in, out, width);
            continue;
        }
        MixRowInto(canvas, source, in, out, width, tables ? *tables : tables.emplace(tint), blend);
    }
}

}  // namespace engine::raster
