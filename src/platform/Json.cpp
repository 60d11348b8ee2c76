#include "platform/Json.h"

#include <charconv>

namespace engine {

std::string Dump(const Json& json) { return json.dump(4, ' ', false, Json::error_handler_t::replace); }

std::optional<Json> TryParse(std::string_view text, std::string* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

Json Parse(std::string_view text) {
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

bool ReadSigned(const Json& json, int64_t min, int64_t max, int64_t& out) {
    int64_t value;
    if (json.is_number_unsigned()) {
        uint64_t u = json.get<uint64_t>();
        if (u > static_cast<uint64_t>(max)) return false;
        value = static_cast<int64_t>(u);
    } else if (json.is_number_integer()) {
        value = json.get<int64_t>();
    } else if (json.is_number_float()) {
        double d = json.get<double>();
        if (!WholeDoubleInRange(d, 63, true)) return false;
        value = static_cast<int64_t>(d);
    } else {
        return false;
    }
    if (value < min || value > max) return false;
    out = value;
    return true;
}

bool ReadUnsigned(const Json& json, uint64_t max, uint64_t& out) {
    uint64_t value;
    if (json.is_number_unsigned()) {
        value = json.get<uint64_t>();
    } else if (json.is_number_integer()) {
        int64_t i = json.get<int64_t>();
        if (i < 0) return false;
        value = static_cast<uint64_t>(i);
    } else if (json.is_number_float()) {
        double d = json.get<double>();
        if (!WholeDoubleInRange(d, 64, false)) return false;
        value = static_cast<uint64_t>(d);
    } else {
        return false;
    }
    if (value > max) return false;
    out = value;
    return true;
}

bool ReadFloating(const Json& json, bool isFloat, double& out) {
    if (!json.is_number()) return false;
    double value = json.get<double>();
    if (isFloat && std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return false;
    out = value;
    return true;
}

std::string TypeName(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float:
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "the number " + json.dump();
        default: return "an unreadable value";
    }
}

void Reader::Fail(const std::string& problem, const Json& found) {
    std::string where = path_.empty() ? "(top level)" : path_;
    std::string message = problem + ", found " + TypeName(found);
    if (!onIssue_) throw JsonError(where + ": " + message);
    (*onIssue_)(where, message);
}

}  // namespace detail
}  // namespace engine
