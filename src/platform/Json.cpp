#include "platform/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

std::string Dump(const Json& json) { return json.dump(4, ' ', false, Json::error_handler_t::replace); }
std::string Dump(const JsonTree& json) { return json.dump(4, ' ', false, JsonTree::error_handler_t::replace); }

namespace {
// Builds the document in the same pass that checks its syntax, refusing it at the first array or
// object that opens below MAX_JSON_DEPTH, so nothing deeper is ever built and every later recursive
// walk of the value stays shallow. (The parser's own callback cannot do this cheaply: it scans the
// enclosing object at the end of every member object, which is quadratic.)
template <class J> class BoundedBuilder {
public:
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    /// `hugeNumberMark`, when given, is a string value that stands for a number beyond the double
    /// range: it is built as an empty binary value, which no typed reader takes.
    BoundedBuilder(J& root, const string_t* hugeNumberMark = nullptr) : dom_(root, false), mark_(hugeNumberMark) {}

    std::string error;
    bool numberOverflow = false;  // the failure was a number beyond the double range

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(typename J::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(typename J::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(typename J::number_float_t v, const string_t& text) { return dom_.number_float(v, text); }
    bool string(string_t& v) {
        if (mark_ && v == *mark_) {
            binary_t none;
            return dom_.binary(none);
        }
        return dom_.string(v);
    }
    bool binary(binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t size) { return Open() && dom_.start_object(size); }
    bool key(string_t& k) { return dom_.key(k); }
    bool end_object() { return --depth_, dom_.end_object(); }
    bool start_array(std::size_t size) { return Open() && dom_.start_array(size); }
    bool end_array() { return --depth_, dom_.end_array(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        error = e.what();
        numberOverflow = e.id == 406;
        return dom_.parse_error(position, token, e);
    }

private:
    bool Open() {
        if (++depth_ <= MAX_JSON_DEPTH) return true;
        error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return false;
    }
    nlohmann::detail::json_sax_dom_parser<J> dom_;
    const string_t* mark_;
    int depth_ = 0;
};

// Parses text into a J of at most MAX_JSON_DEPTH levels; on failure fills `error` (and tells
// whether a number beyond the double range failed it) when given.
template <class J> std::optional<J> ParseBounded(std::string_view text, std::string* error, bool* numberOverflow = nullptr,
                                                 const typename J::string_t* hugeNumberMark = nullptr) {
    J root;
    BoundedBuilder<J> builder(root, hugeNumberMark);
    if (J::sax_parse(text.begin(), text.end(), &builder)) return root;
    if (error) *error = builder.error;
    if (numberOverflow) *numberOverflow = builder.numberOverflow;
    return std::nullopt;
}

// Stands in for a number beyond the double range until the parse turns it into a binary value,
// which JSON text cannot hold and no reader takes.
// (JSON text, a string that starts with a NUL character.)
constexpr std::string_view HUGE_NUMBER_MARK = "\"\\u0000pelmora:huge-number\"";

// The text with every number outside strings that overflows a double replaced by the mark; one
// pass, so a file of many such numbers costs no more than one.
std::string MarkHugeNumbers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) out += text[++i];
            else if (c == '"') inString = false;
            ++i;
            continue;
        }
        if (c == '"') inString = true;
        if (c != '-' && (c < '0' || c > '9')) {
            out += c;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos) ++end;
        const std::string token(text.substr(i, end - i));
        const double value = std::strtod(token.c_str(), nullptr);
        if (std::isfinite(value)) out += token;
        else out += HUGE_NUMBER_MARK;
        i = end;
    }
    return out;
}

