// The remote tuning record: every tunable with its default; the publisher's remote configuration
// overrides them without a new build.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Json.h"

/// The tuning record. Integer flags use 1 for on and 0 for off; durations are seconds. The list
/// fields are texts that hold JSON lists in the wrapper form {"Items": [...]}. Keys in the remote
/// record are the field names exactly as spelled here.
class PelmoraGameConfig {
public:
    /// A text that may be absent (null), as the remote record can send.
    using NullableString = std::optional<std::string>;

    int32_t barUpgradeForAdCooldown = 3600;
    int32_t barFirstEntranceCoins = 100;
    float blendPerfect = 0.95f;
    float blendGreat = 0.95f;
    float blendGood = 0.95f;
    float blendBad = 0.4f;
    float blendTime = 5.0f;
    int32_t bloodEnabled = 1;
    int32_t currencyGatherTime = 3600;
    NullableString curtainsEnd = "";
    NullableString curtainsLuckyWheel = "";
    NullableString curtainsMegaLuckyWheel = "";
    NullableString curtainsSpecialStage = "";
    NullableString curtainsStart = "";
    int32_t curveIndex = 0;
    NullableString dayCustomerRhythmList = "{\"Items\": [1,2,3,4,3,4]}";
    int32_t defaultStageReward = 50;
    int32_t enableDebugMenu = 0;
    int32_t forceDefaultCurve = 1;
    NullableString generatorCustomerRhytm = "{\"Items\": [0,0,0,1,0,0,0,0,1]}";
    float handBlendableOffset = 0.2f;
    float handBlendableOffsetMin = 0.0f;
    int32_t handBlendableOffsetModifier = 20;
    float handSpeedAfCut = 1.5f;
    float handSpeedBfCut = 6.0f;
    float handSpeedCutMin = 0.1f;
    float handSpeedCutMax = 10.0f;
    float handSpeedGore = 1.0f;
    float handSpeedUp = 5.0f;
    float handSpeedBlendableChange = 4.0f;
    float handSpeedNormal = 3.0f;
    NullableString jsonLevelList = std::nullopt;
    NullableString jsonLevelProgressionUnlockPath = "";
    NullableString jsonLevelSet = "";
    NullableString jsonLuckyWheelUnlockPath = "";
    NullableString jsonLuckyBoxChestPrizePicks = "";
    NullableString jsonLuckyBoxChestSmallPrizes = "";
    NullableString jsonLuckyBoxChestBigPrizes = "";
    NullableString jsonLuckyBoxChestPrizeOverrides = "";
    int32_t levelProgressionMoneyAmount = 1000;
    int32_t luckyBoxChestOpenAmount = 3;
    int32_t luckyBoxChestStarMinAmount = 0;
    float luckyBoxChestNoThanksDelay = 3.5f;
    int32_t levelRewardGainAmount = 20;
    NullableString luckyWheelRhytm = "{\"Items\": [3,9]}";
    int32_t megaLuckyWheelSpinCount = 1;
    int32_t minRottenLevel = 4;
    int32_t progressionRewardClaimForAd = 1;
    NullableString randomOfferRhytmList = "{\"Items\": [7,15,20,27,31]}";
    int32_t randomOfferSequence = 5;
    float randomOfferNoThanksDelay = 3.0f;
    float ratingMinColorPercent = 0.6f;
    float ratingMinDecorPercent = 0.9f;
    float ratingMinFillPercent = 0.9f;
    float ratingMissMatchPercent = 0.1f;
    float rewardMultiplierPerfect = 1.0f;
    float rewardMultiplierGreat = 0.8f;
    float rewardMultiplierGood = 0.4f;
    float rewardMultiplierBad = 0.5f;
    int32_t rate_us_after_level = 1;
    int32_t rate_us_stars = 0;
    float rottenVegieChance = 1.0f;
    int32_t tovPromoEnabled = 1;
    int32_t sendToBarAfterLevel = 4;
    int32_t showBarButtonAfterLevel = 4;
    int32_t useHandBlendableOffsetRemotes = 0;

    /// Builds the record from the remote `game_settings` object: absent keys keep their defaults,
    /// and a value of the wrong JSON type keeps its default with a warning naming the key.
    static PelmoraGameConfig FromGameSettings(const engine::JsonTree& gameSettings);

    /// The record for the SDK's current remote settings (all defaults until a remote record has
    /// arrived). Rebuilt whenever those settings change; read it field by field when needed.
    static const PelmoraGameConfig& Current();

