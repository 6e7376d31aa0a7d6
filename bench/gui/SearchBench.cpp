// Find Next and Replace All on 50 MB, pressed in the real dialogs over the real text box.
#include "LargeFiles.h"
#include "Painting.h"
#include "Session.h"
#include "Settling.h"

#include "core/Windows1252.h"
#include "dialogs/MultiLineTextBox.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "shell/ToolDialogCommands.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

using bench::Session;
using bench::Stopwatch;

// The named control of an open tool dialog.
template<typename Control>
Control &DialogControl(const char *dialog, const char *name)
{
    // The dialog must have been shown first: one that is not open ends in the exception below, as
    // does a control of another name or type.
    QWidget *open = Session::Get().Workspace().ToolDialog(dialog);
    Control *control = open ? open->findChild<Control *>(name) : nullptr;
    if (!control)
        throw std::logic_error(std::string(dialog) + " has no " + name);
    return *control;
}

void Click(const char *dialog, const char *button)
{
    // click() emits its signal before it returns, so directly connected handlers have run by then
    // and a stopwatch around this call includes them.
    DialogControl<QAbstractButton>(dialog, button).click();
}

void CloseDialog(const char *dialog)
{
    // Deleted at once rather than closed; deleting a null pointer does nothing, so a dialog that
    // is not open is no error.
    delete Session::Get().Workspace().ToolDialog(dialog);
    QCoreApplication::processEvents();
}

// Eight characters from the middle of the first line, found there each time: the dialog's
// position goes back to 1 (Reset) between presses.
void BM_FindNextInFirstLine(benchmark::State &state)
{
    documents::frmChild *window = Session::Get().OpenUntilPainted(state, bench::LargeProseFile());
    if (!window)
        return;
    platform::DocumentTextBox &box = window->txtEdit();
    // Characters 20 to 27 lie within the 48 text characters of the first line, clear of its line
    // break.
    box.Document().SetSelStart(20);
    box.Document().SetSelLength(8);
    const std::string word = box.Document().SelText();
    shell::ShowFind(Session::Get().Workspace());
    for (auto _ : state) {
        Click("frmFind", "cmdReset");
        DialogControl<dialogs::MultiLineTextBox>("frmFind", "txtFind")
            .SetText(QString::fromStdU16String(core::ToUtf16(word)));
        // Drops the selection left by the previous round. Otherwise a press that found nothing
        // would leave the old hit selected and pass the check below.
        box.Document().SetSelStart(0);
        const Stopwatch watch;
        Click("frmFind", "cmdNext");
        state.SetIterationTime(watch.Seconds());
        // A hit before position 20 is accepted as well, since the same eight characters may occur
        // earlier in the line.
        if (box.Document().SelStart() > 20 || box.Document().SelText() != word) {
            state.SkipWithError("Find Next did not select the hit in the first line");
            break;
        }
    }
    CloseDialog("frmFind");
    Session::Get().Close(window);
}
BENCHMARK(BM_FindNextInFirstLine)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);

// Every line's first character, 1,000,000 in all, each by two characters, until painted; one
// Ctrl+Z afterwards must give the file's text back, else the figure is an error.
void ReplaceAllInBox(benchmark::State &state, const QString &path, bool utf8)
{
    documents::frmChild *window = Session::Get().OpenUntilPainted(state, path, utf8);
    if (!window)
        return;
    platform::DocumentTextBox &box = window->txtEdit();
    // A full copy of the text, kept to check the length after replacing and the content after
    // undoing.
    const std::string original = box.Document().Text();
    const auto hits
        = static_cast<std::size_t>(std::count(original.begin(), original.end(), bench::kLineMark));
    // The dialog has to be open before its fields can be filled; both texts are set once and serve
    // each iteration.
    shell::ShowReplace(Session::Get().Workspace());
    DialogControl<dialogs::MultiLineTextBox>("frmReplace", "txtFind")
        .SetText(QString(QLatin1Char(bench::kLineMark)));
    DialogControl<dialogs::MultiLineTextBox>("frmReplace", "txtReplace").SetText("<>");
    for (auto _ : state) {
        const Stopwatch watch;
        Click("frmReplace", "cmdReplaceAll");
        // The paint watch begins only after the click has returned, so a paint during the
        // replacing does not count and the time runs to the next one.
        bench::WaitUntilPainted(*box.viewport());
        state.SetIterationTime(watch.Seconds());
        // Each hit grows from one character to two, so the length rises by the number of hits:
        // 50,000,000 with 1,000,000 marks becomes 51,000,000.
        const bool replaced
            = hits >= bench::kMillionLines && box.Document().Length() == original.size() + hits;
        // The time is already recorded, so the undo is not part of the figure. It is sent even
        // when the replacing failed, and a single press must restore everything.
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        if (!replaced || box.Document().Text() != original) {
            state.SkipWithError("Replace All was not one undo step over 1,000,000 occurrences");
            break;
        }
    }
    // Reached after an error too, since the loop is left by break, so the dialog and window do not
    // linger into the next benchmark.
    CloseDialog("frmReplace");
    Session::Get().Close(window);
}

void BM_ReplaceAllInBox(benchmark::State &state)
{
    ReplaceAllInBox(state, bench::MarkedProseFile(), false);
}
BENCHMARK(BM_ReplaceAllInBox)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The marked file has one mark at its start and one after each line feed, so a closing line feed
// adds a mark beyond the line count; the check therefore asks for at least a million.
void BM_Utf8ReplaceAllInBox(benchmark::State &state)
{
    ReplaceAllInBox(state, bench::MarkedMixedUtf8File(), true);
}
BENCHMARK(BM_Utf8ReplaceAllInBox)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
