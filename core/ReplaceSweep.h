// Replace All as one left-to-right sweep over the text, with the same outcome as replacing one
// occurrence per search pass, each pass resuming one character after the last replacement began.
#pragma once

#include "core/TextMatcher.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Replacing text[first, end) by span gives the text after every pass.
struct SweepResult
{
    std::size_t first = 0;
    std::size_t end = 0;
    std::string span;
    std::size_t replacements = 0;
};

// from is the 0-based index of the first search. nullopt when nothing is replaced.
std::optional<SweepResult> SweepReplace(std::string_view text,
                                        const TextMatcher &matcher,
                                        std::string_view replacement,
                                        std::size_t from);

} // namespace core
