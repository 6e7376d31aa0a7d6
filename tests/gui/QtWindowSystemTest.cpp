// The real window system: answers of its message boxes, the save dialog's question before a
// file is replaced, program start without a shell, the clock and keeping a window on top.
#include "platform/QtWindowSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using platform::QtWindowSystem;

// Runs act on the first modal window of type T once the event loop shows it.
template<typename T>
void WhenShown(std::function<void(T *)> act)
{
    // A zero timer fires on the next turn of an event loop, so this has to be armed before the
    // call that opens the modal window: that call blocks, and its own loop is what delivers the
    // timer. With no modal window yet, or one of another type, the timer arms itself again and
    // looks once more. act is copied into each timer, but what it captures by reference must live
    // until it has run.
    QTimer::singleShot(0, [act] {
        if (auto *window = qobject_cast<T *>(QApplication::activeModalWidget()))
            act(window);
        else
            WhenShown<T>(act);
    });
}

// An empty file of that name in the folder; its path.
QString EmptyFile(const QTemporaryDir &folder, const QString &name)
{
    QFile file(folder.filePath(name));
    // Opening for writing is what creates the file, and the destructor closes it. The result is
    // not checked here, so callers assert that the file exists.
    file.open(QIODevice::WriteOnly);
    return file.fileName();
}

// One box to show, the key pressed in it, and the answer and icon expected. Styles 48 and 51 both
// give the warning icon, but 51 offers Yes, No and Cancel where 48 has only OK.
struct MessageCase
{
    const char *name;
    int style;
    Qt::Key key;
    int result;
    QMessageBox::Icon icon;
};

TEST(QtWindowSystem, MessageBoxesAnswerWithTheirResultCodes)
{
    const std::vector<MessageCase> cases = {
        {"Yes is the default", 51, Qt::Key_Return, platform::ResultYes, QMessageBox::Warning},
        {"Escape cancels", 51, Qt::Key_Escape, platform::ResultCancel, QMessageBox::Warning},
        {"the No button's letter answers No",
         51,
         Qt::Key_N,
         platform::ResultNo,
         QMessageBox::Warning},
        {"exclamation with OK", 48, Qt::Key_Return, platform::ResultOk, QMessageBox::Warning},
        {"information with OK", 64, Qt::Key_Escape, platform::ResultOk, QMessageBox::Information},
    };
    QtWindowSystem system;
    for (const MessageCase &c : cases) {
        SCOPED_TRACE(c.name);
        QString shownText;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        // Title, text and icon are read before the key is sent, because the key closes the box.
        WhenShown<QMessageBox>([&](QMessageBox *box) {
            shownText = box->windowTitle() + "|" + box->text();
            shownIcon = box->icon();
            QTest::keyClick(box, c.key);
        });
        EXPECT_EQ(system.MessageBox(nullptr, "Some text", "A title", c.style), c.result);
        EXPECT_EQ(shownText, "A title|Some text");
        EXPECT_EQ(shownIcon, c.icon);
    }
}

TEST(QtWindowSystem, SaveDialogAsksBeforeReplacingAFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = EmptyFile(folder, "old.txt");
    ASSERT_TRUE(QFile::exists(existing));

    QtWindowSystem system;
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "kept");
        bool asked = false;
        WhenShown<QFileDialog>([&](QFileDialog *dialog) {
            // Armed before accept() below, which opens the question and does not return until it
            // is answered.
            WhenShown<QMessageBox>([&, dialog](QMessageBox *question) {
                asked = true;
                question->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                // After No the file dialog stays open, and ShowSave would never return without
                // this reject. It is posted rather than called, so that the question and the
                // accept() that opened it can finish first.
                if (!replace)
                    QTimer::singleShot(0, dialog, &QDialog::reject);
            });
            dialog->selectFile(existing);
            // QFileDialog declares accept() protected, while in QDialog it is public. The call is
            // virtual, so it still runs the file dialog's own version with its check for an
            // existing file.
            static_cast<QDialog *>(dialog)->accept(); // what its Save button does
        });
        const QString chosen = system.ShowSave(nullptr, "Text Files (*.txt)|*.txt|");
        EXPECT_TRUE(asked);
        EXPECT_EQ(chosen, replace ? existing : QString());
    }
}

