#pragma once

#include <QDateTime>
#include <QVariant>

#include <memory>
#include <vector>

namespace kestrin {

// A TIMESTAMP as read from the server, before it becomes a QDateTime in the system's
// time zone (as db::Statement::value gives it). Making that QDateTime costs more than
// reading the row, so a fetched list keeps the parts and makes it when a cell is read.
struct FetchedTimestamp {
    qint64 julianDay = 0;
    int msecs = 0;
    QDateTime toDateTime() const;
};

// The cached rows of a dataset, by raw row index. Values go in and come out as QVariant;
// how they are kept in between is the store's business.
class RowStore {
public:
    RowStore();
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    int size() const;
    void append(const std::vector<QVariant>& values);
    void insert(int row, const std::vector<QVariant>& values);
    void erase(int row);
    void clear();

    // Null for a column the row never had (a field defined after it was read).
    QVariant value(int row, int column) const;
    std::vector<QVariant> row(int row, int columns) const;
    void setRow(int row, const std::vector<QVariant>& values);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kestrin

Q_DECLARE_METATYPE(kestrin::FetchedTimestamp)
