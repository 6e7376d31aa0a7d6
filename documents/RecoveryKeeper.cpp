// When snapshots are taken and removed, and what their results do to the notice.
#include "documents/RecoveryKeeper.h"

#include "documents/RecoverySnapshot.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

#include <cstdio>
#include <new>

namespace documents {

// The writer's callback touches nothing but m_results, under its mutex, and queues TakeResults to
// the thread this object lives in. The entries and the failing count therefore need no lock, as
// long as the callback does no more than this.
RecoveryKeeper::RecoveryKeeper(RecoverySetup setup)
    : m_root(std::move(setup.root))
    , m_clock(setup.clock ? std::move(setup.clock) : std::make_shared<QtRecoveryClock>())
    , m_calls(std::move(setup.calls))
    , m_writer(std::make_unique<SnapshotWriter>(m_calls, [this](const SnapshotResult &result) {
        {
            const std::lock_guard lock(m_resultsMutex);
            m_results.push_back(result);
        }
        QMetaObject::invokeMethod(
            this, [this] { TakeResults(); }, Qt::QueuedConnection);
    }))
{
    // A failure here is not final: StartSnapshot and Adopt ask again.
    HaveFolder();
}

RecoveryKeeper::~RecoveryKeeper()
{
    // The clock is shared and may outlive this object, while its tick holds a bare pointer to it.
    m_clock->Cancel();
    m_writer.reset(); // what was given is written first
    // The windows may live on, and their listeners hold this object too.
    for (auto &[number, entry] : m_entries)
        entry.window->txtEdit().SetEditListener(nullptr);
}

bool RecoveryKeeper::HaveFolder()
{
    if (!m_session.valid() && !m_root.isEmpty())
        m_session = SessionFolder::Create(m_root);
    return m_session.valid();
}

void RecoveryKeeper::Track(frmChild &window)
{
    // Numbers are not used twice, so a late result cannot be taken for that of a newer window.
    const int number = ++m_lastNumber;
    m_entries[number].window = &window;
    window.txtEdit().SetEditListener(
        [this, number](const core::TextEdit &edit) { OnEdit(number, edit); });
    // The handlers hold the number and not the entry, so one that comes after Forget finds nothing
    // and returns.
    connect(&window, &frmChild::ChangedMarkCleared, this, [this, number] { Discard(number); });
    connect(&window, &frmChild::CloseAccepted, this, [this, number] { Discard(number); });
    // destroyed comes from QObject's destructor, when the frmChild part is already gone: Forget
    // must not use the window.
    connect(&window, &QObject::destroyed, this, [this, number] { Forget(number); });
}

bool RecoveryKeeper::Adopt(frmChild &window, const QByteArray &snapshotPath)
{
    for (auto &[number, entry] : m_entries) {
        if (entry.window != &window)
            continue;
        if (m_ended || !HaveFolder())
            return false;
        // The file takes the name that this window's own snapshots get, so the next one replaces
        // it and Discard finds it.
        const QByteArray target = m_session.path() + '/' + SnapshotName(number);
        if (::rename(snapshotPath.constData(), target.constData()) != 0)
            return false;
        // The rename changed both folders. The new one is synced first, so that the name is
        // durable there before its removal from the old one is.
        SyncFolder(m_session.path(), m_calls);
        SyncFolder(FolderOf(snapshotPath), m_calls);
        // Its text is the snapshot's: there is nothing new to keep until it is edited.
        entry.firstEdit.reset();
        entry.mayBeOnDisk = true;
        return true;
    }
    return false;
}

// Called inside the document's edit, which an exception would take back: nothing here may
// throw, and what cannot be done (no memory for the timer) is left for the next edit.
void RecoveryKeeper::OnEdit(int number, const core::TextEdit &edit) noexcept
{
    const auto found = m_entries.find(number);
    if (found == m_entries.end())
        return;
    Entry &entry = found->second;
    // Told first, before anything that can throw and even after the session has ended.
    entry.capture.OnEdit(edit);
    if (m_ended)
        return;
    try {
        const RecoveryClock::TimePoint now = m_clock->Now();
        entry.lastEdit = now;
        if (!entry.firstEdit)
            entry.firstEdit = now;
        // Each edit puts the snapshot off, but not past LongestDelay from the first. With delays
        // of 2 s and 10 s, say, and edits from 0 s to 9 s, it is due at min(11, 10) = 10 s.
        const RecoveryClock::TimePoint due
            = std::min(now + QuietDelay, *entry.firstEdit + LongestDelay);
        // Never later than armed: a tick that comes early only arms again.
        if (!m_armedAt || due < *m_armedAt)
            Arm(due);
    } catch (...) {
        // Arm sets m_armedAt before it asks for the wake-up. Left set after a throw, it would make
        // later edits count on a tick that never comes.
        m_armedAt.reset();
    }
}

void RecoveryKeeper::Discard(int number)
{
    const auto found = m_entries.find(number);
    if (found == m_entries.end())
        return;
    Entry &entry = found->second;
    entry.capture.Stop();
    entry.firstEdit.reset();
    // Results of snapshots given to the writer earlier no longer match, so a late failure cannot
    // bring the notice back.
    ++entry.generation;
    // The removal goes through the writer, as the snapshots do: a file unlinked here could be put
    // back by a write still waiting there.
    if (entry.mayBeOnDisk && m_session.valid()) {
        SnapshotJob job;
        job.document = number;
        job.generation = entry.generation;
        job.folder = m_session.path();
        job.name = SnapshotName(number);
        job.remove = true;
        m_writer->Add(std::move(job));
    }
    entry.mayBeOnDisk = false;
    SetFailing(entry, false);
}

void RecoveryKeeper::Forget(int number)
{
    const auto found = m_entries.find(number);
    if (found == m_entries.end())
        return;
    // Must come before the erase, or the entry would stay in m_failingCount and the notice would
    // never clear.
    SetFailing(found->second, false);
    m_entries.erase(found);
}

void RecoveryKeeper::Tick()
{
    m_armedAt.reset();
    if (m_ended)
        return;
    const RecoveryClock::TimePoint now = m_clock->Now();
    for (auto &[number, entry] : m_entries) {
        if (entry.firstEdit && !entry.capture.Active()
            && std::min(entry.lastEdit + QuietDelay, *entry.firstEdit + LongestDelay) <= now)
            StartSnapshot(number, entry);
    }
    // After the loop, so that a capture just started gets its first step in this tick; Rearm then
    // goes by what both have left.
    StepCapture();
    Rearm();
}

void RecoveryKeeper::StartSnapshot(int number, Entry &entry)
{
    // Cleared before the folder is tried. If it stayed set after a failure, Rearm would find the
    // entry overdue and tick again without pause.
    entry.firstEdit.reset();
    // A document can be unchanged again by now, after an undo for instance; its older snapshot
    // then goes too.
    if (!entry.window->IsChanged()) {
        if (entry.mayBeOnDisk)
            Discard(number);
        return;
    }
    if (!HaveFolder()) {
        SetFailing(entry, true);
        return;
    }
    entry.capture.Start(entry.window->Document().Length());
}

void RecoveryKeeper::StepCapture()
{
    for (auto &[number, entry] : m_entries) {
        if (!entry.capture.Active())
            continue;
        try {
            if (entry.capture.CopySome(entry.window->Document(), BytesPerStep))
                Submit(number, entry);
        } catch (const std::bad_alloc &) {
            // A capture left active is due at once in Rearm, so the failed step would be repeated
            // on every tick.
            entry.capture.Stop();
            SetFailing(entry, true);
        }
        return; // one step a tick
    }
}

void RecoveryKeeper::Submit(int number, Entry &entry)
{
    const core::TextDocument &document = entry.window->Document();
    SnapshotContent content{entry.window->Caption(),
                            document.Anchor(),
                            document.Caret(),
                            entry.window->KnownFile(),
                            document.Format()};
    SnapshotJob job;
    job.document = number;
    job.generation = entry.generation;
    job.folder = m_session.path();
    job.name = SnapshotName(number);
    job.head = SnapshotHead(content, document.Length());
    job.tail = SnapshotTail();
    job.pieces = entry.capture.Take();
    // Everything up to now is in it.
    entry.firstEdit.reset();
    // Set when the job is given, not when it is written: a Discard in between must still send the
    // removal.
    entry.mayBeOnDisk = true;
    m_writer->Add(std::move(job));
}

void RecoveryKeeper::Arm(RecoveryClock::TimePoint at)
{
    m_armedAt = at;
    // Rounded up, since a wake-up before the due time would find nothing to do: 1.4 ms becomes 2
    // ms. A time already past gives 0.
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(at - m_clock->Now());
    m_clock->WakeIn(std::max(delay, std::chrono::milliseconds(0)), [this] { Tick(); });
}

void RecoveryKeeper::Rearm()
{
    std::optional<RecoveryClock::TimePoint> next;
    for (const auto &[number, entry] : m_entries) {
        std::optional<RecoveryClock::TimePoint> due;
        // Due now means a delay of 0, so a long document is copied in steps with the event loop
        // running between them.
        if (entry.capture.Active())
            due = m_clock->Now();
        else if (entry.firstEdit)
            due = std::min(entry.lastEdit + QuietDelay, *entry.firstEdit + LongestDelay);
        if (due && (!next || *due < *next))
            next = due;
    }
    if (next)
        Arm(*next);
    else
        m_clock->Cancel();
}

void RecoveryKeeper::WaitForWrites()
{
    m_writer->WaitUntilIdle();
    // The call queued by the writer's callback has not run yet, so the results are taken here;
    // when it does run it finds the list empty.
    TakeResults();
}

void RecoveryKeeper::TakeResults()
{
    std::vector<SnapshotResult> results;
    {
        const std::lock_guard lock(m_resultsMutex);
        // Taken out under the lock and handled after it: SetFailing emits a signal, and its
        // receivers should not run while the writer is kept waiting.
        results.swap(m_results);
    }
    for (const SnapshotResult &result : results) {
        const auto found = m_entries.find(result.document);
        if (found == m_entries.end() || found->second.generation != result.generation
            || result.remove)
            continue;
        // A failure is tried again at the next edit, which makes the entry due again.
        SetFailing(found->second, result.error != 0);
    }
}

void RecoveryKeeper::SetFailing(Entry &entry, bool failing)
{
    // Keeps each entry counted at most once.
    if (entry.failing == failing)
        return;
    entry.failing = failing;
    m_failingCount += failing ? 1 : -1;
    // Only the first failure and the last recovery are told. With two entries failing in turn the
    // count goes 0, 1, 2 and true is emitted at 1; on the way back false is emitted at 0.
    if (m_failingCount == (failing ? 1 : 0))
        emit FailingChanged(failing);
}

void RecoveryKeeper::EndSession()
{
    m_clock->Cancel();
    // From here on Tick starts nothing and Adopt refuses, so no new folder is made. The wait comes
    // before the removal, so that no write is under way in the folder while it is emptied.
    m_ended = true;
    m_writer->WaitUntilIdle();
    if (m_session.valid())
        RemoveFolder(m_session.path(), m_calls);
    // Last, because this lets go of the lock: until the folder is gone, another running copy could
    // take it for an abandoned one.
    m_session = SessionFolder();
}

} // namespace documents
