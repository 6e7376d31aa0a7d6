// The real main window over the scripted window system: what the shell's tests share.
#pragma once

#include "ScriptedWindowSystem.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "shell/MenuBar.h"
#include "shell/mdiParent.h"

#include <QAction>
#include <QDialog>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<shell::mdiParent>(system);
        window->show();
    }

    documents::Workspace &Workspace() const { return window->Workspace(); }
    QAction &Item(const QString &name) const { return window->Menus().Item(name); }
    void Trigger(const QString &name) const { Item(name).trigger(); }

    documents::frmChild &Active() const
    {
        documents::frmChild *document = Workspace().ActiveDocument();
        if (!document)
            throw std::logic_error("no active document");
        return *document;
    }
    platform::DocumentTextBox &ActiveBox() const { return Active().txtEdit(); }

    // The active document holds text with [selStart, selStart + selLength) selected.
    // The active document as a file of Windows-1252 bytes makes it: one byte per character.
    void UseWindows1252() const
    {
        ActiveBox().LoadText({}, core::TextFormat{.encoding = core::TextEncoding::Windows1252});
    }

    void Select(const std::string &text, std::size_t selStart, std::size_t selLength) const
    {
        ActiveBox().Document().SetText(text);
        ActiveBox().Document().SetSelStart(selStart);
        ActiveBox().Document().SetSelLength(selLength);
    }

    // A modeless stand-in for a tool dialog, counted while it exists, deleted when closed.
    QDialog *OpenToolDialog(const QString &name) const
    {
        auto *dialog = new QDialog(window.get(), Qt::Tool);
        dialog->setObjectName(name);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        Workspace().AddToolDialog(dialog);
        dialog->show();
        return dialog;
    }

    // Closes every document window without a question; the main window stays open.
    void CloseAllDocuments() const
    {
        for (documents::frmChild *document : Workspace().Documents()) {
            document->SetIsChanged(false);
            document->close();
        }
    }

    testing_support::ScriptedWindowSystem system;
    std::unique_ptr<shell::mdiParent> window;
};
