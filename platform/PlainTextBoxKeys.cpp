// The key bindings the document text box keeps of Scintilla's defaults.
#include "platform/PlainTextBoxKeys.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <set>

namespace platform {

namespace {

// Cuts a Scintilla command set down to a fixed list of commands. KeepPlainTextBoxKeys walks the
// whole set, strips the keys of each command that this list lacks, and then binds Home and End
// anew. The list names commands, not keys, so a kept command stays on the keys it already had
// unless it is one of those rebound at the end.
const std::set<QsciCommand::Command> &PlainTextBoxCommands()
{
    using C = QsciCommand;
    // Built on the first call and shared afterwards, as the loop below asks for it once per
    // command.
    static const std::set<QsciCommand::Command> commands = {
        C::LineDown,
        C::LineDownExtend,
        C::LineUp,
        C::LineUpExtend,
        C::CharLeft,
        C::CharLeftExtend,
        C::CharRight,
        C::CharRightExtend,
        C::WordLeft,
        C::WordLeftExtend,
        C::WordRight,
        C::WordRightExtend,
        C::HomeWrap,
        C::HomeWrapExtend,
        C::LineEndWrap,
        C::LineEndWrapExtend,
        C::DocumentStart,
        C::DocumentStartExtend,
        C::DocumentEnd,
        C::DocumentEndExtend,
        C::PageUp,
        C::PageUpExtend,
        C::PageDown,
        C::PageDownExtend,
        C::Delete,
        C::DeleteBack,
        C::DeleteWordLeft,
        C::DeleteWordRight,
        C::SelectAll,
        C::SelectionCut,
        C::SelectionCopy,
        C::Paste,
        C::Undo,
        C::Redo,
        C::EditToggleOvertype,
        C::Newline,
    };
    return commands;
}

} // namespace

void KeepPlainTextBoxKeys(QsciCommandSet &commands)
{
    for (QsciCommand *command : commands.commands()) {
        if (!PlainTextBoxCommands().contains(command->command())) {
            // A command can have two bindings, and 0 removes one; clearing only the first would
            // leave the alternate key active.
            command->setKey(0);
            command->setAlternateKey(0);
        }
    }
    // Home and End go to the ends of the line as it is shown, as in any text box.
    commands.find(QsciCommand::HomeWrap)->setKey(Qt::Key_Home);
    // setKey takes a single int, so toCombined joins the Shift bit and the key code into one
    // number.
    commands.find(QsciCommand::HomeWrapExtend)->setKey((Qt::SHIFT | Qt::Key_Home).toCombined());
    commands.find(QsciCommand::LineEndWrap)->setKey(Qt::Key_End);
    commands.find(QsciCommand::LineEndWrapExtend)->setKey((Qt::SHIFT | Qt::Key_End).toCombined());
}

} // namespace platform
