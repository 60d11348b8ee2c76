/*
 * Reads JSON content files and hands out their values with type and range checks, so that a
 * mistake is reported with its file and place. ContentFile loads and parses the text into a shared
 * document, and a Field points at one node of that tree. An absent field yields the caller's
 * fallback or an empty list, while a value of the wrong kind ends in Fail, which throws a
 * ContentError. Fields store no path; it is worked out from the node's address when needed, so the
 * tree must not change while fields point into it.
 */
#include "content/ContentJson.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Files.h"

namespace content {

namespace {
// Every number of the content ends up in a float, so one beyond the float range is refused here
// rather than turned into an infinity (or worse) on the way in.
bool IsFiniteNumber(const engine::Json& v) {
    // The type test comes first because converting a non-number would throw the library's own
    // error. As an example, 1e39 is a finite double but exceeds the largest float, about 3.4e38,
    // and is refused.
    return v.is_number() && std::isfinite(v.get<double>()) &&
           std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}

// A key joined to the path above it as the messages write it: "a.b", or "b" at the top.
void Join(std::string& path, std::string_view key) {
    if (!path.empty()) path += '.';
    path += key;
}

// Extends `path` (the path of `at`) to the path of `target` inside it; false when it is not there.
bool Locate(const engine::Json& at, const engine::Json* target, std::string& path) {
    // Compares addresses, not values, so two equal nodes in different places are still told apart.
    if (&at == target) return true;
    // Each branch that fails is cut off again at this length, so only the keys leading to the
    // target remain.
    const std::size_t mark = path.size();
    if (at.is_object()) {
        for (auto it = at.begin(); it != at.end(); ++it) {
            Join(path, it.key());
            if (Locate(it.value(), target, path)) return true;
            path.resize(mark);
        }
    } else if (at.is_array()) {
        for (std::size_t i = 0; i < at.size(); ++i) {
            // An index follows without a dot, giving paths such as "a[2].b".
            path += '[' + std::to_string(i) + ']';
            if (Locate(at[i], target, path)) return true;
            path.resize(mark);
        }
    }
    return false;
}

// A key length that does not fit the one byte is written as this byte and then the whole size_t.
constexpr unsigned char LONG_KEY = 0xFF;
}  // namespace

ContentDocument::~ContentDocument() { engine::Dismantle(root); }

// A missing key is no error: the result keeps the nearest node that exists and records the keys
// missing below it, so lookups can be chained and still end in a fallback. Indexing a present
// value that is not an object does fail.
Field Field::operator[](std::string_view key) const {
    Field child(document_, node_);
    if (present()) {
        if (!Value().is_object()) Fail("expected an object");
        for (const auto& member : Value().get_ref<const engine::Json::object_t&>()) {
            if (member.first == key) {
                child.node_ = &member.second;
                return child;
            }
        }
    } else {
        child.missing_ = missing_;
    }
    // Each missing key is stored behind its length, so a key may contain dots or be empty and
    // still be told from its neighbours. "rows" becomes the byte 4 and its four letters; 254 is
    // the longest one-byte length, as 255 is the marker.
    if (key.size() < LONG_KEY) {
        child.missing_ += static_cast<char>(key.size());
    } else {
        const std::size_t size = key.size();
        child.missing_ += static_cast<char>(LONG_KEY);
        child.missing_.append(reinterpret_cast<const char*>(&size), sizeof size);
    }
    child.missing_ += key;
    return child;
}

// Finds the path of the nearest existing node, then appends the missing keys: a node at "bar"
// lacking "x" and then "y" gives "bar.x.y".
std::string Field::path() const {
    std::string path;
    Locate(document_->root, node_, path);
    for (std::size_t at = 0; at < missing_.size();) {
        // Without the unsigned cast, a length above 127 would turn negative where char is signed
        // and become a huge size.
        std::size_t size = static_cast<unsigned char>(missing_[at++]);
        if (size == LONG_KEY) {
            // Copied bytewise because the size may lie unaligned inside the string.
            std::memcpy(&size, missing_.data() + at, sizeof size);
            at += sizeof size;
        }
        Join(path, std::string_view(missing_).substr(at, size));
        at += size;
    }
    return path;
}

// Does not return, and the readers rely on that: they use the value right after their check.
void Field::Fail(const std::string& problem) const {
    const std::string where = path();
    throw ContentError(file() + ": " + (where.empty() ? std::string("(root)") : where) + ": " + problem);
}

// The fallback stands in only for an absent field; an empty string that is present is returned as
// it is.
std::string Field::String(const std::string& fallback) const {
    if (!present()) return fallback;
    if (!Value().is_string()) Fail("expected a string");
    return Value().get<std::string>();
}

std::string Field::RequiredString() const {
    if (!present()) Fail("missing");
    std::string text = String();
    if (text.empty()) Fail("must not be empty");
    return text;
}

float Field::Float(float fallback) const {
    if (!present()) return fallback;
    if (!IsFiniteNumber(Value())) Fail("expected a number");
    return static_cast<float>(Value().get<double>());
}

// A number written with a fraction, even 3.0, is not an integer to the JSON library and is
// refused.
int Field::Int(int fallback) const {
    if (!present()) return fallback;
    if (!Value().is_number_integer()) Fail("expected a whole number");
    int64_t v = 0;
    // The range is checked in 64 bits before narrowing, so 2147483648 fails instead of wrapping.
    if (!engine::detail::ReadSigned(Value(), INT32_MIN, INT32_MAX, v)) Fail("number out of range");
    return static_cast<int>(v);
}

float Field::NonNegativeFloat(float fallback) const {
    const float v = Float(fallback);
    // The fallback passes through this check too, so a negative one fails even for an absent
    // field.
    if (v < 0) Fail("must be 0 or more");
    return v;
}

int Field::NonNegativeInt(int fallback) const {
    const int v = Int(fallback);
    if (v < 0) Fail("must be 0 or more");
    return v;
}

bool Field::Bool(bool fallback) const {
    if (!present()) return fallback;
    if (!Value().is_boolean()) Fail("expected true or false");
    return Value().get<bool>();
}

engine::Vector3 Field::Vec3(engine::Vector3 fallback) const {
    if (!present()) return fallback;
    if (!Value().is_array() || Value().size() != 3) Fail("expected [x, y, z]");
    for (const auto& v : Value())
        if (!IsFiniteNumber(v)) Fail("expected [x, y, z]");
    return {Value()[0].get<float>(), Value()[1].get<float>(), Value()[2].get<float>()};
}

std::pair<float, float> Field::FloatPair(std::pair<float, float> fallback) const {
    if (!present()) return fallback;
    if (!Value().is_array() || Value().size() != 2 || !IsFiniteNumber(Value()[0]) || !IsFiniteNumber(Value()[1]))
        Fail("expected [min, max]");
    return {Value()[0].get<float>(), Value()[1].get<float>()};
}

engine::Color Field::Colour(engine::Color fallback) const {
    if (!present()) return fallback;
    if (Value().is_string()) {
        auto colour = engine::Color::FromHex(Value().get<std::string>());
        if (!colour) Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return *colour;
    }
    if (Value().is_array() && (Value().size() == 3 || Value().size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] comes out opaque.
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < Value().size(); ++i) {
            if (!IsFiniteNumber(Value()[i])) Fail("expected colour channels as numbers");
            c[i] = Value()[i].get<float>();
        }
        return {c[0], c[1], c[2], c[3]};
    }
    Fail("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

engine::AnimationCurve Field::Curve(const engine::AnimationCurve& fallback) const {
    if (!present()) return fallback;
    try {
        return engine::AnimationCurveFromJson(Value());
    } catch (const engine::JsonError& error) {
        // Turns the curve parser's error into a ContentError that names the file and path.
        Fail(std::string("not a curve: ") + error.what());
    }
}

// An absent array gives no items, so callers can loop without checking first.
std::vector<Field> Field::Items() const {
    std::vector<Field> items;
    if (!present()) return items;
    if (!Value().is_array()) Fail("expected an array");
    for (std::size_t i = 0; i < Value().size(); ++i)
        items.push_back(Field(document_, &Value()[i]));
    return items;
}

std::vector<std::string> Field::Strings() const {
    std::vector<std::string> texts;
    // A wrong entry is reported with its index, for instance "clips[1]".
    for (const Field& item : Items()) texts.push_back(item.String());
    return texts;
}

std::vector<std::pair<std::string, Field>> Field::Members() const {
    std::vector<std::pair<std::string, Field>> members;
    if (!present()) return members;
    if (!Value().is_object()) Fail("expected an object");
    for (auto it = Value().begin(); it != Value().end(); ++it)
        members.emplace_back(it.key(), Field(document_, &it.value()));
    return members;
}

ContentFile ContentFile::Read(const std::string& folder, const std::string& name) {
    auto text = engine::File::ReadAllText(folder + "/" + name);
    if (!text) throw ContentError(name + ": (file): missing or unreadable in " + folder);
    return FromText(name, *text);
}

// The root must be an object because top-level values are looked up by key. The name is used only
// to label errors here and later.
ContentFile ContentFile::FromText(const std::string& name, const std::string& text) {
    std::string problem;
    auto parsed = engine::TryParseOrdered(text, &problem);
    if (!parsed) throw ContentError(name + ": (file): not JSON: " + problem);
    if (!parsed->is_object()) throw ContentError(name + ": (root): expected an object");
    auto document = std::make_shared<ContentDocument>();
    document->name = name;
    document->root = std::move(*parsed);
    ContentFile file;
    file.document_ = std::move(document);
    return file;
}

}  // namespace content
