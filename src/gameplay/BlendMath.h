// The arithmetic of blending, kept free of scene objects so every rule can be checked on its own:
// the score of a cut, the curve time of a stroke, the hand's rest point, the perfect band of a
// blendable, the hanging-offset range and the random-offer rule.
#pragma once

#include <vector>

/// Score of one cut frame.
struct CutScore {
    float perfectCutAmount = 0;  ///< 1 in the perfect band, less below it, at least blendGood above it
    bool reachedPerfect = false;  ///< the cut line is inside or above the band
};

/// Inclusive float range [min, max].
struct OffsetRange {
    float min = 0;
    float max = 0;
};

class BlendMath {
public:
    /// Scores a cut. bottom/top: blendable heights; perfectPoint: band centre height;
    /// perfectAreaHeight: band height (0 without a band); cutAmount: the clamped cut;
    /// unclampedCutAmount: the cut before the upper clamp. Always finite, even for a blendable
    /// of zero height.
    static CutScore ScoreCut(float bottom, float top, float perfectPoint, float perfectAreaHeight, float cutAmount,
                             float unclampedCutAmount, float blendGood);

    /// Curve time after one frame of a stroke: t + deltaTime / blendTime. A blend time of zero
    /// or below (a zero multiplier) finishes the curve at once instead of dividing by zero.
    static float AdvanceCurveTime(float t, float deltaTime, float blendTime);

    /// Cut of the blendable while the blade is past it: (blade - bottom) / (top - bottom),
    /// unclamped; a blendable of zero height counts as cut through (1).
    static float UnclampedCutPastBlendable(float bladePoint, float bottom, float top);

    /// The hand's rest height: the blender top, unless what is left of the blendable hanging
    /// below the hand would not clear the blender's lowest point.
    static float HandPoint(float blenderTop, float blenderLowest, float blendableCutAmount, float blendableHeight,
                           float handBlendableOffset);

    /// World height of the perfect band's centre. Without a band: bottom + |top - bottom| *
    /// blendPerfect. With a band: measured down from the top (topLocal - perfectPointLocal),
    /// then moved inside the blendable when it sticks out at the top or the bottom.
    static float PerfectPoint(bool usePerfectLine, float bottom, float top, float topLocal, float perfectPointLocal,
                              float perfectAreaHeight, float blendPerfect);

    /// Range the hanging offset is drawn from: the remote range when useRemotes, else the
    /// blendable's range narrowed towards its max by the saved percentage (0 = only max).
    static OffsetRange HangingOffsetRange(bool useRemotes, float remoteMin, float remoteMax, float rangeMin,
                                          float rangeMax, int savedPercentage);

    /// Whether a random offer is due at level L, with the level of the last offer P, the rhythm
    /// list and the spacing after the list. An empty rhythm gives no offers.
    static bool IsRandomOfferDue(bool hasOfferSkin, int level, int previousOfferLevel, const std::vector<int>& rhythm,
                                 int randomOfferSequence);
};
