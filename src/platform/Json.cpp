#include "platform/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

std::string Dump(const Json& json) { return json.dump(4, ' ', false, Json::error_handler_t::replace); }
std::string Dump(const JsonTree& json) { return json.dump(4, ' ', false, JsonTree::error_handler_t::replace); }

namespace {
// Checks the syntax and stops at the first array or object that opens below MAX_JSON_DEPTH: on its
// own a pass over the text that builds nothing, and the depth count of the tree builder below.
// (The parser's own callback cannot do this cheaply: it scans the enclosing object at the end of
// every member object, which is quadratic.)
struct DepthCheck {
    int depth = 0;
    std::string error;
    bool numberOverflow = false;  // the first failure was a number beyond the double range

    bool Open() {
        if (++depth <= MAX_JSON_DEPTH) return true;
        error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return false;
    }
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(JsonTree::number_integer_t) { return true; }
    bool number_unsigned(JsonTree::number_unsigned_t) { return true; }
    bool number_float(JsonTree::number_float_t, const JsonTree::string_t&) { return true; }
    bool string(JsonTree::string_t&) { return true; }
    bool binary(JsonTree::binary_t&) { return true; }
    bool start_object(std::size_t) { return Open(); }
    bool key(JsonTree::string_t&) { return true; }
    bool end_object() { return --depth, true; }
    bool start_array(std::size_t) { return Open(); }
    bool end_array() { return --depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        numberOverflow = e.id == 406;
        return false;
    }
};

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

// The library's own tree builder with the depth check of DepthCheck on top: one pass over the
// text builds the tree, and stops at the first syntax error or the first array or object that
// opens below MAX_JSON_DEPTH (the part built so far is at most that deep, and is dropped).
template <class J>
struct BoundedTreeBuilder : nlohmann::detail::json_sax_dom_parser<J> {
    using Builder = nlohmann::detail::json_sax_dom_parser<J>;
    DepthCheck check;

    explicit BoundedTreeBuilder(J& root) : Builder(root, false) {}
    bool start_object(std::size_t size) { return check.start_object(size) && Builder::start_object(size); }
    bool end_object() { return check.end_object() && Builder::end_object(); }
    bool start_array(std::size_t size) { return check.start_array(size) && Builder::start_array(size); }
    bool end_array() { return check.end_array() && Builder::end_array(); }
    bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) {
        return check.parse_error(at, token, e);
    }
};

template <class J> std::optional<J> ParseBounded(std::string_view text, std::string* error) {
    J result;
    BoundedTreeBuilder<J> builder(result);
    try {
        if (J::sax_parse(text.begin(), text.end(), &builder)) return result;
        if (error) *error = builder.check.error;
    } catch (const typename J::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}
}  // namespace

std::optional<JsonTree> TryParse(std::string_view text, std::string* error) {
    return ParseBounded<JsonTree>(text, error);
}

std::optional<JsonTree> TryParseKeepingHugeNumbers(std::string_view text, std::string* error) {
    DepthCheck check;
    if (JsonTree::sax_parse(text.begin(), text.end(), &check)) return ParseBounded<JsonTree>(text, error);
    if (!check.numberOverflow) {
        if (error) *error = check.error;
        return std::nullopt;
    }
    const std::string marked = MarkHugeNumbers(text);
    DepthCheck again;
    if (!JsonTree::sax_parse(marked.begin(), marked.end(), &again)) {
        if (error) *error = again.error;
        return std::nullopt;
    }
    const std::string mark = JsonTree::parse(HUGE_NUMBER_MARK).get<std::string>();
    try {
        return JsonTree::parse(marked.begin(), marked.end(), [&](int, JsonTree::parse_event_t event, JsonTree& value) {
            if (event == JsonTree::parse_event_t::value && value.is_string() && value.get_ref<const std::string&>() == mark)
                value = JsonTree::binary({});
            return true;
        });
    } catch (const JsonTree::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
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
