#pragma once
// A stream cut into chunks that are made ready (converted, compressed) on helper threads,
// in order, while the thread that reads the stream goes on reading.

#include <QByteArray>
#include <QThread>
#include <QtGlobal>
#include <sched.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace DbAdoEngine
{
// Threads worth working on: the processors this program may run on, no more than most.
inline int ProcessorsWanted(int most)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int n = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : QThread::idealThreadCount();
    return qBound(1, n, most);
}

// The lock, the wake-up and the stop shared by the threads that work through the spans of one
// table and the one that writes them out in order.
struct SpanSync
{
    std::mutex mutex;
    std::condition_variable wake;
    bool stopped = false;
    // Stops every thread (called with the lock held); false, for the caller to give back.
    bool stop()
    {
        stopped = true;
        wake.notify_all();
        return false;
    }
    // After span w went out (the lock held again): *count, the spans written, moves on and the
    // readers waiting for room wake; false, every thread stopped, when out refused it.
    bool wentOut(bool written, int w, int *count)
    {
        if (!written)
            return stop();
        *count = w + 1;
        wake.notify_all();
        return true;
    }
};

// Chunks of a stream made ready for out (converted, packed) on helper threads while the
// calling thread goes on reading; out gets them in order on the calling thread. The helpers
// start with the second chunk, so that a small table costs no thread; without helpers a chunk
// is made ready where it is put.
class ChunkPipe
{
  public:
    using Make = std::function<QByteArray(const QByteArray &)>;
    ChunkPipe(int helpers, Make make, const std::function<bool(const QByteArray &)> &out)
        : m_helpers(helpers), m_window(2 * helpers + 1), m_make(std::move(make)), m_out(out)
    {
    }
    ChunkPipe(const ChunkPipe &) = delete;
    ChunkPipe &operator=(const ChunkPipe &) = delete;
    ~ChunkPipe()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread &t : m_threads)
            t.join();
    }

    // Takes the next chunk; false once out has failed (what follows is dropped).
    bool put(QByteArray raw)
    {
        if (m_failed)
            return false;
        if (m_helpers == 0)
            return give(m_make(raw));
        std::unique_lock lock(m_mutex);
        m_slots.push_back({std::move(raw), false});
        if (m_threads.empty() && m_slots.size() > 1)
            for (int i = 0; i < m_helpers; ++i)
                m_threads.emplace_back([this] { help(); });
        m_wake.notify_all();
        return drain(lock, qsizetype(m_window));
    }

    // Every chunk put given to out; false when out failed.
    bool finish()
    {
        if (m_helpers == 0 || m_failed)
            return !m_failed;
        std::unique_lock lock(m_mutex);
        // A single chunk is made ready here: no helper was started for it.
        if (m_threads.empty() && m_slots.size() == 1 && !m_slots.front().ready && m_claimed == m_base) {
            ++m_claimed;
            QByteArray made = m_make(m_slots.front().data);
            m_slots.front() = {std::move(made), true};
        }
        return drain(lock, 1);
    }

  private:
    struct Slot
    {
        QByteArray data;  // the raw chunk until a helper claims it, then what it made
        bool ready;
    };

    bool give(const QByteArray &made)
    {
        if (!made.isEmpty() && !m_out(made))
            m_failed = true;
        return !m_failed;
    }

    // Gives the ready chunks at the front to out, waiting while fewer than keep are ready
    // and at least keep are queued (keep 1: until the queue is empty).
    bool drain(std::unique_lock<std::mutex> &lock, qsizetype keep)
    {
        for (;;) {
            while (!m_slots.empty() && m_slots.front().ready) {
                const QByteArray made = std::move(m_slots.front().data);
                m_slots.pop_front();
                ++m_base;
                lock.unlock();
                const bool ok = give(made);
                lock.lock();
                if (!ok)
                    return false;
            }
            if (qsizetype(m_slots.size()) < keep)
                return true;
            m_wake.wait(lock);
        }
    }

    void help()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || m_claimed < m_base + qint64(m_slots.size()); });
            if (m_stop)
                return;
            const qint64 k = m_claimed++;
            const QByteArray raw = std::move(m_slots[size_t(k - m_base)].data);
            lock.unlock();
            QByteArray made = m_make(raw);
            lock.lock();
            // The front is popped only once ready, so slot k is still queued.
            m_slots[size_t(k - m_base)] = {std::move(made), true};
            m_wake.notify_all();
        }
    }

    const int m_helpers;
    const int m_window;  // chunks queued at most before the reader waits for out
    const Make m_make;
    const std::function<bool(const QByteArray &)> &m_out;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Slot> m_slots;
    qint64 m_base = 0;     // the number of the front slot: chunks given to out so far
    qint64 m_claimed = 0;  // the first chunk no helper has claimed
    std::vector<std::thread> m_threads;
    bool m_stop = false;
    bool m_failed = false;  // out failed; written by the calling thread only
};

} // namespace DbAdoEngine
