#include "platform/ScreenCapture.h"

#include <SDL.h>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "platform/SceneRenderer.h"
#include "platform/SdlCalls.h"

namespace engine {

// Coordinates outside the picture read as black instead of failing. Inside, the offset is (y *
// width + x) * 3, so in a picture 10 wide the pixel (2, 1) starts at byte 36.
std::array<uint8_t, 3> CapturedImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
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

// Bytes of a zlib stream in the making: room for the most it can take, of which `size` are written.
struct Stream {
    std::vector<uint8_t> bytes;  // kept between pictures, so that its room is not cleared again each time
    std::size_t size = 0;
};

// Deflate with the format's fixed codes, for pictures: mostly runs of one colour and rows like the
// one above, so matches only at the distance of one pixel and of one row, found by comparing
// words. Far faster than a general compressor at nearly the same size.
class RunDeflater {
public:
    // Appends to `out` one final block of rows of `rowBytes` bytes, each after a filter byte of 0.
    RunDeflater(Stream& out, std::size_t rowBytes) : out_(out), at_(out.bytes.data() + out.size), rowBytes_(rowBytes) {
        static const Tables tables;
        tables_ = &tables;
        // A match reaches back 32 KiB at most: rows wider than that are not matched to the one above.
        rowMatches_ = rowBytes + 1 <= MAX_DISTANCE;
        if (rowMatches_) rowDistance_ = Distance(rowBytes + 1);
        Put(1, 1), Put(1, 2);  // the last block, fixed codes
    }
    // The next row, and the one before it (null for the first).
    void Row(const uint8_t* row, const uint8_t* above) {
        Literal(0);  // filter type None
        adler_.Byte(0);
        std::size_t i = 0;
        while (i < rowBytes_) {
            const std::size_t left = rowBytes_ - i;
            const std::size_t pixelRun = i >= 3 ? Same(row + i, row + i - 3, left) : 0;
            // A long run of one colour needs no other choice.
            const std::size_t rowRun = above && rowMatches_ && pixelRun < 258 ? Same(row + i, above + i, left) : 0;
            const std::size_t run = std::max(pixelRun, rowRun);
            if (run < 3 && i % 3 == 0 && left >= 3) {
                // A pixel unlike its neighbours: its three bytes as literals, in one write.
                const Code& r = tables_->literal[row[i]];
                const Code& g = tables_->literal[row[i + 1]];
                const Code& b = tables_->literal[row[i + 2]];
                Put(r.code | g.code << r.bits | b.code << (r.bits + g.bits), r.bits + g.bits + b.bits);
                i += 3;
                continue;
            }
            if (run < 3) {
                Literal(row[i++]);
                continue;
            }
            const uint32_t distance = pixelRun >= rowRun ? tables_->pixelDistance : rowDistance_.code;
            const int distanceBits = pixelRun >= rowRun ? 5 : rowDistance_.bits;
            for (std::size_t done = 0; done < run;) {
                std::size_t length = std::min<std::size_t>(258, run - done);
                if (run - done - length > 0 && run - done - length < 3) length -= 3;  // leave a match's worth
                if (length < 3) {
                    for (; done < run; ++done) Literal(row[i + done]);
                    break;
                }
                Put(tables_->length[length].code, tables_->length[length].bits);
                Put(distance, distanceBits);
                done += length;
            }
            i += run;
        }
        adler_.Bytes(row, rowBytes_);  // the whole row in one sweep, whatever it was written as
        adler_.Reduce();
    }
    // Ends the stream; the checksum of what it holds.
    uint32_t End() {
        Put(tables_->literal[256].code, tables_->literal[256].bits);
        for (; used_ > 0; used_ -= std::min(used_, 8)) *at_++ = static_cast<uint8_t>(buffer_), buffer_ >>= 8;
        out_.size = static_cast<std::size_t>(at_ - out_.bytes.data());
        return adler_.Value();
    }

private:
    struct Code {
        uint32_t code = 0;  // bits in the order they are written, with any extra bits above
        int bits = 0;
    };
    static uint32_t Reverse(uint32_t code, int bits) {
        uint32_t r = 0;
        for (int i = 0; i < bits; ++i) r |= ((code >> i) & 1) << (bits - 1 - i);
        return r;
    }
    struct Tables {
        Code literal[288];
        Code length[259];  // by match length 3 to 258: its symbol and extra bits
        uint32_t pixelDistance = 0;
        Tables() {
            for (uint32_t s = 0; s < 288; ++s) {
                const int bits = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
                const uint32_t code = s < 144 ? 0x30 + s : s < 256 ? 0x190 + (s - 144) : s < 280 ? s - 256 : 0xc0 + (s - 280);
                literal[s] = {Reverse(code, bits), bits};
            }
            static const int base[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                         35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
            static const int extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
            for (int n = 3; n <= 258; ++n) {
                int k = 28;
                while (base[k] > n) --k;
                const Code symbol = literal[257 + k];
                length[n] = {symbol.code | static_cast<uint32_t>(n - base[k]) << symbol.bits, symbol.bits + extra[k]};
            }
            pixelDistance = Distance(3).code;
        }
    };
    // A distance's code (five bits, reversed) and extra bits.
    static Code Distance(std::size_t distance) {
        int code = 0;
        uint32_t base = 1;
        for (; code < 29; ++code) {
            const int extra = code < 4 ? 0 : code / 2 - 1;
            if (distance < base + (1u << extra)) {
                return {Reverse(static_cast<uint32_t>(code), 5) | static_cast<uint32_t>(distance - base) << 5, 5 + extra};
            }
            base += 1u << extra;
        }
        return {};
    }
    // How many bytes from `a` equal those from `b`, up to `limit`.
    static std::size_t Same(const uint8_t* a, const uint8_t* b, std::size_t limit) {
        std::size_t n = 0;
#if defined(__SSE2__)
        // Sixteen at a time, the first difference found from the mask of equal bytes.
        for (; n + 16 <= limit; n += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + n));
            const unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xffffu;
            if (differ != 0) return n + static_cast<std::size_t>(std::countr_zero(differ));
        }
#endif
        for (; n + 8 <= limit; n += 8) {
            uint64_t x, y;
            std::memcpy(&x, a + n, 8);
            std::memcpy(&y, b + n, 8);
            if (x != y) break;
        }
        while (n < limit && a[n] == b[n]) ++n;
        return n;
    }
    void Literal(uint8_t byte) { Put(tables_->literal[byte].code, tables_->literal[byte].bits); }
    // Up to 32 bits, first bit first; written out four bytes at a time into the room the stream
    // was given, through a pointer of its own (stores through the vector would make every field be
    // read again after each byte).
    void Put(uint32_t bits, int count) {
        buffer_ |= static_cast<uint64_t>(bits) << used_;
        used_ += count;
        if (used_ >= 32) {
            const uint8_t four[4] = {static_cast<uint8_t>(buffer_), static_cast<uint8_t>(buffer_ >> 8),
                                     static_cast<uint8_t>(buffer_ >> 16), static_cast<uint8_t>(buffer_ >> 24)};
            std::memcpy(at_, four, 4);
            at_ += 4;
            buffer_ >>= 32;
            used_ -= 32;
        }
    }

