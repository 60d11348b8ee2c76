// SDK start-up and the names of the advert places.
#pragma once

#include <string>

class PelmoraApp {
public:
    static constexpr const char* AD_INTERSTITIAL_CURTAINS_TRANSITION = "ad_interstitial_curtains_transition";
    static constexpr const char* AD_INTERSTITIAL_DELETE_COCKTAIL = "ad_interstitial_delete_cocktail";
    static constexpr const char* AD_INTERSTITIAL_LEVEL_COMPLETED = "ad_interstitial_level_completed";
    static constexpr const char* AD_INTERSTITIAL_LEVEL_COMPLETE_CONTINUE = "ad_interstitial_level_complete_continue";
    static constexpr const char* AD_INTERSTITIAL_GAMEOVER_RESTART = "ad_interstitial_gameover_restart";
    static constexpr const char* AD_INTERSTITIAL_REWARD_CONTINUE = "ad_interstitial_reward_continue";
    static constexpr const char* AD_INTERSTITIAL_REWARD_NOTHANKS = "ad_interstitial_reward_nothanks";
    static constexpr const char* AD_INTERSTITIAL_LUCKY_BOX_CONTINUE = "ad_interstitial_lucky_box_continue";
    static constexpr const char* AD_INTERSTITIAL_LUCKY_BOX_NOTHANKS = "ad_interstitial_lucky_box_nothanks";
    static constexpr const char* AD_INTERSTITIAL_SETTINGS_CLOSED = "ad_interstitial_settings_closed";
    static constexpr const char* AD_REWARDED_BAR_UPGRADE = "ad_rewarded_bar_upgrade";
    static constexpr const char* AD_REWARDED_BAR_CLAIM_X5 = "ad_rewarded_bar_claim_x5";
    static constexpr const char* AD_REWARDED_CLAIM_LEVEL_REWARD = "ad_rewarded_claim_level_reward";
    static constexpr const char* AD_REWARDED_CLAIM_PROGRESSION_REWARD = "ad_rewarded_claim_progression_reward";
    static constexpr const char* AD_REWARDED_CLAIM_RANDOM_OFFER_REWARD = "ad_rewarded_claim_random_offer_reward";
    static constexpr const char* AD_REWARDED_OPEN_CUSTOMER_LUCKY_BOX = "ad_rewarded_open_customer_lucky_box";
    static constexpr const char* AD_REWARDED_SPIN_REWARD_LUCKY_WHEEL = "ad_rewarded_spin_reward_lucky_wheel";

    /// Starts the publisher SDK with the build's application key and shows the banner. Runs once
    /// per process, before the first scene is loaded.
    static void init();

    /// The application key handed to the SDK: the build's PELMORA_APP_KEY setting unless changed.
    static const std::string& appKey();
    /// Replaces the application key (a build or tool setting).
    static void SetAppKey(std::string key);

    /// The app store's address (scheme and host) that the rate link points at; a setting.
    static const std::string& storeHost();
    /// Replaces the store address (a build or tool setting).
    static void SetStoreHost(std::string host);
    /// The store page of this application: the store's details path with the application
    /// identifier.
    static std::string StorePageUrl();
};
