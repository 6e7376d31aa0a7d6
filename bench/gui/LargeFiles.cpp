// Deterministic texts: a small linear congruential generator picks the words.
#include "LargeFiles.h"

#include "../core/LargeTexts.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <map>

namespace bench {

namespace {

// Every generator starts from the same seed, so a function that makes its own Words draws the same
// sequence on each call.
class Words
{
public:
    // A word of 2 to 9 characters; about one word in forty has an accented letter.
    std::string Next()
    {
        static constexpr char kLetters[] = "etaoinshrdlucmfwypvbgkqjxz";
        // Single Windows-1252 bytes, not UTF-8, so one byte is one character and the length of a
        // word is its size.
        static constexpr char kAccented[] = "\xE9\xE8\xFC\xF6\xDF\xC9\x80";
        const std::size_t length = 2 + Pick() % 8;
        std::string word;
        for (std::size_t i = 0; i < length; ++i)
            word += kLetters[Pick() % 26];
        // The accented byte replaces a letter, so the length stays as drawn; sizeof minus one
        // keeps the literal's closing zero out of the choice.
        if (Pick() % 40 == 0)
            word[Pick() % length] = kAccented[Pick() % (sizeof kAccented - 1)];
        return word;
    }

private:
    std::uint32_t Pick()
    {
        // Unsigned arithmetic wraps at 2^32. The lowest bit of the state merely alternates, as
        // multiplier and increment are both odd, so the low eight bits are dropped.
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    std::uint32_t m_state = 12345;
};

} // namespace

std::string ProseLines(std::size_t lineCount, std::size_t lineBytes)
{
    // Two bytes are kept for CR LF: 50 leaves 48 of text. lineBytes must be at least 2, or the
    // subtraction wraps.
    const std::size_t textBytes = lineBytes - 2;
    std::string text;
    text.reserve(lineCount * lineBytes);
    Words words;
    for (std::size_t line = 0; line < lineCount; ++line) {
        std::string content;
        while (content.size() < textBytes)
            content += words.Next() + ' ';
        // The loop overshoots by up to 9 bytes, so the last word may be cut; equal line lengths
        // are what MarkedProseFile steps by.
        content.resize(textBytes);
        text += content;
        text += "\r\n";
    }
    return text;
}

std::string MinifiedHtml(std::size_t size)
{
    std::string html = "<!DOCTYPE html><html><head><title>Catalogue</title></head><body>";
    Words words;
    for (int item = 0; html.size() < size; ++item) {
        const std::string id = std::to_string(item);
        html += "<div class=\"item i" + id + "\"><a href=\"/items/" + id + ".html\">" + words.Next()
                + " " + words.Next() + "</a><span class=\"note\">" + words.Next() + " "
                + words.Next() + " " + words.Next() + "</span></div>";
    }
    // The closing tags take 14 bytes, so the result is exactly size bytes. The cut may fall inside
    // an item, and size must be at least 14.
    html.resize(size - 14);
    return html + "</body></html>";
}

QString ScratchFile(const QString &name, const std::function<std::string()> &make)
{
    static QTemporaryDir folder;
    static std::map<QString, QString> written;
    // The name alone is the key: a later call with another make gets the file already written.
    if (auto found = written.find(name); found != written.end())
        return found->second;
    const QString path = folder.filePath(name);
    const std::string bytes = make();
    QFile file(path);
    // A short write counts as failure too. The null path returned is not remembered, so the next
    // call tries again.
    if (!file.open(QIODevice::WriteOnly)
        || file.write(bytes.data(), static_cast<qint64>(bytes.size()))
               != static_cast<qint64>(bytes.size()))
        return QString();
    written[name] = path;
    return path;
}

QString LargeProseFile()
{
    return ScratchFile("prose.txt", [] { return ProseLines(kMillionLines, kLineBytes); });
}

QString MarkedProseFile()
{
    return ScratchFile("marked.txt", [] {
        std::string text = ProseLines(kMillionLines, kLineBytes);
        // Lines start at 0, 50, 100 and so on; overwriting a character there keeps the size, and
        // the generated words contain no mark of their own.
        for (std::size_t line = 0; line < text.size(); line += kLineBytes)
            text[line] = kLineMark;
        return text;
    });
}

QString MinifiedHtmlFile()
{
    return ScratchFile("minified.html", [] { return MinifiedHtml(10'000'000); });
}

QString GigabyteProseFile()
{
    return ScratchFile("gigabyte.txt", [] { return ProseLines(20 * kMillionLines, kLineBytes); });
}

QString DataUriFile()
{
    return ScratchFile("data-uri.txt", [] { return bench::DataUri(10'000'000); });
}

QString MixedUtf8File()
{
    return ScratchFile("mixed.txt", [] { return MixedUtf8(kFiftyMegabytes); });
}

QString MarkedMixedUtf8File()
{
    return ScratchFile("mixed-marked.txt", [] {
        const std::string mixed = MixedUtf8(kFiftyMegabytes);
        std::string text;
        text.reserve(mixed.size() + kMillionLines + 1);
        text += kLineMark;
        // Going byte by byte is sound in UTF-8, where a line feed never occurs inside a multi-byte
        // character.
        for (const char c : mixed) {
            text += c;
            if (c == '\n')
                text += kLineMark;
        }
        return text;
    });
}

QString MixedUtf8LineFile()
{
    return ScratchFile("mixed-line.txt", [] { return MixedUtf8(10'000'000, 10'000'000); });
}

} // namespace bench
