// The remote configuration file as the program takes it at start-up: the SDK reads the file, the
// tuning record is built from its "game_settings", and the initializer gathers every remote list.
// What the readers promise their users is checked afterwards.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

/// Writes the file, reads it as the SDK's init does and gathers the remote lists; then checks the
/// gathered lists and draws the lucky box from its tables.
void LoadRemoteConfigFile(std::string_view fileText);

/// A remote configuration file whose "game_settings" has the one key, with text as its value.
std::string RemoteConfigWith(const std::string& key, const std::string& text);

/// The remote configuration file of the defaults, with the authored unlock paths and levels in
/// their remote form (the texts the code carries).
std::string DefaultRemoteConfig();

/// The text the code carries for one remote list: the default of the tuning record, or for the
/// level set and unlock paths the authored content in its remote form.
std::string CarriedListText(const std::string& key);

}  // namespace fuzz
