#include "content/ContentJson.h"

#include <cmath>
#include <limits>

#include "platform/Files.h"

namespace content {

namespace {
// Every number of the content ends up in a float, so one beyond the float range is refused here
// rather than turned into an infinity (or worse) on the way in.
bool IsFiniteNumber(const engine::Json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) &&
           std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}
}  // namespace

Field Field::operator[](const std::string& key) const {
    std::string path = path_.empty() ? key : path_ + "." + key;
    if (!present()) return Field(file_, std::move(path), nullptr);
    if (!value_->is_object()) Fail("expected an object");
    auto found = value_->find(key);
    return Field(file_, std::move(path), found == value_->end() ? nullptr : &*found);
}

void Field::Fail(const std::string& problem) const {
    throw ContentError(*file_ + ": " + (path_.empty() ? std::string("(root)") : path_) + ": " + problem);
}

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

int Field::Int(int fallback) const {
    if (!present()) return fallback;
    if (!Value().is_number_integer()) Fail("expected a whole number");
    int64_t v = 0;
    if (!engine::detail::ReadSigned(Value(), INT32_MIN, INT32_MAX, v)) Fail("number out of range");
    return static_cast<int>(v);
}

float Field::NonNegativeFloat(float fallback) const {
    const float v = Float(fallback);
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
        Fail(std::string("not a curve: ") + error.what());
    }
}

std::vector<Field> Field::Items() const {
    std::vector<Field> items;
    if (!present()) return items;
    if (!Value().is_array()) Fail("expected an array");
    for (std::size_t i = 0; i < Value().size(); ++i)
        items.emplace_back(file_, path_ + "[" + std::to_string(i) + "]", &Value()[i]);
    return items;
}

std::vector<std::string> Field::Strings() const {
    std::vector<std::string> texts;
    for (const Field& item : Items()) texts.push_back(item.String());
    return texts;
}

std::vector<std::pair<std::string, Field>> Field::Members() const {
    std::vector<std::pair<std::string, Field>> members;
    if (!present()) return members;
    if (!Value().is_object()) Fail("expected an object");
    for (auto it = Value().begin(); it != Value().end(); ++it)
        members.emplace_back(it.key(), Field(file_, path_.empty() ? it.key() : path_ + "." + it.key(), &it.value()));
    return members;
}

ContentFile ContentFile::Read(const std::string& folder, const std::string& name) {
    auto text = engine::File::ReadAllText(folder + "/" + name);
    if (!text) throw ContentError(name + ": (file): missing or unreadable in " + folder);
    return FromText(name, *text);
}

ContentFile ContentFile::FromText(const std::string& name, const std::string& text) {
    std::string problem;
    auto parsed = engine::TryParseOrdered(text, &problem);
    if (!parsed) throw ContentError(name + ": (file): not JSON: " + problem);
    if (!parsed->is_object()) throw ContentError(name + ": (root): expected an object");
    ContentFile file;
    file.name_ = std::make_shared<const std::string>(name);
    file.document_ = std::shared_ptr<const engine::Json>(new engine::Json(std::move(*parsed)), [](const engine::Json* document) {
        auto* owned = const_cast<engine::Json*>(document);
        engine::Dismantle(*owned);
        delete owned;
    });
    return file;
}

}  // namespace content
