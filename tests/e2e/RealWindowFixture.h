// What the real-window tests share: a session of their own started in a scratch working folder,
// skipped where a tool it needs (Xvfb, xdotool; openbox and xprop on a managed desktop) is
// missing, and a wait for a file's bytes.
#pragma once

#include "RealSession.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

inline QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class RealWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QStringList missing = RealSession::MissingTools(desktop);
        if (!missing.isEmpty())
            GTEST_SKIP() << "not installed: " << missing.join(", ").toStdString();
        ASSERT_TRUE(folder.isValid());
        session = std::make_unique<RealSession>(folder.path(), desktop, arguments);
        ASSERT_TRUE(session->Start()) << session->Error().toStdString();
    }

    // Waits for the file to hold exactly these bytes.
    bool FileHolds(const QString &path, const QByteArray &bytes)
    {
        return session->WaitUntil([&] { return Bytes(path) == bytes; });
    }

    // A fixture that needs a window manager, or a command line, sets these in its constructor.
    RealSession::Desktop desktop = RealSession::Desktop::Bare;
    QStringList arguments;
    QTemporaryDir folder;
    std::unique_ptr<RealSession> session;
};
