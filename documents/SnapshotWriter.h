// The thread that puts snapshots on disk, so that writing a large document is never felt while
// typing. Each is written as a save writes a file: a temporary file beside it, every byte, a
// flush, a rename over the old snapshot and a flush of the folder; a failure at any step leaves
// the old snapshot as it was and no temporary file.
#pragma once

#include "core/TextCapture.h"
#include "documents/DiskCalls.h"

#include <QByteArray>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace documents {

struct SnapshotJob
{
    int document = 0; // who asked, handed back with the result
    int generation = 0;
    QByteArray folder;
    QByteArray name;
    bool remove = false; // else write head, pieces, tail
    std::string head;
    std::vector<core::TextCapture::Piece> pieces;
    std::string tail;
};

struct SnapshotResult
{
    int document = 0;
    int generation = 0;
    bool remove = false;
    int error = 0; // errno, or 0
};

// Writes one snapshot on the calling thread; gives errno or 0.
int WriteSnapshotFile(const SnapshotJob &job, const DiskCalls &calls);

class SnapshotWriter final
{
public:
    // done is called on the writer's thread after each job.
    SnapshotWriter(DiskCalls calls, std::function<void(const SnapshotResult &)> done);
    ~SnapshotWriter(); // finishes the jobs already given
    SnapshotWriter(const SnapshotWriter &) = delete;
    SnapshotWriter &operator=(const SnapshotWriter &) = delete;

    // Jobs for one document run in the order given; a write still waiting is replaced by a
    // later job for the same document.
    void Add(SnapshotJob job);
    // Blocks until every job given has run.
    void WaitUntilIdle();

private:
    void Run();

    DiskCalls m_calls;
    std::function<void(const SnapshotResult &)> m_done;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<SnapshotJob> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace documents
