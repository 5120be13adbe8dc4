#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace quorvel {

// The whole of a file of the source tree, by its path from the top; empty when it cannot be read.
inline std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(QUORVEL_SOURCE_DIR) + "/" + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace quorvel