    Stream& out_;
    uint8_t* at_;                // the next byte to write
    std::size_t rowBytes_;
    const Tables* tables_;
    static constexpr std::size_t MAX_DISTANCE = 32768;
    Code rowDistance_;
    bool rowMatches_ = false;
    uint64_t buffer_ = 0;
    int used_ = 0;
    // The stream's Adler-32 checksum.
    struct Adler {
        static constexpr uint64_t BASE = 65521;
        uint64_t a = 1, s = 0;  // reduced once a row: a row's sums stay far inside 64 bits
        void Byte(uint8_t x) { a += x, s += a; }
        // n bytes. In blocks of sixteen, each adds sixteen times the sum before it and its bytes
        // weighted 16 down to 1: the sums of the blocks and of the blocks before each kept in
        // 64-bit lanes, the weighted bytes (at most 255 * 136 a block) in 32-bit lanes.
        void Bytes(const uint8_t* p, std::size_t n) {
            std::size_t at = 0;
#if defined(__SSE2__)
            const std::size_t blocks = n / 16;
            if (blocks > 0) {
                const __m128i zero = _mm_setzero_si128();
                const __m128i first = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9), second = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
                __m128i sums = zero, before = zero, weighted = zero;
                for (std::size_t k = 0; k < blocks; ++k) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
                    before = _mm_add_epi64(before, sums);
                    sums = _mm_add_epi64(sums, _mm_sad_epu8(v, zero));
                    weighted = _mm_add_epi32(weighted, _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(v, zero), first),
                                                                     _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), second)));
                }
                uint64_t sum[2], earlier[2];
                uint32_t weights[4];
                _mm_storeu_si128(reinterpret_cast<__m128i*>(sum), sums);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(earlier), before);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(weights), weighted);
                at = blocks * 16;
                s += at * a + 16 * (earlier[0] + earlier[1]) + uint64_t{weights[0]} + weights[1] + weights[2] + weights[3];
                a += sum[0] + sum[1];
            }
