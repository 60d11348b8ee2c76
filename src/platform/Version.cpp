// Version of the build, for the program and the version panel.
#include <string_view>
namespace engine { std::string_view BuildVersion() { return PELMORA_VERSION; } }
