/*
 * Creates one template database per test program with the creation script, then gives each
 * TestDatabase its own copy in a private temporary folder, which the destructor removes; params()
 * points at that copy with no host.
 */
#include "test_database.h"

#include "data/database_creator.h"

#include <QFile>

#include <stdexcept>

namespace kestrin::test {

namespace {

// The script runs once per test program; every test then gets its own copy of the file.
QString templateDatabase()
{
    static QTemporaryDir dir;
    static QString path;
    // The path stays empty until creation succeeds, so if creation throws, a later call tries
    // again.
    if (path.isEmpty()) {
        if (!dir.isValid())
            throw std::runtime_error("Cannot create a temporary folder for the test database");
        db::ConnectionParams p;
        p.path = dir.filePath(QStringLiteral("template.fdb"));
        p.user = QStringLiteral("SYSDBA");
        createKestrinDatabase(p);
        path = p.path;
    }
    return path;
}

} // namespace

TestDatabase::TestDatabase()
{
    if (!m_dir.isValid())
        throw std::runtime_error("Cannot create a temporary folder for the test database");
    m_path = m_dir.filePath(QStringLiteral("kestrin_test.fdb"));
    // QFile::copy will not overwrite an existing file, but each guard has a fresh folder, so the
    // target never exists yet.
    if (!QFile::copy(templateDatabase(), m_path))
        throw std::runtime_error("Cannot copy the template database");
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

TestDatabase::~TestDatabase()
{
    QFile::remove(m_path);
}

db::ConnectionParams TestDatabase::params() const
{
    db::ConnectionParams p;
    p.path = m_path;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

} // namespace kestrin::test