#endif
            for (; at < n; ++at) Byte(p[at]);
        }
        void Reduce() { a %= BASE, s %= BASE; }
        uint32_t Value() {
            Reduce();
            return static_cast<uint32_t>(s << 16 | a);
        }
    };
    Adler adler_;
};

// A zlib stream of rows begins with its header, and room for every row as literals (nine bits at
// most, more than any match takes per byte) that RunDeflater writes into and cuts to size.
void StartStream(Stream& stream, std::size_t rowBytes, int height) {
    const std::size_t room = (rowBytes + 1) * static_cast<std::size_t>(height) * 9 / 8 + 64;
    if (stream.bytes.size() < room) stream.bytes.resize(room);
    stream.bytes[0] = 0x78, stream.bytes[1] = 0x01;  // deflate, 32 KiB window, fastest
    stream.size = 2;
}

// The stream ends with its checksum.
void EndStream(Stream& stream, uint32_t adler) {
    for (int shift = 24; shift >= 0; shift -= 8) stream.bytes[stream.size++] = static_cast<uint8_t>(adler >> shift);
}

// The PNG file of an RGB picture around its deflated rows.
std::string WrapPng(int width, int height, const Stream& stream) {
    uint8_t header[13] = {};
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (24 - 8 * i));
        header[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (24 - 8 * i));
    }
    header[8] = 8;  // bits per channel
    header[9] = 2;  // colour type: RGB
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(bytes, "IHDR", header, sizeof header);
    AppendChunk(bytes, "IDAT", stream.bytes.data(), stream.size);
    AppendChunk(bytes, "IEND", nullptr, 0);
    return bytes;
}

}  // namespace

namespace {

#if defined(__SSE2__)
// The brightness r + 2g + b of eight RGBA pixels (alpha in the top byte), as eight 16-bit numbers.
inline __m128i Luma8(const uint8_t* p) {
    const __m128i low = _mm_set1_epi16(0xff), rb = _mm_set1_epi32(0x00010001), gg = _mm_set1_epi32(0x00000002);
    auto four = [&](__m128i v) {
        // Even bytes (red, blue) and odd bytes (green, alpha) as 16-bit lanes, each pair summed
        // with its weights into the pixel's 32-bit lane.
        return _mm_add_epi32(_mm_madd_epi16(_mm_and_si128(v, low), rb), _mm_madd_epi16(_mm_srli_epi16(v, 8), gg));
    };
    return _mm_packs_epi32(four(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
                           four(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16))));
}
#endif

