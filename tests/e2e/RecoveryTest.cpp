// Unsaved work after a kill: the real program typed into, killed with SIGKILL, started again and
// answered Yes; the texts come back byte for byte and the file on disk is as it was. Then the
// same at random moments, counting what was lost.
#include "RealWindowFixture.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QThread>
#include <iostream>

namespace {

class RecoveryTrial : public RealWindowTest
{
protected:
    // The file's window opens at start, its text "disk".
    RecoveryTrial()
    {
        arguments = {"notes.txt"};
        QFile file(Notes());
        if (file.open(QIODevice::WriteOnly))
            file.write("disk\r\n");
    }

    // Every snapshot file's bytes, in all of the state folder.
    QList<QByteArray> SnapshotBytes() const
    {
        QList<QByteArray> found;
        QDirIterator files(
            session->StateFolder(), {"*.snapshot"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            found << Bytes(files.next());
        return found;
    }
    bool SnapshotsHold(const QList<QByteArray> &texts)
    {
        return session->WaitUntil([&] {
            const QList<QByteArray> snapshots = SnapshotBytes();
            for (const QByteArray &text : texts) {
                if (std::none_of(snapshots.begin(), snapshots.end(), [&](const QByteArray &bytes) {
                        return bytes.contains(text);
                    }))
                    return false;
            }
            return true;
        });
    }

    // Answers the start-up question with Yes, and waits until the recovered windows hold
    // their snapshots: count of them, moved into the new program's folder.
    void Recover(const QString &question, int count)
    {
        ASSERT_TRUE(session->Focus(question));
        ASSERT_TRUE(session->Keys({"y"}));
        ASSERT_TRUE(session->WaitForWindowGone(question));
        ASSERT_TRUE(session->WaitUntil([&] {
            QDirIterator folders(session->StateFolder() + "/tavelin/recovery",
                                 QDir::Dirs | QDir::NoDotAndDotDot);
            int folderCount = 0;
            while (folders.hasNext()) {
                folders.next();
                ++folderCount;
            }
            return folderCount == 1 && SnapshotBytes().size() == count;
        }));
    }

    // The active window's text, saved through the save dialog to path.
    void SaveAs(const QString &path)
    {
        // Pressed again where a busy machine lost the first press.
        QString dialog;
        for (int press = 0; press < 3 && dialog.isEmpty(); ++press) {
            ASSERT_TRUE(session->Focus(session->MainWindow()));
            ASSERT_TRUE(session->Keys({"ctrl+s"}));
            dialog = session->WaitForWindow("^Save As$", std::chrono::seconds(5));
        }
        ASSERT_FALSE(dialog.isEmpty()) << "no save dialog";
        ASSERT_TRUE(session->Focus(dialog));
        ASSERT_TRUE(session->Type(path));
        ASSERT_TRUE(session->Keys({"Return"}));
        ASSERT_TRUE(session->WaitForWindowGone(dialog));
    }

    QString Notes() const { return folder.filePath("notes.txt"); }
};

TEST_F(RecoveryTrial, KilledAfterTypingInAnUntitledAndAFilesWindowGivesBothTextsBack)
{
    ASSERT_TRUE(session->Focus(session->MainWindow()));
    ASSERT_TRUE(session->Type("file text "));
    ASSERT_TRUE(session->Keys({"ctrl+n"}));
    ASSERT_TRUE(session->Type("untitled text"));
    ASSERT_TRUE(session->Keys({"Return"}));
    ASSERT_TRUE(session->Type("line two"));
    // The 3 s of the trial, waited on as what they stand for: both texts in their snapshots.
    ASSERT_TRUE(SnapshotsHold({"file text disk\r\n", "untitled text\r\nline two"}));
    ASSERT_TRUE(session->KillProgram());

    ASSERT_TRUE(session->RestartProgram());
    const QString question = session->WaitForWindow("^Recover$");
    ASSERT_FALSE(question.isEmpty()) << session->VisibleWindows().toStdString();
    Recover(question, 2);
    EXPECT_EQ(Bytes(Notes()), "disk\r\n");
    // The untitled window is the active one: saved, it holds what was typed.
    const QString untitled = folder.filePath("untitled.txt");
    SaveAs(untitled);
    EXPECT_TRUE(FileHolds(untitled, "untitled text\r\nline two\r\n"))
        << Bytes(untitled).toStdString();
    // Closed, the file's window is active; its save writes what was typed into it.
    ASSERT_TRUE(session->Focus(session->MainWindow()));
    ASSERT_TRUE(session->Keys({"ctrl+q"}));
    ASSERT_TRUE(session->Focus(session->MainWindow()));
    ASSERT_TRUE(session->Keys({"ctrl+s"}));
    EXPECT_TRUE(FileHolds(Notes(), "file text disk\r\n")) << Bytes(Notes()).toStdString();
}

// Typing in bursts with pauses of random length, killed at a random moment: what comes back is
// always what was typed up to some moment, and holds at least every burst that a pause of 2 s
// (and a margin) followed, since a snapshot is taken 2 s after the last edit. The seed is new for
// each run and printed, so that a failure can be played again.
TEST_F(RecoveryTrial, KilledAtRandomMomentsLosesOnlyTheLastSecondsOfTyping)
{
    constexpr int Trials = 4;
    constexpr int QuietWithMargin = 2600; // ms
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    long long typedTotal = 0;
    long long lostTotal = 0;
    for (int trial = 0; trial < Trials; ++trial) {
        SCOPED_TRACE(trial);
        ASSERT_TRUE(session->Focus(session->MainWindow()));
        ASSERT_TRUE(session->Keys({"ctrl+n"}));
        QByteArray typed;
        QByteArray mustComeBack;
        const int bursts = 2 + random.bounded(4);
        for (int burst = 0; burst < bursts; ++burst) {
            const QByteArray word
                = QByteArray::number(trial) + "-" + QByteArray::number(burst) + "x";
            ASSERT_TRUE(session->Type(QString::fromLatin1(word)));
            typed += word;
            // The random moments: pauses of 0 to 3 s between bursts, the last one before the kill.
            const int pause = random.bounded(3000);
            QThread::msleep(pause);
            if (pause >= QuietWithMargin)
                mustComeBack = typed;
        }
        ASSERT_TRUE(session->KillProgram());
        ASSERT_TRUE(session->RestartProgram());
        const QString question = session->WaitForWindow("^Recover$", std::chrono::seconds(3));
        QByteArray back;
        if (!question.isEmpty()) {
            Recover(question, 1);
            const QString saved = folder.filePath(QString("trial%1.txt").arg(trial));
            SaveAs(saved);
            ASSERT_TRUE(session->WaitUntil([&] { return QFile::exists(saved); }));
            back = Bytes(saved);
            back.chop(2); // the line break the save adds
        }
        EXPECT_TRUE(typed.startsWith(back)) << back.toStdString() << " of " << typed.toStdString();
        EXPECT_TRUE(back.startsWith(mustComeBack))
            << back.toStdString() << " lacks " << mustComeBack.toStdString();
        typedTotal += typed.size();
        lostTotal += typed.size() - back.size();
        std::cout << "trial " << trial << ": typed " << typed.size() << " bytes, lost "
                  << typed.size() - back.size() << "\n";
        // The next trial starts clean.
        ASSERT_TRUE(session->KillProgram());
        QDir(session->StateFolder()).removeRecursively();
        ASSERT_TRUE(session->RestartProgram());
    }
    std::cout << Trials << " trials (seed " << seed << "): typed " << typedTotal << " bytes, lost "
              << lostTotal << "\n";
}

} // namespace
