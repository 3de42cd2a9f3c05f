#pragma once

// Internal to the generator: the state shared by the parts that write masters and jobs.

#include "firm_generator.h"
#include "firm_words.h"
#include "random.h"

#include "database/connection.h"
#include "database/statement.h"
#include "database/transaction.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

namespace kestrin::bench {

// Keys taken from one generator: read where it stands at the start, hand out the numbers
// after it, and move it on by as many at the end. The firm is written by one attachment
// alone, so nobody else draws in between; finish() checks that anyway.
class KeyRange {
public:
    explicit KeyRange(QString generator) : m_generator(std::move(generator)) {}
    void start(db::Connection& connection, db::Transaction& transaction);
    int next() { return int(m_base + ++m_used); }
    int last() const { return int(m_base + m_used); }
    void finish(db::Connection& connection, db::Transaction& transaction);

private:
    QString m_generator;
    qint64 m_base = 0;
    qint64 m_used = 0;
};

class FirmBuilder;

// One INSERT prepared once and run for every row. Plain INSERTs rather than the insert
// procedures: a row then costs one statement and only the columns that carry a value.
class TableWriter {
public:
    TableWriter(FirmBuilder& builder, const QString& table, const QStringList& columns);
    void set(const QString& column, const QVariant& value) { m_insert.setParam(column, value); }
    // Writes the row and clears the values for the next one.
    void write();

private:
    FirmBuilder& m_builder;
    QString m_table;
    db::Statement m_insert;
};

// Money in whole cents while the firm is made; Decimal only at the statement.
QVariant money(qint64 cents);
inline QString str(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
QString digits(Random& random, int count);
// Phone numbers are stored as digits only, as the windows store them.
QString cellNumber(Random& random);
QString landline(Random& random, const char* dialCode);
// A 13-digit identity number with a valid check digit.
QString identityNumber(Random& random, bool female);

struct EmployeeRow {
    int id = 0;
    QString name, surname, vehicle;
    bool plumber = false;
    int commissionBasisPoints = 0; // 750 = 7.50 %
    int locationId = 0;            // plumbers only: the van
};

struct ItemRow {
    int id = 0;
    const words::Item* word = nullptr;
    qint64 costCents = 0, sellCents = 0;
};

struct ClientRow {
    int id = 0;
    QString auditText; // as the client window records it: name, a blank, surname
    QString contact;   // who the plumber asks for on site
    QString geyserSerial, geyserCapacity;
};

struct InsurerRow {
    int id = 0;
    QString company;
};

class FirmBuilder {
public:
    FirmBuilder(db::Connection& connection, const FirmOptions& options, const Progress& progress);
    FirmSummary run();

    db::Connection& connection() { return m_connection; }
    db::Transaction& transaction() { return m_transaction; }
    // Counts a written row and commits every rowsPerCommit rows.
    void rowWritten(const QString& table);

private:
    friend class JobWriter;

    void checkEmpty();
    void readSettings();
    void say(const QString& line) const;
    Random randomFor(quint64 stream) const { return Random(m_options.seed, stream); }
    QDateTime at(const QDate& date, int minutes) const;

    // firm_masters.cpp
    void writeLookups();
    void writeEmployees();
    void writeInsurers();
    void writeSuppliers();
    void writeItems();
    void writeLocations();
    void writeClients();
    void writeAudit(TableWriter& audit, const QString& description, const QString& record,
                    const QDateTime& when);

    // firm_jobs.cpp
    void writeJobsAndStock();

    db::Connection& m_connection;
    db::Transaction m_transaction;
    FirmOptions m_options;
    Progress m_progress;

    std::map<QString, std::unique_ptr<KeyRange>> m_keys;
    KeyRange& keys(const QString& generator);

    std::vector<QString> m_tableOrder;
    std::map<QString, qint64> m_rowCounts;
    int m_uncommitted = 0;

    // Read from the starting rows.
    int m_privateInsurerId = 0;
    int m_unallocatedId = 0;
    int m_storeroomId = 0;
    qint64 m_taxBasisPoints = 1500;
    QString m_quoteLetter = QStringLiteral("Q");
    QString m_invoiceLetter = QStringLiteral("INV");
    QString m_userName = QStringLiteral("Admin");

    std::vector<EmployeeRow> m_employees;
    std::vector<ItemRow> m_items;
    std::vector<ClientRow> m_clients;
    std::vector<InsurerRow> m_insurers; // the private one first
    std::vector<int> m_suppliers;
    QDate m_firstDay; // the day the firm's records start
};

} // namespace kestrin::bench
