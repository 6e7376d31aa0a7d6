// Case mapping of the Windows-1252 code page, one character to exactly one character, so that a
// position in a mapped text names the same character in the original.
#pragma once

#include <string>
#include <string_view>

namespace core {

// a-z, à-þ (not ÷), š, œ, ž and ÿ pair with A-Z, À-Þ (not ×), Š, Œ, Ž and Ÿ; every other
// character (ß, µ, ƒ, digits, punctuation) maps to itself.
char UpperCaseChar(char c);
char LowerCaseChar(char c);

std::string ToUpperCase(std::string_view text);
std::string ToLowerCase(std::string_view text);

} // namespace core