TEST(QtWindowSystem, OpenDialogTakesTheNameOfAFileThatDoesNotExist)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString missing = folder.filePath("new.txt");
    QtWindowSystem system;
    QString title;
    WhenShown<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        // A dialog that refuses the name says so in a box of its own: then both are closed.
        QTimer::singleShot(0, dialog, [dialog] {
            // Reached with the dialog still open only if the name was refused. Closing the box and
            // then rejecting the dialog lets ShowOpen return, so a refusal fails the expectations
            // below instead of hanging the test.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
            QTimer::singleShot(0, dialog, &QDialog::reject);
        });
        dialog->selectFile(missing);
        static_cast<QDialog *>(dialog)->accept(); // what its Open button does
    });
    EXPECT_EQ(system.ShowOpen(nullptr, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"), missing);
    EXPECT_EQ(title, "Open");
    // The dialog hands back the name only; choosing it must not create the file.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(QtWindowSystem, FontDialogStartsAtTheFontAsShownWithItsSampleAndKeepsWhatIsUntouched)
{
    const core::FontRecord initial; // Courier New 9.75, as a document starts
    QFont courier("Courier New");
    courier.setPointSizeF(9.75);
    // The family Qt really draws with, which is a substitute where Courier New is not installed.
    // The dialog is expected to show this one.
    const QString shownFamily = QFontInfo(courier).family();
    struct Case
    {
        const char *name;
        std::function<void(QFontDialog *)> change;
        // The result keeps the family asked for, not the substitute: when the dialog is set to
        // shownFamily at 14 points, the record must still say "Courier New", with only the size
        // changed from 9.75 to 14.
        core::FontRecord result;
    } const cases[] = {
        {"untouched", [](QFontDialog *) {}, initial},
        {"only the size",
         [&](QFontDialog *dialog) { dialog->setCurrentFont(QFont(shownFamily, 14)); },
         core::FontRecord{"Courier New", false, false, 14.0f}},
    };
    QtWindowSystem system;
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        QString family;
        QLineEdit *sample = nullptr;
        bool sampleShown = false;
        WhenShown<QFontDialog>([&](QFontDialog *dialog) {
            // What the dialog starts with is noted before row.change alters it.
            family = dialog->currentFont().family();
            sample = dialog->findChild<QLineEdit *>("qt_fontDialog_sampleEdit");
            // The sample field is found by the object name Qt gives it inside its own dialog. If
            // it is not there the pointer is null and the test fails at sampleShown. The height
            // check catches a field squeezed below one line of its font.
            sampleShown = sample && sample->isVisible() && !sample->text().isEmpty()
                          && sample->height() >= sample->fontMetrics().height();
            row.change(dialog);
            dialog->accept();
        });
        EXPECT_EQ(system.ShowFont(nullptr, initial), row.result);
        EXPECT_EQ(family, shownFamily);
        EXPECT_TRUE(sampleShown);
    }
}

// A family picked in the list as the user clicks it.
void PickFamily(QFontDialog &dialog, const QString &family)
{
    // The dialog has several lists, and they are told apart only by content: a list changes only
    // if one of its rows reads exactly as the family. Without a match nothing is picked and the
    // old family stays.
    for (QListView *list : dialog.findChildren<QListView *>()) {
        QAbstractItemModel *model = list->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == family)
                list->setCurrentIndex(model->index(row, 0));
    }
}

