/*
 * Builds float curves, evaluates them, and converts them to and from JSON. The factories and the
 * JSON reader all end in the vector constructor, which sorts the keys; AddKey and Evaluate
 * binary-search the keys and so depend on that order. Linear and ease curves are ordinary two-key
 * curves that differ only in their tangents, so writing one gives the plain key list.
 */
#include "platform/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Reads an array of exactly `count` finite numbers.
std::vector<float> ReadNumbers(const Json& json, size_t count, const std::string& what) {
    if (!json.is_array() || json.size() != count)
        throw JsonError("curve: " + what + " must be an array of " + std::to_string(count) + " numbers");
    std::vector<float> numbers;
    for (const Json& item : json) {
        // A non-number becomes NAN so that the check below rejects it too. The range is tested as
        // a double, before narrowing: 1e39 is finite here but would not fit a float.
        double value = item.is_number() ? item.get<double>() : NAN;
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
            throw JsonError("curve: " + what + " holds " + item.dump() + ", expected a finite number");
        numbers.push_back(static_cast<float>(value));
    }
    return numbers;
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    std::stable_sort(keys.begin(), keys.end(), ByTime);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one, which is both where an equal time would
    // sit and where to insert. With keys at 0, 1 and 2, a key at 1.5 goes in at index 2.
    auto at = std::lower_bound(keys.begin(), keys.end(), key, ByTime);
    if (at != keys.end() && at->time == key.time) return -1;
    auto inserted = keys.insert(at, key);
    return static_cast<int>(inserted - keys.begin());
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // With t strictly between the first and last times, this is neither begin nor end, so right -
    // 1 exists.
    auto right = std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // An infinite tangent makes a step: hold the left value until the next key.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    // Tangents are slopes per unit of time, hence the factor dt below. Flat keys (0, 0) and (2,
    // 10) at t = 0.5 give s = 0.25, h01 = 0.15625 and the value 1.5625.
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below; the single key holds v0 and v1 is dropped.
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

AnimationCurve AnimationCurveFromJson(const Json& json) {
    if (!json.is_object()) throw JsonError("curve: expected an object, found " + json.dump());
    // The first form found wins, in the order linear, easeInOut, keys.
    if (auto linear = json.find("linear"); linear != json.end()) {
        auto n = ReadNumbers(*linear, 4, "\"linear\"");
        return AnimationCurve::Linear(n[0], n[1], n[2], n[3]);
    }
    if (auto ease = json.find("easeInOut"); ease != json.end()) {
        auto n = ReadNumbers(*ease, 4, "\"easeInOut\"");
        return AnimationCurve::EaseInOut(n[0], n[1], n[2], n[3]);
    }
    auto keys = json.find("keys");
    if (keys == json.end()) throw JsonError("curve: expected \"keys\", \"linear\" or \"easeInOut\"");
    if (!keys->is_array()) throw JsonError("curve: \"keys\" must be an array");
    std::vector<Keyframe> frames;
    for (size_t i = 0; i < keys->size(); ++i) {
        auto n = ReadNumbers((*keys)[i], 4, "key " + std::to_string(i));
        frames.emplace_back(n[0], n[1], n[2], n[3]);
    }
    return AnimationCurve(std::move(frames));
}

Json AnimationCurveToJson(const AnimationCurve& curve) {
    Json keys = Json::array();
    // The number order must match what AnimationCurveFromJson reads.
    for (const Keyframe& k : curve.keys)
        keys.push_back(Json::array({ToJson(k.time), ToJson(k.value), ToJson(k.inTangent), ToJson(k.outTangent)}));
    return Json{{"keys", std::move(keys)}};
}

}  // namespace engine
