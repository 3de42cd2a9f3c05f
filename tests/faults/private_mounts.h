#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kestrin::test {

// Small file systems for the tests of full disks and read-only folders, mounted in a mount
// namespace of the test program's own, so that no one else ever sees them and they go
// with the program.

// Takes the namespace; it must run before the program starts a thread (from a static
// initializer). False where the system does not allow it.
bool enterPrivateMounts();
bool hasPrivateMounts();

// An empty tmpfs of a given size over a temporary folder, unmounted when destroyed.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes = 1 << 20);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // Files on it, the filler aside.
    QStringList files() const;
    // Fills it up to its last byte.
    void fill();
    // Makes it read-only, files and all.
    void makeReadOnly();

private:
    QTemporaryDir m_dir;
};

} // namespace kestrin::test
