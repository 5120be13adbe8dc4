#pragma once

#include <string>
#include <vector>

namespace quorvel {

// The notice shown instead of the program while the terminal is smaller than the screen it
// needs: what it needs and what it has, broken into lines of at most `cols` characters and cut to
// at most `rows` lines, so it fits however small the terminal is.
std::vector<std::string> SizeNotice(int rows, int cols);

}  // namespace quorvel
