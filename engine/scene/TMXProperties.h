#pragma once

#include <map>
#include <string>

namespace engine {

// Custom properties as Tiled writes them: name -> value text. Types are not interpreted; the
// tools that read them know what they expect.
using TMXProperties = std::map<std::string, std::string>;

} // namespace engine
