// Keeps every document with unsaved changes, untitled ones too, as a snapshot in this program's
// recovery folder, so that a crash, a kill or a power cut loses none of it. A snapshot is taken
// about 2 s after the last edit, and at least every 10 s while edits go on: its bytes are copied
// a few megabytes at a time between events and written by a thread of its own, so typing never
// waits for it. It goes when its document is saved, when the window closes with the user's
// consent, and with the whole folder at a normal exit. A snapshot that fails changes nothing in
// the document and shows no message; it is tried again at the next edit, and FailingChanged
// tells the status bar while any fails.
#pragma once

#include "core/TextCapture.h"
#include "documents/DiskCalls.h"
#include "documents/RecoveryClock.h"
#include "documents/RecoveryFolder.h"
#include "documents/SnapshotWriter.h"

#include <QByteArray>
#include <QObject>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace documents {

class frmChild;

struct RecoverySetup
{
    // Where the folders of running programs are made; empty: nothing is kept.
    QByteArray root;
    std::shared_ptr<RecoveryClock> clock; // nullptr: the event loop's
    DiskCalls calls;
};

class RecoveryKeeper final : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds QuietDelay{2000};
    static constexpr std::chrono::milliseconds LongestDelay{10000};
    // What one step copies on the event loop's thread: a few tenths of a millisecond, far under
    // the 5 ms that a pause may take also on a busy machine.
    static constexpr std::size_t BytesPerStep = std::size_t{1} << 20;

    explicit RecoveryKeeper(RecoverySetup setup);
    // The snapshots stay, as a crash leaves them; only EndSession removes them.
    ~RecoveryKeeper() override;
    RecoveryKeeper(const RecoveryKeeper &) = delete;
    RecoveryKeeper &operator=(const RecoveryKeeper &) = delete;

    const QByteArray &Root() const { return m_root; }
    // This program's folder; empty while it could not be made.
    QByteArray Folder() const { return m_session.path(); }

    // Every document window, from when it is made.
    void Track(frmChild &window);
    // The window holds the text of a recovered snapshot: the file moves into this program's
    // folder as the window's own. False where it could not (the file stays where it was).
    bool Adopt(frmChild &window, const QByteArray &snapshotPath);
    // What the clock's wake-up runs: starts the snapshots that are due, copies one step.
    void Tick();
    // Blocks until the writer is idle, and takes in what it did.
    void WaitForWrites();
    // A normal exit, every window closed with consent: the folder goes, and nothing more is kept.
    void EndSession();
    bool Failing() const { return m_failingCount > 0; }

signals:
    // "Unsaved changes are not being kept" is to show while failing is true.
    void FailingChanged(bool failing);

private:
    struct Entry
    {
        frmChild *window = nullptr;
        std::optional<RecoveryClock::TimePoint> firstEdit; // of the edits not yet kept
        RecoveryClock::TimePoint lastEdit;
        core::TextCapture capture;
        int generation = 0;       // counts discards, so that late results are told apart
        bool mayBeOnDisk = false; // a snapshot may be on disk
        bool failing = false;
    };

    void OnEdit(int number, const core::TextEdit &edit) noexcept;
    void Discard(int number);
    void Forget(int number);
    void StartSnapshot(int number, Entry &entry);
    void StepCapture();
    void Submit(int number, Entry &entry);
    void Arm(RecoveryClock::TimePoint at);
    void Rearm();
    void TakeResults();
    // Emits FailingChanged when the first entry starts failing or the last one stops.
    void SetFailing(Entry &entry, bool failing);
    bool HaveFolder();

    QByteArray m_root;
    std::shared_ptr<RecoveryClock> m_clock;
    DiskCalls m_calls;
    SessionFolder m_session;
    bool m_ended = false;
    int m_failingCount = 0;
    int m_lastNumber = 0;
    std::map<int, Entry> m_entries;
    std::optional<RecoveryClock::TimePoint> m_armedAt;
    std::mutex m_resultsMutex;
    std::vector<SnapshotResult> m_results;
    std::unique_ptr<SnapshotWriter> m_writer;
};

} // namespace documents