// A reader of the common shape of authored content (ASCII or well-formed UTF-8 text, plain
// escapes, no repeated keys) that builds exactly the tree the library's parser builds, without its
// per-character lexer and with each object's members inserted once, in a block. It answers only
// when it is sure: for anything else (a syntax error, a \u escape, a repeated key, a byte-order
// mark, a number at the edge of the double range, nesting beyond the bound) it gives up and the
// library parses the text, so every refusal carries the library's own message.
class QuickReader {
public:
    explicit QuickReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    /// The document, or nullopt when the library must decide.
    std::optional<Json> Read() {
        Json root;
        SkipSpace();
        if (!Value(root)) return std::nullopt;
        SkipSpace();
        if (p_ != end_) return std::nullopt;
        return root;
    }

private:
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Value(Json& out) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return Object(out);
            case '[': return Array(out);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't': return Word("true", out, true);
            case 'f': return Word("false", out, false);
            case 'n': return Word("null", out, nullptr);
            default: return Number(out);
        }
    }

    template <class V> bool Word(std::string_view word, Json& out, V value) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        out = value;
        return true;
    }

    bool Open() { return ++depth_ <= MAX_JSON_DEPTH; }

    enum class Next { Fail, More, Closed };

    // After an item of an open container: a comma for another item or its closing bracket.
    Next AfterItem(char close) {
        SkipSpace();
        if (p_ == end_) return Next::Fail;
        if (*p_ == ',') {
            ++p_;
            return Next::More;
        }
        if (*p_ != close) return Next::Fail;
        ++p_;
        --depth_;
        return Next::Closed;
    }

    // Just after the opening bracket: true (and closed) when the container is empty.
    bool ClosesAtOnce(char close) {
        SkipSpace();
        if (p_ == end_ || *p_ != close) return false;
        ++p_;
        --depth_;
        return true;
    }

    bool Array(Json& out) {
        if (!Open()) return false;
        ++p_;
        out = Json::array();
        if (ClosesAtOnce(']')) return true;
        auto& items = out.get_ref<Json::array_t&>();
        Next next = Next::More;
        while (next == Next::More) {
            SkipSpace();
            items.emplace_back();
            if (!Value(items.back())) return false;
            next = AfterItem(']');
        }
        return next == Next::Closed;
    }

    bool Object(Json& out) {
        if (!Open()) return false;
        ++p_;
        // Members wait on a stack shared by every open object and move into the object when it
        // closes, so its storage is sized once (its keys are const, so growing it copies them).
        const std::size_t base = members_.size();
        if (ClosesAtOnce('}')) {
            out = Json::object();
            return true;
        }
        Next next = Next::More;
        while (next == Next::More) {
            SkipSpace();
            std::string key;
            if (p_ == end_ || *p_ != '"' || !String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            Json value;
            if (!Value(value)) return false;
            members_.emplace_back(std::move(key), std::move(value));
            next = AfterItem('}');
        }
        if (next == Next::Fail) return false;
        if (RepeatsAKey(base)) return false;
        out = Json::object();
        auto& object = out.get_ref<Json::object_t&>();
        object.reserve(members_.size() - base);
        for (std::size_t i = base; i < members_.size(); ++i)
            object.emplace_back(std::move(members_[i].first), std::move(members_[i].second));
        members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(base), members_.end());
        return true;
    }

    bool RepeatsAKey(std::size_t base) {
        const std::size_t count = members_.size() - base;
        if (count <= 8) {
            for (std::size_t i = base; i < members_.size(); ++i)
                for (std::size_t j = i + 1; j < members_.size(); ++j)
                    if (members_[i].first == members_[j].first) return true;
            return false;
        }
        keys_.clear();
        for (std::size_t i = base; i < members_.size(); ++i) keys_.push_back(members_[i].first);
        std::sort(keys_.begin(), keys_.end());
        return std::adjacent_find(keys_.begin(), keys_.end()) != keys_.end();
    }

    // A string of plain characters and the one-letter escapes; its opening quote is at p_.
    bool String(std::string& out) {
        ++p_;
        for (;;) {
            const char* run = p_;
            while (p_ != end_ && static_cast<unsigned char>(*p_) >= 0x20 && *p_ != '"' && *p_ != '\\' &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            out.append(run, p_);
            if (p_ == end_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c == '\\') {
                if (++p_ == end_) return false;
                switch (*p_) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    default: return false;  // \u and anything else: the library's business
                }
                ++p_;
                continue;
            }
            if (c < 0x20) return false;
            const std::size_t length = Utf8Length();
            if (length == 0) return false;
            out.append(p_, length);
            p_ += length;
        }
    }

    // The length of the well-formed UTF-8 sequence at p_ (a lead byte of 0x80 or more), else 0.
    std::size_t Utf8Length() const {
        const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(p_[i]); };
        const std::size_t left = static_cast<std::size_t>(end_ - p_);
        const unsigned char lead = byte(0);
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        else return 0;
        if (left < length || byte(1) < low || byte(1) > high) return 0;
        for (std::size_t i = 2; i < length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
        return length;
    }

    // A number typed as the library types it: a whole number without a sign that fits 64 bits is
    // unsigned, one with a sign that fits is signed, anything else a double.
    bool Number(Json& out) {
        const char* start = p_;
        const bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
        if (*p_ == '0') ++p_;
        else
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        bool whole = true;
        if (p_ != end_ && *p_ == '.') {
            whole = false;
            if (++p_ == end_ || *p_ < '0' || *p_ > '9') return false;
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            if (++p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        if (whole) {
            if (negative) {
                std::int64_t value = 0;
                if (std::from_chars(start, p_, value).ec == std::errc()) return out = value, true;
            } else {
                std::uint64_t value = 0;
                if (std::from_chars(start, p_, value).ec == std::errc()) return out = value, true;
            }
        }
        // Correctly rounded, as the library's strtod is; an overflow or underflow is left to it.
        double value = 0;
        const auto read = std::from_chars(start, p_, value);
        if (read.ec != std::errc() || read.ptr != p_) return false;
        out = value;
        return true;
    }

    const char* p_;
    const char* end_;
    int depth_ = 0;
    std::vector<std::pair<std::string, Json>> members_;
    std::vector<std::string_view> keys_;
};

}  // namespace