// DejaVu Sans Mono names its faces Book and Oblique, Liberation Mono Regular and Italic.
TEST(QtWindowSystem, FontDialogKeepsBoldAndItalicWhenTheFamilyChanges)
{
    struct Case
    {
        bool bold;
        bool italic;
    } const cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    QtWindowSystem system;
    for (const Case &row : cases) {
        SCOPED_TRACE(testing::Message() << "bold " << row.bold << ", italic " << row.italic);
        const core::FontRecord initial{"Liberation Mono", row.bold, row.italic, 10.0f};
        WhenShown<QFontDialog>([&](QFontDialog *dialog) {
            PickFamily(*dialog, "DejaVu Sans Mono");
            QTimer::singleShot(0, dialog, &QDialog::accept); // after the events the pick posts
        });
        const std::optional<core::FontRecord> chosen = system.ShowFont(nullptr, initial);
        // Stops the test on an empty answer, which the next line would dereference.
        ASSERT_TRUE(chosen);
        EXPECT_EQ(*chosen, (core::FontRecord{"DejaVu Sans Mono", row.bold, row.italic, 10.0f}));
    }
}

TEST(QtWindowSystem, StartsOneProgramWithoutAShellAndSaysPlainlyWhyNot)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notAProgram = EmptyFile(folder, "notes.txt");
    ASSERT_TRUE(QFile::exists(notAProgram));

    QtWindowSystem system;
    QString error;
    // Each argument reaches the program as it stands: no shell splits it or runs the rest.
    const QString name = folder.filePath("a b; touch c");
    EXPECT_TRUE(system.StartProgram("touch", {name}, &error));
    // The file is waited for, since StartProgram may return before the program has done its work.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(name); }));
    EXPECT_FALSE(QFile::exists(folder.filePath("c")));
    // A missing program and a file that may not be executed give different reasons: notes.txt
    // exists, but was created without execute permission.
    const std::pair<QString, QString> failures[] = {
        // Not split at the space: there is no program called "/bin/echo hello".
        {"/bin/echo hello", "it was not found"},
        {"no-such-program-here", "it was not found"},
        {notAProgram, "Permission denied"},
    };
    for (const auto &[program, reason] : failures) {
        SCOPED_TRACE(program.toStdString());
        // Cleared so that a reason left by the previous row cannot pass for this one.
        error.clear();
        EXPECT_FALSE(system.StartProgram(program, {}, &error));
        EXPECT_EQ(error, reason);
    }
    EXPECT_TRUE(system.FindProgram("touch").endsWith("/touch"));
    EXPECT_EQ(system.FindProgram("no-such-program-here"), QString());
}

TEST(QtWindowSystem, SystemFilesAreTheSystemsOwnConfiguration)
{
    QtWindowSystem system;
    EXPECT_EQ(system.SystemFilePaths(),
              (QStringList{"/etc/profile", "/etc/fstab", "/etc/environment", "/etc/hosts"}));
}

TEST(QtWindowSystem, ReadsTheClockInFixedForms)
{
    QtWindowSystem system;
    const core::ClockReading first = system.Now();
    const core::ClockReading second = system.Now();
    // Only the digits and separators are fixed: 31-12-2024 and 12-31-2024 would both match.
    EXPECT_TRUE(QRegularExpression(R"(^\d\d-\d\d-\d{4}$)")
                    .match(QString::fromStdString(first.Date))
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression(R"(^\d\d:\d\d:\d\d$)")
                    .match(QString::fromStdString(first.Time))
                    .hasMatch());
    // Two readings in direct succession may share date and time, but their ticks must differ.
    EXPECT_NE(first.Ticks, second.Ticks);
}

TEST(QtWindowSystem, KeepsATopmostWindowWhereItWas)
{
    QtWindowSystem system;
    QWidget window;
    window.setGeometry(120, 130, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Taken only once the window is exposed, as a window manager may still move it while it is
    // being shown.
    const QRect before = window.geometry();
    system.SetTopmost(&window);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing the flags of a visible Qt window hides it, so it has to be shown again, and at its
    // old place.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);
}

} // namespace
