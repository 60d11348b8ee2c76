#include "platform/Json.h"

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
    return ParseBounded<Json>(text, error);
}

JsonTree Parse(std::string_view text) {
    std::string error;
    auto json = TryParse(text, &error);
    if (!json) throw JsonError(error);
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
    double limit = std::ldexp(1.0, digits);
    return std::isfinite(d) && d == std::floor(d) && d < limit && d >= (isSigned ? -limit : 0.0);
}
}  // namespace

template <class J> bool ReadSigned(const J& json, int64_t min, int64_t max, int64_t& out) {
    int64_t value;
    if (json.is_number_unsigned()) {
        uint64_t u = json.template get<uint64_t>();
        if (u > static_cast<uint64_t>(max)) return false;
        value = static_cast<int64_t>(u);
    } else if (json.is_number_integer()) {
        value = json.template get<int64_t>();
    } else if (json.is_number_float()) {
        double d = json.template get<double>();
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

void Reader::Fail(const std::string& message) {
    std::string where = path_.empty() ? "(top level)" : path_;
    if (!onIssue_) throw JsonError(where + ": " + message);
    (*onIssue_)(where, message);
}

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