std::optional<JsonTree> TryParse(std::string_view text, std::string* error) {
    return ParseBounded<JsonTree>(text, error);
}

std::optional<JsonTree> TryParseKeepingHugeNumbers(std::string_view text, std::string* error) {
    bool numberOverflow = false;
    std::string firstError;
    if (auto json = ParseBounded<JsonTree>(text, &firstError, &numberOverflow)) return json;
    if (!numberOverflow) {
        if (error) *error = firstError;
        return std::nullopt;
    }
    const std::string marked = MarkHugeNumbers(text);
    const std::string mark = JsonTree::parse(HUGE_NUMBER_MARK).get<std::string>();
    return ParseBounded<JsonTree>(marked, error, nullptr, &mark);
}

std::optional<Json> TryParseOrdered(std::string_view text, std::string* error) {
    if (auto quick = QuickReader(text).Read()) return quick;
    return ParseBounded<Json>(text, error);
}

JsonTree Parse(std::string_view text) {
    std::string error;
    auto json = TryParse(text, &error);
    if (!json) throw JsonError(error);
    // *json is not itself a local variable, so without the move the whole tree would be copied.
    return std::move(*json);
}

void Dismantle(Json& json) {
    // Parsed documents are at most MAX_JSON_DEPTH deep, so the recursion is too. Once its
    // members are empty, clearing a container frees each of them without moving anything.
    if (json.is_array()) {
        for (Json& item : json) Dismantle(item);
        json.get_ref<Json::array_t&>().clear();
    } else if (json.is_object()) {
        for (auto& member : json.get_ref<Json::object_t&>()) Dismantle(member.second);
        json.get_ref<Json::object_t&>().clear();
    }
}

