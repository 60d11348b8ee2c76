// JSON for saves, tuning and authored data, on nlohmann's json.
//
// Written documents keep their fields in declaration order (Json, insertion-ordered). Parsed
// outside input is a JsonTree, whose objects look keys up in logarithmic time: an insertion-ordered
// object finds each key by a linear scan, which makes reading a file with many keys quadratic.
// Parsing refuses documents nested deeper than MAX_JSON_DEPTH before any deeper value is built, so no
// later recursive walk (copy, comparison, reading) can run out of stack.
//
// A record binds its fields once, in declaration order, and ToJson/FromJson use that list:
//
//     struct Settings {
//         bool audioEnabled = true;
//         int64_t lastSeen = 0;
//         template <class Self, class Io> static void Fields(Self& s, Io& io) {
//             io("audioEnabled", s.audioEnabled);
//             io("lastSeen", s.lastSeen);
//         }
//     };
//
// Reading overwrites only the keys that are present, so a record built by its constructor keeps
// its defaults for absent keys; unknown keys are ignored.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"

namespace engine {

/// The JSON value type that is built and written (object keys keep their insertion order).
using Json = nlohmann::ordered_json;
/// A parsed document (object keys sorted, fast lookup); converts implicitly to Json.
using JsonTree = nlohmann::json;

/// Deepest nesting of arrays and objects a parsed document may have: a save is 4 levels deep, the
/// authored content about 6, so 64 is ample and keeps every recursive walk of a value shallow.
inline constexpr int MAX_JSON_DEPTH = 64;

/// Thrown for unreadable JSON text or, in strict reading, a value of the wrong type.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Pretty prints with 4-space indentation; invalid UTF-8 in strings is replaced, never thrown.
std::string Dump(const Json& json);
/// Pretty prints a parsed document like Dump (its object keys sorted).
std::string Dump(const JsonTree& json);
/// Parses text (at most MAX_JSON_DEPTH deep); on failure returns nullopt and fills error when given.
std::optional<JsonTree> TryParse(std::string_view text, std::string* error = nullptr);
/// Parses text like TryParse, except that a number too large for a double (1e400), which the
/// grammar allows, does not fail the whole text: it becomes a value that no typed reader takes, so
/// a lenient read ignores just that field and reports it ("found a number too large").
std::optional<JsonTree> TryParseKeepingHugeNumbers(std::string_view text, std::string* error = nullptr);
/// Parses text like TryParse, keeping the members of each object in the order of the text.
std::optional<Json> TryParseOrdered(std::string_view text, std::string* error = nullptr);
/// Parses text like TryParse; throws JsonError with the parser's message on failure.
JsonTree Parse(std::string_view text);
/// Empties the arrays and objects of a parsed document from its leaves up, which frees it far
/// faster than its destructor does (that one first moves every value onto a stack of its own, to
/// bound its depth, which parsing already did). A container is left empty, a plain value as it is.
void Dismantle(Json& json);

/// Told about each value that lenient reading skipped: the key path ("levels[2].money") and why.
using JsonIssueHandler = std::function<void(const std::string& keyPath, const std::string& problem)>;

/// Field list of a type; defaults to T::Fields, specialised below for the engine's value types.
template <class T> struct JsonFields {
    /// Visits every field of s with io(key, field).
    template <class Self, class Io> static auto Visit(Self& s, Io& io) -> decltype(T::Fields(s, io)) {
        return T::Fields(s, io);
    }
};

template <> struct JsonFields<Color> {
    template <class Self, class Io> static void Visit(Self& c, Io& io) {
        io("r", c.r);
        io("g", c.g);
        io("b", c.b);
        io("a", c.a);
    }
};

template <> struct JsonFields<Vector2> {
    template <class Self, class Io> static void Visit(Self& v, Io& io) {
        io("x", v.x);
        io("y", v.y);
    }
};

template <> struct JsonFields<Vector3> {
    template <class Self, class Io> static void Visit(Self& v, Io& io) {
        io("x", v.x);
        io("y", v.y);
        io("z", v.z);
    }
};

namespace detail {

struct FieldProbe {
    template <class V> void operator()(const char*, V&) {}
};

template <class T>
concept JsonRecord = requires(T& t, FieldProbe& probe) { JsonFields<T>::Visit(t, probe); };

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

/// A float as the double with the same shortest decimal form, so 0.1f is written as 0.1.
double FloatForJson(float value);
/// Reads a whole number in [min, max] (given as the target's limits); false when it is not one.
template <class J> bool ReadSigned(const J& json, int64_t min, int64_t max, int64_t& out);
/// Reads a whole number in [0, max]; false when it is not one.
template <class J> bool ReadUnsigned(const J& json, uint64_t max, uint64_t& out);
/// Reads a finite number that fits a float (or any number for double); false otherwise.
template <class J> bool ReadFloating(const J& json, bool isFloat, double& out);
/// "a JSON string", "a JSON array" ... for messages.
template <class J> std::string TypeName(const J& json);

template <class T> Json Write(const T& value);

struct FieldWriter {
    Json* object;
    template <class V> void operator()(const char* key, const V& value) { (*object)[key] = Write(value); }
};

template <class T> Json Write(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(FloatForJson(value));
    } else if constexpr (std::is_same_v<T, double>) {
        return Json(value);
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& item : value) array.push_back(Write(item));
        return array;
    } else if constexpr (IsOptional<T>::value) {
        return value ? Write(*value) : Json(nullptr);
    } else {
        static_assert(JsonRecord<T>, "type has no JSON form: give it a static Fields(self, io)");
        Json object = Json::object();
        FieldWriter writer{&object};
        JsonFields<T>::Visit(value, writer);
        return object;
    }
}

