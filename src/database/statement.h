#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace kestrin::db {

class Connection;
class Transaction;

enum class ColumnType { Text, Integer, BigInt, Numeric, Double, Date, Time, Timestamp, Blob,
                        Boolean, Other };

struct ColumnInfo {
    QString name;     // alias as the select list names it
    QString field;    // underlying column, when there is one
    QString relation; // underlying table, when there is one
    ColumnType type = ColumnType::Other;
    int decimals = 0; // digits after the point for NUMERIC columns
    int length = 0;   // bytes for text columns
    int characters = 0; // declared length of text columns, in characters
    bool nullable = true;
};

// One prepared SQL statement with named parameters (":NAME").
//
// Values travel as QVariant: null is an invalid QVariant; integers are int or qlonglong;
// NUMERIC is kestrin::Decimal; text is QString; DATE is QDate, TIMESTAMP QDateTime,
// TIME QTime; BLOB columns arrive as db::BlobValue and are read on demand. Parameters
// accept the same types, plus QString or QByteArray for BLOB parameters; the server
// converts between compatible types exactly (text to NUMERIC, integer to NUMERIC...).
class Statement {
public:
    Statement(Connection& connection, Transaction& transaction, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QString& sql() const;
    bool isSelect() const;
    // False once its connection was attached anew (the server went away and came back):
    // the statement was prepared on the old attachment and must be prepared again.
    bool isOnCurrentAttachment() const;

    const QStringList& parameterNames() const;
    bool hasParameter(const QString& name) const;
    // Sets every use of the parameter; throws DatabaseError for an unknown name.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    void clearParams();

    int columnCount() const;
    const ColumnInfo& column(int index) const;
    // -1 when no column has that name (case-insensitive).
    int columnIndex(const QString& name) const;

    // Runs a statement that returns no rows, or an EXECUTE PROCEDURE whose outputs
    // are then read with value().
    void execute();
    // Opens the cursor of a select; read rows with fetch() and value().
    void open();
    bool fetch();
    void close();
    QVariant value(int column) const;
    QVariant value(const QString& column) const;
    // The current row's TIMESTAMP in the column as a Julian day and milliseconds into it,
    // without making a QDateTime; false when it is null or no timestamp. For bulk readers.
    bool timestampParts(int column, qint64& julianDay, int& msecs) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace kestrin::db
