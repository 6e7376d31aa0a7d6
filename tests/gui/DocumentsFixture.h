// A main window with its workspace, the scripted window system and a scratch folder: what the
// document window and text file tests share.
#pragma once

#include "ScriptedWindowSystem.h"
#include "documents/Workspace.h"

#include <QByteArray>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

class DocumentsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        mainWindow.setCentralWidget(area);
        mainWindow.resize(1000, 700);
        workspace = std::make_unique<documents::Workspace>(mainWindow, *area, system);
        mainWindow.show();
    }

    QString PathOf(const QString &name) const { return folder.filePath(name); }

    static QByteArray Bytes(const QString &path);
    static void WriteBytes(const QString &path, const QByteArray &bytes);
    // Every name in the folder, hidden ones included: a temporary file left behind shows here.
    QStringList FolderEntries() const;

    testing_support::ScriptedWindowSystem system;
    QTemporaryDir folder;
    QMainWindow mainWindow;
    QMdiArea *area = new QMdiArea; // owned by mainWindow
    std::unique_ptr<documents::Workspace> workspace;
};

// Readable paths in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
