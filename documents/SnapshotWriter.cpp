// The snapshot writer's queue and its one write.
#include "documents/SnapshotWriter.h"

#include "documents/PosixFile.h"
#include "documents/SideFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace documents {

// Puts document snapshots on disk from one background thread, fed by a queue. Add queues a job and
// wakes Run, which takes jobs from the front, writes or removes each file with the mutex released,
// and reports the result through m_done. The mutex guards the queue and both flags.
int WriteSnapshotFile(const SnapshotJob &job, const DiskCalls &calls)
{
    SaveTarget target;
    target.folder = job.folder;
    target.name = job.name;
    if (job.remove) {
        // A snapshot already gone counts as removed.
        if (::unlink(target.path().constData()) != 0 && errno != ENOENT)
            return errno;
        return SyncFolder(job.folder, calls);
    }
    LockedFile temporary = CreateTemporary(target, S_IRUSR | S_IWUSR);
    if (!temporary.fd.valid())
        return temporary.error;
    const auto write = [&](int fd) {
        int error = WriteAll(fd, job.head, calls);
        for (std::size_t n = 0; !error && n < job.pieces.size(); ++n)
            error = WriteAll(fd, job.pieces[n].View(), calls);
        return error ? error : WriteAll(fd, job.tail, calls);
    };
    if (const int error = ReplaceWithTemporary(temporary, target, write, calls))
        return error;
    return SyncFolder(job.folder, calls);
}

// m_thread is declared last, so Run starts with every other member already built.
SnapshotWriter::SnapshotWriter(DiskCalls calls, std::function<void(const SnapshotResult &)> done)
    : m_calls(std::move(calls))
    , m_done(std::move(done))
    , m_thread([this] { Run(); })
{}

SnapshotWriter::~SnapshotWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SnapshotWriter::Add(SnapshotJob job)
{
    {
        const std::lock_guard lock(m_mutex);
        // Only a write still queued is dropped, and m_done never hears of it; removals stay. With
        // writes for documents 7 and 8 waiting, a new job for 7 leaves 8, then 7.
        const auto waiting = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const SnapshotJob &j) {
            return j.document == job.document && !j.remove;
        });
        if (waiting != m_jobs.end())
            m_jobs.erase(waiting);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void SnapshotWriter::WaitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough, since the running job has already left it. Waiting here from
    // within m_done would never end.
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void SnapshotWriter::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // Checking the queue rather than m_stopping lets the destructor's join wait for the
        // remaining jobs.
        if (m_jobs.empty())
            return; // stopping, and nothing left
        SnapshotJob job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();
        const SnapshotResult result{
            job.document, job.generation, job.remove, WriteSnapshotFile(job, m_calls)};
        job = {}; // the pieces go before the next job waits
        m_done(result);
        lock.lock();
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

} // namespace documents
