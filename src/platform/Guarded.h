#pragma once
// The one way a window holds data of another window (its grid, its list, the window itself):
// a guarded pointer. It reads null from the moment its target is destroyed, so nothing is
// ever read or written through a pointer to a window that is gone; and the holder names what
// it does then (close, or let go and stay), which runs from the event loop once the target
// has gone, never inside the owner's destructor, and only while the holder still holds that
// target (a holder that took another target in the meantime is left alone).
//
//   m_grid.Reset(&list.grdPage, this, [this] { close(); });
//   if (m_grid) m_grid->...;
//
// A window never keeps a plain pointer or reference to another window's grid.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

template <class T>
class Guarded
{
public:
    Guarded() = default;
    explicit Guarded(T *target) { Reset(target); }
    Guarded(const Guarded &) = delete;
    Guarded &operator=(const Guarded &) = delete;
    ~Guarded() { Release(); }

    // Holds target (null: nothing). When it is destroyed, onGone runs in holder's thread while
    // holder lives and this still holds that target.
    void Reset(T *target = nullptr, const QObject *holder = nullptr, std::function<void()> onGone = {})
    {
        Release();
        m_ptr = target;
        m_held = target != nullptr;
        if (!target || !holder || !onGone)
            return;
        m_token = std::make_shared<int>(0);
        const std::weak_ptr<int> token = m_token;
        m_conn = QObject::connect(
            target, &QObject::destroyed, holder,
            [token, gone = std::move(onGone)] {
                if (!token.expired())
                    gone();
            },
            Qt::QueuedConnection);
    }
    // Lets go of the target without running onGone.
    void Release()
    {
        if (m_conn)
            QObject::disconnect(m_conn);
        m_conn = {};
        m_token.reset();
        m_ptr = nullptr;
        m_held = false;
    }

    T *get() const { return m_ptr.data(); }
    T *operator->() const { return m_ptr.data(); }
    T &operator*() const { return *m_ptr.data(); }
    explicit operator bool() const { return !m_ptr.isNull(); }
    // A target was held and has gone since.
    bool Lost() const { return m_held && m_ptr.isNull(); }

private:
    QPointer<T> m_ptr;
    QMetaObject::Connection m_conn;
    std::shared_ptr<int> m_token;
    bool m_held = false;
};