#if defined(__SSE2__)
// Eight RGBA pixels at p, each mixed with its four neighbours as SmoothEdges softens an edge:
// (4 * pixel + left + right + above + below + 4) / 8 in each channel, into `out`.
inline void SoftenEight(const uint8_t* p, const uint8_t* above, const uint8_t* below, uint8_t* out) {
    const __m128i zero = _mm_setzero_si128(), four = _mm_set1_epi16(4);
    for (int half = 0; half < 32; half += 16) {
        auto at = [&](const uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + half)); };
        const __m128i c = at(p), l = at(p - 4), r = at(p + 4), u = at(above), d = at(below);
        auto mix = [&](auto unpack) {
            const __m128i around = _mm_add_epi16(_mm_add_epi16(unpack(l, zero), unpack(r, zero)), _mm_add_epi16(unpack(u, zero), unpack(d, zero)));
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(unpack(c, zero), 2), around), four), 3);
        };
        const __m128i low = mix([](__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); });
        const __m128i high = mix([](__m128i a, __m128i b) { return _mm_unpackhi_epi8(a, b); });
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + half), _mm_packus_epi16(low, high));
    }
}
#endif

// Room kept between pictures for SmoothEdges: three rows of brightness and one of edge marks.
struct EdgeScratch {
    std::vector<int16_t> luma;
    std::vector<uint8_t> edge;
};

// Copies RGBA pixels out as RGB, softening the stair steps of edges: a pixel whose four
// neighbours differ in brightness by more than a sixteenth is mixed half with them. Far cheaper
// than drawing at a larger size and averaging down, and the same pixels always give the same picture.
// Each row's brightness is worked out once and its edges marked in one sweep (both vectorise),
// so that most pixels are only copied.
// `rowDone(y)` follows each row written.
template <class RowDone>
void SmoothEdges(const uint8_t* pixels, int pitch, int width, int height, uint8_t* out, EdgeScratch& scratch,
                 RowDone&& rowDone) {
    constexpr int EDGE = 1020 / 16;  // brightness r + 2g + b runs from 0 to 1020
    const std::size_t w = static_cast<std::size_t>(width);
    scratch.luma.resize(3 * w);
    scratch.edge.resize(w + 8);  // marks read eight at a time
    auto rowAt = [&](int y) { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; };
    auto lumaOf = [&](const uint8_t* row, int16_t* l) {
        std::size_t x = 0;
#if defined(__SSE2__)
        for (; x + 8 <= w; x += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(l + x), Luma8(row + 4 * x));
#endif
        for (; x < w; ++x)
            l[x] = static_cast<int16_t>(row[4 * x] + 2 * row[4 * x + 1] + row[4 * x + 2]);
    };
    int16_t* up = scratch.luma.data();
    int16_t* mid = up + w;
    int16_t* down = mid + w;
    uint8_t* edge = scratch.edge.data();
    lumaOf(rowAt(0), mid);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rowAt(y);
        const uint8_t* rowUp = y > 0 ? row - pitch : row;
        const uint8_t* rowDown = y + 1 < height ? row + pitch : row;
        if (y + 1 < height) lumaOf(rowDown, down);
        const int16_t* lu = y > 0 ? up : mid;
        const int16_t* ld = y + 1 < height ? down : mid;
        // Whether the pixel at x (its left and right neighbours il and ir) is on an edge.
        auto marks = [&](std::size_t x, std::size_t il, std::size_t ir) {
            const int hi = std::max({mid[x], mid[il], mid[ir], lu[x], ld[x]});
            const int lo = std::min({mid[x], mid[il], mid[ir], lu[x], ld[x]});
            return static_cast<uint8_t>(hi - lo > EDGE);
        };
        std::size_t x = 1;
#if defined(__SSE2__)
        // Eight marks at a time, as the loop below makes them.
        for (; x + 9 <= w; x += 8) {
            auto at = [](const int16_t* l) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(l)); };
            const __m128i m = at(mid + x), left = at(mid + x - 1), right = at(mid + x + 1), u = at(lu + x), d = at(ld + x);
            const __m128i hi = _mm_max_epi16(_mm_max_epi16(_mm_max_epi16(left, m), _mm_max_epi16(right, u)), d);
            const __m128i lo = _mm_min_epi16(_mm_min_epi16(_mm_min_epi16(left, m), _mm_min_epi16(right, u)), d);
            const __m128i on = _mm_cmpgt_epi16(_mm_sub_epi16(hi, lo), _mm_set1_epi16(EDGE));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(edge + x), _mm_and_si128(_mm_packs_epi16(on, on), _mm_set1_epi8(1)));
        }