    /// Binds the fields in declaration order, under their remote keys.
    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("barUpgradeForAdCooldown", s.barUpgradeForAdCooldown);
        io("barFirstEntranceCoins", s.barFirstEntranceCoins);
        io("blendPerfect", s.blendPerfect);
        io("blendGreat", s.blendGreat);
        io("blendGood", s.blendGood);
        io("blendBad", s.blendBad);
        io("blendTime", s.blendTime);
        io("bloodEnabled", s.bloodEnabled);
        io("currencyGatherTime", s.currencyGatherTime);
        io("curtainsEnd", s.curtainsEnd);
        io("curtainsLuckyWheel", s.curtainsLuckyWheel);
        io("curtainsMegaLuckyWheel", s.curtainsMegaLuckyWheel);
        io("curtainsSpecialStage", s.curtainsSpecialStage);
        io("curtainsStart", s.curtainsStart);
        io("curveIndex", s.curveIndex);
        io("dayCustomerRhythmList", s.dayCustomerRhythmList);
        io("defaultStageReward", s.defaultStageReward);
        io("enableDebugMenu", s.enableDebugMenu);
        io("forceDefaultCurve", s.forceDefaultCurve);
        io("generatorCustomerRhytm", s.generatorCustomerRhytm);
        io("handBlendableOffset", s.handBlendableOffset);
        io("handBlendableOffsetMin", s.handBlendableOffsetMin);
        io("handBlendableOffsetModifier", s.handBlendableOffsetModifier);
        io("handSpeedAfCut", s.handSpeedAfCut);
        io("handSpeedBfCut", s.handSpeedBfCut);
        io("handSpeedCutMin", s.handSpeedCutMin);
        io("handSpeedCutMax", s.handSpeedCutMax);
        io("handSpeedGore", s.handSpeedGore);
        io("handSpeedUp", s.handSpeedUp);
        io("handSpeedBlendableChange", s.handSpeedBlendableChange);
        io("handSpeedNormal", s.handSpeedNormal);
        io("jsonLevelList", s.jsonLevelList);
        io("jsonLevelProgressionUnlockPath", s.jsonLevelProgressionUnlockPath);
        io("jsonLevelSet", s.jsonLevelSet);
        io("jsonLuckyWheelUnlockPath", s.jsonLuckyWheelUnlockPath);
        io("jsonLuckyBoxChestPrizePicks", s.jsonLuckyBoxChestPrizePicks);
        io("jsonLuckyBoxChestSmallPrizes", s.jsonLuckyBoxChestSmallPrizes);
        io("jsonLuckyBoxChestBigPrizes", s.jsonLuckyBoxChestBigPrizes);
        io("jsonLuckyBoxChestPrizeOverrides", s.jsonLuckyBoxChestPrizeOverrides);
        io("levelProgressionMoneyAmount", s.levelProgressionMoneyAmount);
        io("luckyBoxChestOpenAmount", s.luckyBoxChestOpenAmount);
        io("luckyBoxChestStarMinAmount", s.luckyBoxChestStarMinAmount);
        io("luckyBoxChestNoThanksDelay", s.luckyBoxChestNoThanksDelay);
        io("levelRewardGainAmount", s.levelRewardGainAmount);
        io("luckyWheelRhytm", s.luckyWheelRhytm);
        io("megaLuckyWheelSpinCount", s.megaLuckyWheelSpinCount);
        io("minRottenLevel", s.minRottenLevel);
        io("progressionRewardClaimForAd", s.progressionRewardClaimForAd);
        io("randomOfferRhytmList", s.randomOfferRhytmList);
        io("randomOfferSequence", s.randomOfferSequence);
        io("randomOfferNoThanksDelay", s.randomOfferNoThanksDelay);
        io("ratingMinColorPercent", s.ratingMinColorPercent);
        io("ratingMinDecorPercent", s.ratingMinDecorPercent);
        io("ratingMinFillPercent", s.ratingMinFillPercent);
        io("ratingMissMatchPercent", s.ratingMissMatchPercent);
        io("rewardMultiplierPerfect", s.rewardMultiplierPerfect);
        io("rewardMultiplierGreat", s.rewardMultiplierGreat);
        io("rewardMultiplierGood", s.rewardMultiplierGood);
        io("rewardMultiplierBad", s.rewardMultiplierBad);
        io("rate_us_after_level", s.rate_us_after_level);
        io("rate_us_stars", s.rate_us_stars);
        io("rottenVegieChance", s.rottenVegieChance);
        io("tovPromoEnabled", s.tovPromoEnabled);
        io("sendToBarAfterLevel", s.sendToBarAfterLevel);
        io("showBarButtonAfterLevel", s.showBarButtonAfterLevel);
        io("useHandBlendableOffsetRemotes", s.useHandBlendableOffsetRemotes);
    }
};
