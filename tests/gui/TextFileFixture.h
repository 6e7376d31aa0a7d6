// A scratch folder and a private cache folder for the text file tests, and a forked child for
// saves that change limits, identity or mounts, or that are killed.
#pragma once

#include "documents/TextFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>

class TextFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(cache.isValid());
        // Copies of old bytes that go to the cache folder stay inside the test's own folder.
        m_oldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    }
    void TearDown() override { qputenv("XDG_CACHE_HOME", m_oldCache); }

    QString PathOf(const QString &name) const { return folder.filePath(name); }

    static QByteArray Native(const QString &path) { return QFile::encodeName(path); }

    static std::string Bytes(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<unreadable>";
        return file.readAll().toStdString();
    }

    static void Put(const QString &path, const std::string &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
                  static_cast<qint64>(bytes.size()));
    }

    static QStringList Entries(const QString &path)
    {
        return QDir(path).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir folder;
    QTemporaryDir cache;

private:
    QByteArray m_oldCache;
};

// Runs body in a forked child and gives the text it returned; a child that died says so.
std::string InChild(const std::function<std::string()> &body);

std::string Outcome(const documents::FileResult &result);
