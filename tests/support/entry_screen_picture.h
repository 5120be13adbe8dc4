#pragma once

#include <string_view>

namespace quorvel {

// The entry screen as the program first shows it: empty entries, field 1 waiting for a key.
inline constexpr std::string_view kEntryScreen = R"(
           ════════════════════ Quorvel (v1.8) ════════════════════             |
                                                                                |
                                                                                |
                ♦♦♦♦♦ Enter Coordinates of three points: ♦♦♦♦♦                  |
                                                                                |
              N1: _■■■■■■■■■■■■■■■■■♦       E1:                                 |
                                                                                |
              N2:                           E2:                                 |
                                                                                |
              N3:                           E3:                                 |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
   [F2] Clear  [F5] Clear all  [F6] N,E or X,Y  [F10] Calculate  [ESC] Quit     |
)";

}  // namespace quorvel
