#pragma once
// A disk that is really full, for tests of what a write that runs out of room says and leaves:
// work runs in a child process that sees folder as a memory disk of its own of the given size,
// mounted in a mount namespace of the child alone (in a user namespace of its own, where the
// user may not mount otherwise). The child is a copy of the test: work may use the test's
// connections' settings and fakes, and gives back a text.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// What work gave back, or "SKIP <why>" where the system lets no test make such a disk.
inline QByteArray OnSmallDisk(const QString &folder, qint64 bytes, const std::function<QByteArray()> &work)
{
    int out[2];
    if (::pipe(out) != 0)
        return "SKIP no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "SKIP no child process";
    if (child == 0) {
        ::close(out[0]);
        const auto say = [&](const QByteArray &text) {
            for (qsizetype at = 0; at < text.size();) {
                const ssize_t n = ::write(out[1], text.constData() + at, size_t(text.size() - at));
                if (n <= 0)
                    break;
                at += n;
            }
            _exit(0);
        };
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0)
            say("SKIP no mount namespace of its own");
        if (uid != 0) {
            const auto put = [](const char *path, const QByteArray &text) {
                QFile f(QString::fromLatin1(path));
                return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
            };
            if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
                || !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
                say("SKIP no user namespace of its own");
        }
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                       ("size=" + QByteArray::number(bytes)).constData())
                   != 0)
            say("SKIP no disk of its own");
        say(work());
    }
    ::close(out[1]);
    QByteArray said;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        said.append(buf, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return "the child ended by signal " + QByteArray::number(WIFSIGNALED(status) ? WTERMSIG(status) : -1) + ": " + said;
    return said;
}