namespace detail {

// Prints the shortest text that identifies the float, then parses that text as a double. Widening
// 0.1f directly would give 0.10000000149...; going through "0.1" gives 0.1. Infinities and NaN
// skip the detour.
double FloatForJson(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

namespace {
// A JSON float holding a whole number within [-2^digits, 2^digits) converts without loss.
bool WholeDoubleInRange(double d, int digits, bool isSigned) {
    // A power of two is exact as a double, while the largest int64_t would round up to 2^63. Hence
    // the strict upper comparison: 2^63 itself is refused, -2^63 is accepted.
    double limit = std::ldexp(1.0, digits);
    return std::isfinite(d) && d == std::floor(d) && d < limit && d >= (isSigned ? -limit : 0.0);
}
}  // namespace

template <class J> bool ReadSigned(const J& json, int64_t min, int64_t max, int64_t& out) {
    int64_t value;
    // This test must come first, because is_number_integer is also true for unsigned values, and
    // one above the int64_t range would wrap when read as signed.
    if (json.is_number_unsigned()) {
        uint64_t u = json.template get<uint64_t>();
        if (u > static_cast<uint64_t>(max)) return false;
        value = static_cast<int64_t>(u);
    } else if (json.is_number_integer()) {
        value = json.template get<int64_t>();
    } else if (json.is_number_float()) {
        double d = json.template get<double>();
        // Accepts 3.0 as 3 and refuses 3.5. It has to precede the cast, which is undefined for
        // values outside the integer's range.
        if (!WholeDoubleInRange(d, 63, true)) return false;
        value = static_cast<int64_t>(d);
    } else {
        return false;
    }
    if (value < min || value > max) return false;
    out = value;
    return true;
}

template <class J> bool ReadUnsigned(const J& json, uint64_t max, uint64_t& out) {
    uint64_t value;
    if (json.is_number_unsigned()) {
        value = json.template get<uint64_t>();
    } else if (json.is_number_integer()) {
        int64_t i = json.template get<int64_t>();
        // Without this check -1 would turn into the largest uint64_t in the cast below.
        if (i < 0) return false;
        value = static_cast<uint64_t>(i);
    } else if (json.is_number_float()) {
        double d = json.template get<double>();
        if (!WholeDoubleInRange(d, 64, false)) return false;
        value = static_cast<uint64_t>(d);
    } else {
        return false;
    }
    if (value > max) return false;
    out = value;
    return true;
}

template <class J> bool ReadFloating(const J& json, bool isFloat, double& out) {
    if (!json.is_number()) return false;
    double value = json.template get<double>();
    // Only a float target has a range limit: 1e39 is refused for a float but accepted for a
    // double. Integers in the JSON are accepted too.
    if (isFloat && std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return false;
    out = value;
    return true;
}

template <class J> std::string TypeName(const J& json) {
    switch (json.type()) {
        case J::value_t::null: return "null";
        case J::value_t::boolean: return "a boolean";
        case J::value_t::string: return "a string";
        case J::value_t::array: return "an array";
        case J::value_t::object: return "an object";
        case J::value_t::number_float:
        case J::value_t::number_integer:
        case J::value_t::number_unsigned: return "the number " + json.dump();
        case J::value_t::binary: return "a number too large";
        default: return "an unreadable value";
    }
}

// In lenient mode this returns normally, so callers must leave their target unchanged and carry
// on. path_ is empty only while the top-level value is being read.
void Reader::Fail(const std::string& message) {
    std::string where = path_.empty() ? "(top level)" : path_;
    if (!onIssue_) throw JsonError(where + ": " + message);
    (*onIssue_)(where, message);
}

// The header only declares these templates, so using them with a JSON type not instantiated here
// would compile but fail to link.
#define PELMORA_JSON_READERS(J)                                                  \
    template bool ReadSigned<J>(const J&, int64_t, int64_t, int64_t&);          \
    template bool ReadUnsigned<J>(const J&, uint64_t, uint64_t&);               \
    template bool ReadFloating<J>(const J&, bool, double&);                     \
    template std::string TypeName<J>(const J&);
PELMORA_JSON_READERS(Json)
PELMORA_JSON_READERS(JsonTree)
#undef PELMORA_JSON_READERS

}  // namespace detail
}  // namespace engine