#endif
        for (; x + 1 < w; ++x) {
            const int16_t hi = std::max(std::max(std::max(mid[x - 1], mid[x]), std::max(mid[x + 1], lu[x])), ld[x]);
            const int16_t lo = std::min(std::min(std::min(mid[x - 1], mid[x]), std::min(mid[x + 1], lu[x])), ld[x]);
            edge[x] = static_cast<uint8_t>(hi - lo > EDGE);
        }
        edge[0] = marks(0, 0, w > 1 ? 1 : 0);
        if (w > 1) edge[w - 1] = marks(w - 1, w - 2, w - 1);
        std::memset(edge + w, 0, 8);
        // A pixel on an edge mixed with its neighbours; `one` any pixel.
        auto soften = [&](std::size_t x, uint8_t* o) {
            const std::size_t i = x * 4;
            const std::size_t il = x > 0 ? i - 4 : i, ir = x + 1 < w ? i + 4 : i;
            for (int k = 0; k < 3; ++k)
                o[k] = static_cast<uint8_t>((4 * row[i + k] + row[il + k] + row[ir + k] + rowUp[i + k] + rowDown[i + k] + 4) / 8);
        };
        auto one = [&](std::size_t x, uint8_t* o) {
            if (edge[x]) return soften(x, o);
            const std::size_t i = x * 4;
            o[0] = row[i], o[1] = row[i + 1], o[2] = row[i + 2];
        };
        x = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Eight pixels at a time, copied (two pixels' six bytes from each eight read, put
            // together into three words), then those on an edge (a few, if any) softened over them.
            for (; x + 8 <= w; x += 8, out += 24) {
                // Word by word: a store of the words together would wait on the stores of each.
                auto two = [&](int k) {
                    uint64_t v;
                    std::memcpy(&v, row + x * 4 + 8 * k, 8);
                    return (v & 0xffffffu) | ((v >> 8) & 0xffffff000000u);
                };
                const uint64_t a = two(0), b = two(1), c = two(2), d = two(3);
                const uint64_t w0 = a | b << 48, w1 = b >> 16 | c << 32, w2 = c >> 32 | d << 16;
                std::memcpy(out, &w0, 8), std::memcpy(out + 8, &w1, 8), std::memcpy(out + 16, &w2, 8);
                uint64_t marked;  // a byte of 1 for each pixel on an edge
                std::memcpy(&marked, edge + x, 8);
                if (marked == 0) continue;
#if defined(__SSE2__)
                if (x >= 1 && x + 8 < w) {
                    // All eight softened at once (their neighbours on the row are there), the
                    // marked ones taken from that.
                    uint8_t soft[32];
                    SoftenEight(row + x * 4, rowUp + x * 4, rowDown + x * 4, soft);
                    for (; marked != 0; marked &= marked - 1) {
                        const std::size_t k = static_cast<std::size_t>(std::countr_zero(marked)) / 8;
                        std::memcpy(out + 3 * k, soft + 4 * k, 3);
                    }
                    continue;
                }
#endif
                for (; marked != 0; marked &= marked - 1) {
                    const std::size_t k = static_cast<std::size_t>(std::countr_zero(marked)) / 8;
                    soften(x + k, out + 3 * k);
                }
            }
        }
        // Four pixels at a time while none is on an edge: each pixel's four bytes written and the
        // next one's overwriting the fourth.
        for (; x + 4 < w; x += 4, out += 12) {
            uint32_t four;
            std::memcpy(&four, edge + x, 4);
            if (four != 0) {
                for (int k = 0; k < 4; ++k) one(x + k, out + 3 * k);
                continue;
            }
            const uint8_t* p = row + x * 4;
            std::memcpy(out, p, 4), std::memcpy(out + 3, p + 4, 4), std::memcpy(out + 6, p + 8, 4);
            std::memcpy(out + 9, p + 12, 3);
        }
        for (; x < w; ++x, out += 3) one(x, out);
        std::swap(up, mid), std::swap(mid, down);
        rowDone(y);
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
    EdgeScratch edges;
    Stream deflated;  // the last picture's rows deflated, when asked for

    // The scene renderer goes first because it was built on the SDL renderer, which in turn draws
    // into the surface. The null checks matter because Render drops a half-built target when a
    // step fails.
    ~Target() {
        scene.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

// Defined here, where Target is complete, because deleting through the unique_ptr member needs the
// full type.
ScreenCapture::ScreenCapture() = default;
ScreenCapture::~ScreenCapture() = default;

std::optional<CapturedImage> ScreenCapture::Render(int width, int height, const Camera* camera,
                                                   const Camera* additionalCamera, std::string* error) {
    if (!Take(width, height, camera, additionalCamera, error)) return std::nullopt;
    // Handed over rather than copied; the next picture makes its pixels afresh.
    return std::optional<CapturedImage>(std::move(target_->image));
}

const CapturedImage* ScreenCapture::Take(int width, int height, const Camera* camera, const Camera* additionalCamera,
                                         std::string* error, bool deflate) {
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
    const auto* pixels = static_cast<const uint8_t*>(t.surface->pixels);
    if (deflate) {
        // Each row deflated as soon as it is softened, while it and the one above are in the cache.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
        StartStream(t.deflated, rowBytes, height);
        RunDeflater deflater(t.deflated, rowBytes);
        SmoothEdges(pixels, t.surface->pitch, width, height, image.rgb.data(), t.edges, [&](int y) {
            const uint8_t* row = image.rgb.data() + static_cast<std::size_t>(y) * rowBytes;
            deflater.Row(row, y > 0 ? row - rowBytes : nullptr);
        });
        EndStream(t.deflated, deflater.End());
    } else {
        SmoothEdges(pixels, t.surface->pitch, width, height, image.rgb.data(), t.edges, [](int) {});
    }
    if (SDL_MUSTLOCK(t.surface)) SDL_UnlockSurface(t.surface);
    return &image;
}

std::optional<std::string> ScreenCapture::EncodePng(const CapturedImage& image) {
    if (image.width < 1 || image.height < 1 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
        return std::nullopt;
    // Rows as they are, deflated as runs of a pixel and of the row above (RunDeflater): a picture
    // a frame is written in a few milliseconds, and the same pixels always give the same bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    static thread_local Stream stream;  // kept between pictures, like the picture
    StartStream(stream, rowBytes, image.height);
    RunDeflater deflater(stream, rowBytes);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.rgb.data() + static_cast<std::size_t>(y) * rowBytes;
        deflater.Row(row, y > 0 ? row - rowBytes : nullptr);
    }
    EndStream(stream, deflater.End());
    return WrapPng(image.width, image.height, stream);
}

std::optional<std::string> ScreenCapture::RenderPng(int width, int height, const Camera* camera,
                                                    const Camera* additionalCamera, std::string* error) {
    const CapturedImage* image = Take(width, height, camera, additionalCamera, error, true);
    if (!image) return std::nullopt;
    return WrapPng(image->width, image->height, target_->deflated);
}

FileResult ScreenCapture::WritePng(const std::string& path, int width, int height, const Camera* camera,
                                   const Camera* additionalCamera) {
    std::string error;
    const std::optional<std::string> png = RenderPng(width, height, camera, additionalCamera, &error);
    if (!png) return {false, "cannot take a picture for " + path + ": " + error};
    return File::WriteAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(png->data()), png->size()));
}

}  // namespace engine
