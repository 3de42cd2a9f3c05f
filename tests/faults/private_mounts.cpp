/*
 * Moves the test process into a mount namespace of its own and mounts size-limited tmpfs file
 * systems there, so full-disk and read-only faults can be staged in a temporary folder.
 * enterPrivateMounts has to succeed before any SmallDisk is made, because the SmallDisk
 * constructor mounts over its folder and throws if that fails. hasPrivateMounts reads the flag
 * that enterPrivateMounts sets. A SmallDisk can be filled to its last byte or remounted read-only,
 * and it is detached when destroyed.
 */
#include "private_mounts.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <stdexcept>
#include <sys/mount.h>
#include <unistd.h>

namespace kestrin::test {

namespace {

// A function-local static is initialized on first use, so the flag is ready even when
// enterPrivateMounts runs from another file's static initializer.
bool& entered()
{
    static bool value = false;
    return value;
}

bool writeProcFile(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

[[noreturn]] void fail(const char* what)
{
    // This reads errno, so it must be called straight after the failing system call, before
    // anything else can change errno.
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

} // namespace

bool enterPrivateMounts()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        // Without the right to mount, a user namespace of our own brings it.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        // The kernel lets an unprivileged process write gid_map only after setgroups is denied.
        writeProcFile("/proc/self/setgroups", "deny");
        // Maps root inside the namespace to the caller's own id, one id each way (for example "0
        // 1000 1"), which grants mount rights inside the namespace only.
        if (!writeProcFile("/proc/self/uid_map",
                           QByteArray("0 ") + QByteArray::number(uid) + " 1") ||
            !writeProcFile("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1"))
            return false;
    }
    // Nothing mounted here may reach the rest of the system.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    // The flag is set only after the propagation change succeeded, so hasPrivateMounts stays false
    // on every failing path.
    entered() = true;
    return true;
}

bool hasPrivateMounts()
{
    return entered();
}

SmallDisk::SmallDisk(qint64 bytes)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", 0, options.constData()) !=
        0)
        fail("mount tmpfs");
}

// MNT_DETACH unmounts even while files on the disk are still open. It runs before m_dir is
// destroyed, so the folder is removed from the disk underneath.
SmallDisk::~SmallDisk()
{
    ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

QStringList SmallDisk::files() const
{
    QStringList names = QDir(path()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("filler"));
    return names;
}

void SmallDisk::fill()
{
    const QByteArray name = QFile::encodeName(filePath(QStringLiteral("filler")));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        fail("create the filler");
    const QByteArray block(4096, 'x');
    // 4096-byte blocks go in until a write fails or writes nothing. Single bytes then take up what
    // is left of the last partial block.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // Then byte by byte, to the very last one.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
}

void SmallDisk::makeReadOnly()
{
    if (::mount(nullptr, QFile::encodeName(path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                nullptr) != 0)
        fail("remount read-only");
}

} // namespace kestrin::test