class Reader {
public:
    /// Strict when onIssue is null (throws), lenient otherwise.
    explicit Reader(const JsonIssueHandler* onIssue) : onIssue_(onIssue) {}

    template <class J, class T> void Read(const J& json, T& out) {
        if constexpr (std::is_same_v<T, bool>) {
            if (json.is_boolean()) out = json.template get<bool>();
            else Fail("expected a boolean", json);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (json.is_string()) out = json.template get<std::string>();
            else if (json.is_null()) out.clear();
            else Fail("expected a string", json);
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (ReadInteger(json, raw)) out = static_cast<T>(raw);
        } else if constexpr (std::is_integral_v<T>) {
            T value{};
            if (ReadInteger(json, value)) out = value;
        } else if constexpr (std::is_floating_point_v<T>) {
            double value = 0;
            if (ReadFloating(json, std::is_same_v<T, float>, value)) out = static_cast<T>(value);
            else Fail(json.is_number() ? "expected a number in float range" : "expected a number", json);
        } else if constexpr (IsVector<T>::value) {
            ReadArray(json, out);
        } else if constexpr (IsOptional<T>::value) {
            if (json.is_null()) {
                out.reset();
            } else {
                typename T::value_type value = out.value_or(typename T::value_type{});
                Read(json, value);
                out = std::move(value);
            }
        } else {
            static_assert(JsonRecord<T>, "type has no JSON form: give it a static Fields(self, io)");
            if (!json.is_object()) {
                Fail("expected an object", json);
                return;
            }
            FieldReader<J> fields{this, &json};
            JsonFields<T>::Visit(out, fields);
        }
    }

private:
    template <class J> struct FieldReader {
        Reader* reader;
        const J* object;
        template <class V> void operator()(const char* key, V& value) {
            auto found = object->find(key);
            if (found == object->end()) return;
            size_t mark = reader->path_.size();
            if (!reader->path_.empty()) reader->path_ += '.';
            reader->path_ += key;
            reader->Read(*found, value);
            reader->path_.resize(mark);
        }
    };

    template <class J, class T> bool ReadInteger(const J& json, T& out) {
        bool ok;
        if constexpr (std::is_signed_v<T>) {
            int64_t value = 0;
            ok = ReadSigned(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value);
            out = static_cast<T>(value);
        } else {
            uint64_t value = 0;
            ok = ReadUnsigned(json, std::numeric_limits<T>::max(), value);
            out = static_cast<T>(value);
        }
        if (!ok) Fail(json.is_number() ? "expected a whole number in range" : "expected a whole number", json);
        return ok;
    }

    template <class J, class V> void ReadArray(const J& json, std::vector<V>& out) {
        if (!json.is_array()) {
            Fail("expected an array", json);
            return;
        }
        // Items start from their defaults; one bad item does not shift the others.
        std::vector<V> items(json.size());
        size_t mark = path_.size();
        for (size_t i = 0; i < items.size(); ++i) {
            path_ += '[' + std::to_string(i) + ']';
            Read(json[i], items[i]);
            path_.resize(mark);
        }
        out = std::move(items);
    }

    template <class J> void Fail(const std::string& problem, const J& found) { Fail(problem + ", found " + TypeName(found)); }
    void Fail(const std::string& message);

    const JsonIssueHandler* onIssue_;
    std::string path_;
};

}  // namespace detail

/// The JSON form of a value: records as objects in field order, enums as integers, lists as arrays.
template <class T> Json ToJson(const T& value) { return detail::Write(value); }

/// Reads json into value (strict): throws JsonError naming the key path of a wrongly typed value.
template <class J, class T> void FromJson(const J& json, T& value) {
    detail::Reader reader(nullptr);
    reader.Read(json, value);
}

/// Reads json into value (lenient): a wrongly typed value keeps its current value and is reported.
template <class J, class T> void FromJsonLenient(const J& json, T& value, const JsonIssueHandler& onIssue) {
    detail::Reader reader(&onIssue);
    reader.Read(json, value);
}

}  // namespace engine
