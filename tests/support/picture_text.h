#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text helpers shared by the headless screen pictures and the pseudo-terminal harness, which
// compare screens against the same kind of picture. No test framework here: the benchmark uses
// them too.
namespace quorvel {

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t u);

// The rows of a picture, one per line, without the "|" that ends each. A leading newline (as
// after R"( ) is ignored, so is one trailing newline.
std::vector<std::string> PictureRows(std::string_view picture);

}  // namespace quorvel
