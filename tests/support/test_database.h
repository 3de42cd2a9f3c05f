#pragma once

#include "database/connection.h"

#include <QString>
#include <QTemporaryDir>

namespace kestrin::test {

// A fresh database made by the project's creation script in a temporary folder, on the
// embedded engine, removed again when the guard goes out of scope.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& path() const { return m_path; }
    // Embedded parameters: empty host, SYSDBA.
    db::ConnectionParams params() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace kestrin::test
