// A UTF-8 HTML file named on the command line, as a Linux program saved it: typed at its end, a
// character outside Windows-1252 goes into the file as its UTF-8 bytes, and the rest of the file
// keeps its own.
#include "RealWindowFixture.h"

#include <QDir>

namespace {

const QByteArray kPage = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>\n"
                         "<body>caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve \xCE\xA9mega "
                         "\xE6\x97\xA5\xE6\x9C\xAC</body></html>\n";

class Utf8FileTest : public RealWindowTest
{
protected:
    Utf8FileTest()
    {
        QFile file(QDir(folder.path()).filePath("page.html"));
        if (file.open(QIODevice::WriteOnly))
            file.write(kPage);
        arguments = {"page.html"};
    }
};

TEST_F(Utf8FileTest, OmegaTypedAtTheEndIsSavedAsItsUtf8Bytes)
{
    const QString path = folder.filePath("page.html");
    ASSERT_EQ(Bytes(path), kPage);
    ASSERT_TRUE(session->Focus(session->MainWindow()));
    ASSERT_TRUE(session->Keys({"ctrl+End"}));
    ASSERT_TRUE(session->Type(QString::fromUtf8("\u03A9")));
    ASSERT_TRUE(session->Keys({"ctrl+s"}));
    // An LF file: the line break the save adds after the Ω is LF too.
    EXPECT_TRUE(FileHolds(path, kPage + "\xCE\xA9\n"))
        << Bytes(path).toStdString() << session->VisibleWindows().toStdString();
}

} // namespace
