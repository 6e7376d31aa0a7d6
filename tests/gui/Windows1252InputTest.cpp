// What enters a dialog's text boxes is kept to Windows-1252 however it enters; the multi-line box
// gives its line breaks as CR LF and keeps a no-break space as it is.
#include "dialogs/Windows1252Input.h"
#include "dialogs/MultiLineTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Puts the same text into a one-line and a multi-line box by typing, pasting, composing or
// assigning, and expects the same result from both. Box::Enter picks the route: typing and
// composing are sent as events to the widget, while pasting and assigning go through the virtual
// methods each kind of box fills in. The last test uses the multi-line box alone and checks the
// line breaks its Text() gives.
enum class Entry { Typed, Pasted, Composed, Assigned };

// The two kinds of box behind one face.
struct Box
{
    // The test deletes both kinds through a pointer to Box, so the destructor has to be virtual.
    virtual ~Box() = default;
    virtual QWidget &Widget() = 0;
    virtual void Paste() = 0;
    virtual void Assign(const QString &text) = 0;
    virtual QString Text() = 0;

    void Enter(Entry entry, const QString &text)
    {
        switch (entry) {
        case Entry::Typed: {
            // With no known key code, the event's text is all the box has to go by.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
            QApplication::sendEvent(&Widget(), &press);
            break;
        }
        case Entry::Pasted:
            // Replaces the application's clipboard, which must hold the text before Paste reads
            // it.
            QGuiApplication::clipboard()->setText(text);
            Paste();
            break;
        case Entry::Composed: {
            QInputMethodEvent compose;
            compose.setCommitString(text);
            QApplication::sendEvent(&Widget(), &compose);
            break;
        }
        case Entry::Assigned:
            Assign(text);
            break;
        }
    }
};

struct OneLine final : Box
{
    // The line edit becomes the validator's parent and deletes it; setValidator doesn't take
    // ownership.
    OneLine() { box.setValidator(new dialogs::Windows1252Validator(&box)); }
    QWidget &Widget() override { return box; }
    void Paste() override { box.paste(); }
    void Assign(const QString &text) override { box.setText(text); }
    QString Text() override { return box.text(); }
    QLineEdit box;
};

struct MultiLine final : Box
{
    QWidget &Widget() override { return box; }
    void Paste() override { box.paste(); }
    void Assign(const QString &text) override { box.SetText(text); }
    // What the box shows, not what it hands on (which would be made "?" on the way).
    QString Text() override { return box.document()->toRawText(); }
    dialogs::MultiLineTextBox box;
};

struct InputCase
{
    const char *name;
    Entry entry;
    QString text;
    QString kept;
};

// GoogleTest finds this by its parameter type and shows the name instead of the struct's bytes.
void PrintTo(const InputCase &row, std::ostream *out)
{
    *out << row.name;
}

class Windows1252InputTest : public ::testing::TestWithParam<InputCase>
{
};

TEST_P(Windows1252InputTest, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    std::unique_ptr<Box> boxes[]{std::make_unique<OneLine>(), std::make_unique<MultiLine>()};
    for (auto &box : boxes) {
        // The class name tells which of the two boxes failed.
        SCOPED_TRACE(box->Widget().metaObject()->className());
        box->Enter(GetParam().entry, GetParam().text);
        EXPECT_EQ(box->Text(), GetParam().kept);
    }
}

const QString Omega(QChar(0x3A9));
const QString Euro(QChar(0x20AC));
// Two UTF-16 units but one character, so it becomes a single "?": "x", Grin, "y", Omega gives
// "x?y?".
const QString Grin = QString::fromUtf8("\xF0\x9F\x98\x80"); // a surrogate pair
// Characters beyond ASCII that the code page has; the euro sign is in it though not in Latin-1.
// Euro must stay defined above, as these constants are initialised from top to bottom.
const QString Kept = QString("a") + QChar(0xE9) + QChar(0xA0) + Euro;

INSTANTIATE_TEST_SUITE_P(
    Entries,
    Windows1252InputTest,
    ::testing::Values(InputCase{"Typed", Entry::Typed, Omega, "?"},
                      InputCase{"Pasted", Entry::Pasted, "x" + Grin + "y" + Omega, "x?y?"},
                      InputCase{"Composed", Entry::Composed, Omega + "b", "?b"},
                      InputCase{"Assigned", Entry::Assigned, Grin + Omega, "??"},
                      InputCase{"CodePageKept", Entry::Pasted, Kept, Kept}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MultiLineTextBoxTest, LineBreaksComeOutAsCrLf)
{
    // Each form counts as one break; CR LF must not come out as two.
    for (const char *pasted : {"a\nb", "a\r\nb", "a\rb"}) {
        dialogs::MultiLineTextBox box;
        QGuiApplication::clipboard()->setText(pasted);
        box.paste();
        EXPECT_EQ(box.Text(), "a\r\nb") << pasted;
    }
    dialogs::MultiLineTextBox box;
    // In an empty box Ctrl+Enter must add exactly one break, although the event's text is a lone
    // CR.
    QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier, "\r");
    QApplication::sendEvent(&box, &ctrlEnter);
    EXPECT_EQ(box.Text(), "\r\n");
}

} // namespace
