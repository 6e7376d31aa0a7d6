// Document text through Qt and back: every byte is one UTF-16 unit and comes back as itself;
// what has no byte becomes one "?".
#include "platform/QtText.h"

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
