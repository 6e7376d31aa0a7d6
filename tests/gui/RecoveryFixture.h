// Main windows that keep unsaved changes in a scratch state folder, on a clock the test moves by
// hand: what the recovery tests share. A "crash" is the main window destroyed without its close,
// which leaves its folder and snapshots as a kill does.
#pragma once

#include "ManualClock.h"
#include "ScriptedWindowSystem.h"
#include "documents/RecoveryClock.h"
#include "documents/RecoveryKeeper.h"
#include "documents/RecoverySnapshot.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "shell/mdiParent.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

class RecoveryFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(state.isValid() && files.isValid()); }

    QByteArray Root() const { return QFile::encodeName(state.filePath("tavelin/recovery")); }

    // A running program: its window, with the queued start-up (the recovery offer) done.
    std::unique_ptr<shell::mdiParent> Start(documents::DiskCalls calls = {},
                                            std::vector<std::string> names = {})
    {
        auto window = std::make_unique<shell::mdiParent>(
            system,
            shell::FileArguments(names),
            documents::RecoverySetup{Root(), clock, std::move(calls)});
        window->show();
        QCoreApplication::processEvents();
        return window;
    }

    static void Type(documents::frmChild &document, const std::string &text)
    {
        document.txtEdit().Document().SetSelStart(document.txtEdit().Document().Length());
        document.txtEdit().Document().SetSelText(text);
    }

    // Time passes and the writer finishes what it was given.
    void Pass(shell::mdiParent &window, std::chrono::milliseconds time)
    {
        clock->Advance(time);
        window.Keeper()->WaitForWrites();
    }

    // The snapshots in every folder of the root, read back whole.
    std::vector<std::pair<documents::SnapshotFile, std::string>> Snapshots() const
    {
        std::vector<std::pair<documents::SnapshotFile, std::string>> found;
        const QDir root(QFile::decodeName(Root()));
        for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir inside(root.filePath(folder));
            for (const QString &name : inside.entryList({"*.snapshot"}, QDir::Files)) {
                const auto file
                    = documents::ReadSnapshotHead(QFile::encodeName(inside.filePath(name)));
                QString error;
                const auto text = file ? documents::ReadSnapshotText(*file, error) : std::nullopt;
                found.emplace_back(file.value_or(documents::SnapshotFile{}),
                                   text.value_or("<broken>"));
            }
        }
        return found;
    }

    // Every name under the root's folders, hidden ones too: a temporary file left shows here.
    QStringList AllEntries() const
    {
        QStringList names;
        const QDir root(QFile::decodeName(Root()));
        for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QString &name :
                 QDir(root.filePath(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System))
                names << folder + "/" + name;
        }
        return names;
    }

    testing_support::ScriptedWindowSystem system;
    std::shared_ptr<testing_support::ManualClock> clock
        = std::make_shared<testing_support::ManualClock>();
    QTemporaryDir state;
    QTemporaryDir files;
};
