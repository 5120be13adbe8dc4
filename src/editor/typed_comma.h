#pragma once

namespace quorvel {

// What a comma typed into a field does. Where the user's locale writes decimals with a comma,
// the keyboard's decimal key (the keypad's among them) types one, and it is the decimal point;
// anywhere else a comma, typed out of habit to group digits, does nothing.
enum class TypedComma {
  kIgnored,
  kDecimalPoint,
};

}  // namespace quorvel
