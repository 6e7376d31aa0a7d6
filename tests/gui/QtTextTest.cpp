// Document text through Qt and back. Windows-1252: every byte is one UTF-16 unit and comes back
// as itself; what has no byte becomes one "?". UTF-8: every character as itself.
#include "platform/QtText.h"
#include "platform/InsertedText.h"

#include <gtest/gtest.h>

namespace {

TEST(QtText, EveryByteIsOneUnitAndComesBack)
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.push_back(static_cast<char>(byte));
    const QString text = platform::ToQString(bytes);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC)); // the euro sign, not a control character
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0x81], QChar(0x0081)); // unassigned: the control character of its number
    EXPECT_EQ(platform::ToWindows1252(text), bytes);
}

TEST(QtText, CharactersWithoutAByteBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(platform::ToWindows1252(QString::fromUtf8("\u03A9x\U0001F600\r\n")), "?x?\r\n");
}

} // namespace

namespace {

TEST(QtText, Utf8DocumentsGiveAndTakeEveryCharacterAsItself)
{
    const std::string text = "caf\u00E9 \u03A9 \u65E5\U0001F600\r\n";
    const QString shown = platform::ToQString(text, core::TextEncoding::Utf8);
    EXPECT_EQ(shown, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    EXPECT_EQ(platform::FromQString(shown, core::TextEncoding::Utf8), text);
    EXPECT_EQ(platform::FromQString(shown, core::TextEncoding::Windows1252), "caf\xE9 ? ??\r\n");
    // A lone surrogate is no character: it enters as U+FFFD.
    const QChar lone(char16_t{0xD800});
    EXPECT_EQ(platform::FromQString(QString(lone), core::TextEncoding::Utf8), "\uFFFD");
}

// Qt counts UTF-16 units, the document bytes: a character past U+FFFF is two units.
TEST(QtText, Utf16UnitsAndBytesConvertBothWays)
{
    const std::string text = "a\u00E9\u65E5\U0001F600b"; // 1 + 2 + 3 + 4 + 1 bytes
    EXPECT_EQ(platform::Utf16Length(text, core::TextEncoding::Utf8), 6u);
    EXPECT_EQ(platform::Utf16Length(text, core::TextEncoding::Windows1252), text.size());
    const std::size_t bytesAfter[] = {0, 1, 3, 6, 10, 10, 11};
    for (std::size_t units = 0; units <= 6; ++units) {
        SCOPED_TRACE(units);
        EXPECT_EQ(platform::Utf8Length(text, units, core::TextEncoding::Utf8), bytesAfter[units]);
    }
}

TEST(InsertedText, LineBreaksBecomeTheDocumentsOwn)
{
    const QString text = QString::fromUtf8("a\nb\rc\r\nd\u03A9");
    EXPECT_EQ(platform::InsertedText(text, core::TextEncoding::Utf8, "\n"), "a\nb\nc\nd\u03A9");
    EXPECT_EQ(platform::InsertedText(text, core::TextEncoding::Utf8, "\r\n"),
              "a\r\nb\r\nc\r\nd\u03A9");
    EXPECT_EQ(platform::InsertedText(text), "a\r\nb\r\nc\r\nd?");
}

} // namespace
