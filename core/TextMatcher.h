// Substring search, exact or not case-sensitive, without mapping a copy of the text first. In
// Windows-1252 text characters are bytes and case goes through the code page's tables; in UTF-8
// text characters are code points, and case goes by Unicode simple case folding, so that a match
// may take other bytes than the pattern ("k" matches the Kelvin sign) but always as many
// characters.
#pragma once

#include "core/TextFormat.h"
#include "core/UnicodeCase.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace core {

class TextMatcher
{
public:
    // Not case-sensitive: characters match when their foldings (Windows-1252: their lower-case
    // forms) match. A UTF-8 pattern that is not well formed is taken with U+FFFD for what is
    // not.
    TextMatcher(std::string_view pattern,
                bool caseSensitive,
                TextEncoding encoding = TextEncoding::Windows1252);

    // Index of the first occurrence that begins at or after from; npos when there is none or
    // the pattern is empty (an empty pattern finds nothing). from must begin a character.
    std::size_t Find(std::string_view text, std::size_t from) const
    {
        std::size_t length = 0;
        return Find(text, from, length);
    }
    // The same, with the number of bytes the occurrence takes in text.
    std::size_t Find(std::string_view text, std::size_t from, std::size_t &length) const;
    // The pattern's bytes, and its characters (which every occurrence has too).
    std::size_t Length() const { return m_pattern.size(); }
    std::size_t Characters() const { return m_characters; }
    TextEncoding Encoding() const { return m_encoding; }
    // The bytes of the character that begins at text[at] (at < text.size()).
    std::size_t CharacterBytes(std::string_view text, std::size_t at) const;

private:
    std::size_t FindFolded(std::string_view text, std::size_t from) const;
    bool RestMatchesFolded(const char *candidate) const;
    std::size_t FindUnicode(std::string_view text, std::size_t from, std::size_t &length) const;
    std::size_t
    FindUnicodeByLeads(std::string_view text, std::size_t from, std::size_t &length) const;
    bool MatchesUnicodeAt(std::string_view text, std::size_t at, std::size_t &length) const;
    bool RestMatchesUnicode(std::string_view text, std::size_t at, std::size_t &end) const;
    void FindFirstLeads() const;

    std::string m_pattern; // lower-cased when m_folded in Windows-1252
    TextEncoding m_encoding;
    std::size_t m_characters = 0;
    bool m_folded = false;
    // The bytes whose folding is the pattern's first character (ASCII only in UTF-8; equal when
    // there is one).
    unsigned char m_firstA = 0;
    unsigned char m_firstB = 0;
    bool m_firstHasAscii = false;
    // UTF-8, not case-sensitive: the pattern's code points folded, and the folder of the text's.
    std::u32string m_foldedPattern;
    std::unique_ptr<CaseFolder> m_folder;
    // For long texts: the first bytes of every character that folds as the pattern's first,
    // found once by asking every cased code point (about a millisecond), when there are at most
    // four of them (else m_firstLeadCount stays 0).
    mutable bool m_firstLeadsKnown = false;
    mutable std::size_t m_firstLeadCount = 0;
    mutable unsigned char m_firstLeads[4] = {};
};

} // namespace core
