/*
 * Arithmetic on heights, cut fractions, times and levels that works from its arguments alone and
 * keeps no state. PerfectPoint yields the band centre that ScoreCut takes as perfectPoint, and the
 * guards against zero lengths and times stand before the divisions they protect.
 */
#include "gameplay/BlendMath.h"

#include <algorithm>
#include <cmath>

#include "platform/Math.h"

using engine::Mathf::InverseLerp;
using engine::Mathf::Lerp;

CutScore BlendMath::ScoreCut(float bottom, float top, float perfectPoint, float perfectAreaHeight, float cutAmount,
                             float unclampedCutAmount, float blendGood) {
    CutScore score;
    const float y = Lerp(bottom, top, unclampedCutAmount);
    const float lo = perfectPoint - perfectAreaHeight / 2.0f;
    const float hi = perfectPoint + perfectAreaHeight / 2.0f;
    if (y < lo) {
        // The score grows towards 1 as the cut approaches the band. When the band starts at
        // the very bottom (a blendable of zero height) there is no way left to go: full score.
        const float bandStart = InverseLerp(bottom, top, lo);
        score.perfectCutAmount = bandStart > 0.0f ? cutAmount / bandStart : 1.0f;
        return score;
    }
    score.reachedPerfect = true;
    // Above the band the score falls from 1 at hi towards 0 at a distance equal to that from
    // bottom to lo, with blendGood as the floor. With bottom 0, lo 0.5, hi 0.7 and y 0.8 it is
    // (0.8 - 1.2) / (0.7 - 1.2) = 0.8.
    if (y > hi)
        score.perfectCutAmount = std::max(InverseLerp(std::fabs(bottom - lo) + hi, hi, y), blendGood);
    else
        score.perfectCutAmount = 1.0f;
    return score;
}

float BlendMath::AdvanceCurveTime(float t, float deltaTime, float blendTime) {
    // The negated test also catches NaN. An infinite time would add 0 each frame and the stroke
    // would never end, so it finishes too; max keeps a t already past 1.
    if (!(blendTime > 0.0f) || !std::isfinite(blendTime)) return std::max(t, 1.0f);
    return t + deltaTime / blendTime;
}

float BlendMath::UnclampedCutPastBlendable(float bladePoint, float bottom, float top) {
    const float length = top - bottom;
    if (length == 0.0f) return 1.0f;
    return (bladePoint - bottom) / length;
}

float BlendMath::HandPoint(float blenderTop, float blenderLowest, float blendableCutAmount, float blendableHeight,
                           float handBlendableOffset) {
    const float hanging = (1.0f - blendableCutAmount) * blendableHeight + handBlendableOffset;
    return blenderLowest + hanging > blenderTop ? blenderLowest + hanging : blenderTop;
}

float BlendMath::PerfectPoint(bool usePerfectLine, float bottom, float top, float topLocal, float perfectPointLocal,
                              float perfectAreaHeight, float blendPerfect) {
    if (!usePerfectLine) return bottom + std::fabs(top - bottom) * blendPerfect;
    const float half = perfectAreaHeight / 2.0f;
    float p = top - (topLocal - perfectPointLocal);
    // The top is tested first, so a band taller than the blendable is aligned to the top. With top
    // 1, band height 0.2 and p 0.95, the edge at 1.05 moves p to 0.9.
    if (p + half > top)
        p = top - half;
    else if (p - half < bottom)
        p = bottom + half;
    return p;
}

OffsetRange BlendMath::HangingOffsetRange(bool useRemotes, float remoteMin, float remoteMax, float rangeMin,
                                          float rangeMax, int savedPercentage) {
    if (useRemotes) return {remoteMin, remoteMax};
    const float low = rangeMax - std::fabs(rangeMax - rangeMin) * static_cast<float>(savedPercentage) / 100.0f;
    return {std::max(low, rangeMin), rangeMax};
}

bool BlendMath::IsRandomOfferDue(bool hasOfferSkin, int level, int previousOfferLevel, const std::vector<int>& rhythm,
                                 int randomOfferSequence) {
    if (!hasOfferSkin) return false;
    if (level == previousOfferLevel) return false;
    // Past the list, spacing counts from the last offer: previous 12 and sequence 5 make level 17
    // due. back() stands for the highest listed level, so the list must ascend. The 64-bit sum
    // cannot overflow.
    if (!rhythm.empty() && level > rhythm.back() && static_cast<long long>(level) >= static_cast<long long>(previousOfferLevel) + randomOfferSequence) return true;
    return std::find(rhythm.begin(), rhythm.end(), level) != rhythm.end();
}
