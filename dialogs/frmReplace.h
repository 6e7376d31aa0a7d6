// Find...Replace: replaces the next or every occurrence of a text in the active document, after
// counting the occurrences in the whole document; none stops it with a message of its own.
#pragma once

#include "dialogs/SearchDialogParts.h"

#include <QDialog>

class QLabel;

namespace core {
class EditBuffer;
class Focusable;
} // namespace core
namespace documents {
class Workspace;
}

namespace dialogs {

class MultiLineTextBox;

class frmReplace final : public QDialog
{
    Q_OBJECT
public:
    explicit frmReplace(documents::Workspace &workspace);

private:
    // Replace Next and Replace All: the engine's call, handed the count as well.
    using EngineCall = std::optional<core::SearchNotice> (*)(core::EditBuffer *,
                                                             core::Focusable *,
                                                             std::string_view,
                                                             std::string_view,
                                                             bool,
                                                             std::int32_t &searchStart,
                                                             std::int32_t count);
    // The pre-count, then the call with the dialog's inputs and the position it keeps. Without
    // the memory for it, a message titled title, and the document and the position as they were.
    void Replace(const QString &title, EngineCall call);
    void Reset();
    // Counts the whole document into lblOcc; 0 comes after the "Not Found." message.
    std::int32_t PreCount(core::EditBuffer &document);

    documents::Workspace &m_workspace;
    MultiLineTextBox *m_txtFind;
    MultiLineTextBox *m_txtReplace;
    CaseOptions m_case;
    QLabel *m_lblPos; // SearchStart
    QLabel *m_lblOcc; // the last count
};

} // namespace dialogs
