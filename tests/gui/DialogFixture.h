// A workspace with documents and the tool dialogs opened through their menu commands: what the
// dialog tests share.
#pragma once

#include "DocumentsFixture.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <stdexcept>
#include <string>
#include <vector>

class DialogFixture : public DocumentsFixture
{
protected:
    void TearDown() override
    {
        // Find has no parent window to take it along.
        for (QWidget *dialog : workspace->ToolDialogs())
            delete dialog;
    }

    // A Windows-1252 CR LF document, as every document was before they had a format.
    documents::frmChild *NewDocumentWith(const std::string &text)
    {
        return NewDocumentWith(text, {.encoding = core::TextEncoding::Windows1252});
    }
    documents::frmChild *NewDocumentWith(const std::string &text, const core::TextFormat &format)
    {
        documents::frmChild *document = workspace->NewDocument();
        document->txtEdit().LoadText(std::string(text), format);
        return document;
    }
    platform::DocumentTextBox &ActiveBox() const { return workspace->ActiveDocument()->txtEdit(); }
    void Activate(documents::frmChild *document) const { area->setActiveSubWindow(document); }

    QWidget *Dialog(const char *name) const { return workspace->ToolDialog(name); }

    // The named control of the open dialog; the test fails when either is missing.
    template<typename Control = QWidget>
    Control *Find(const char *dialog, const char *name) const
    {
        QWidget *open = Dialog(dialog);
        Control *control = open ? open->findChild<Control *>(name) : nullptr;
        if (!control)
            throw std::logic_error(std::string(dialog) + " has no " + name);
        return control;
    }
    void Click(const char *dialog, const char *button) const
    {
        Find<QAbstractButton>(dialog, button)->click();
        // A dialog that closed is deleted once the event loop runs; tests see it gone at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString LabelText(const char *dialog, const char *label) const
    {
        return Find<QLabel>(dialog, label)->text();
    }
    // Message boxes as "text|title|style", in order, so a failure shows them all.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> shown;
        for (const auto &message : system.messages)
            shown.push_back(QString("%1|%2|%3")
                                .arg(message.text, message.title)
                                .arg(message.style)
                                .toStdString());
        return shown;
    }
};
