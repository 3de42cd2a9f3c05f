#pragma once

#include "reports/engine/query_def.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace kestrin::reports {

// The rows a layout reads: a cursor per dataset, named as the template names them
// ("qry_Settings", "DataAccess.dt_Job_Card_Inventory"); dataset and field names compare
// without regard to case. Linked datasets follow their master: after the main dataset moves,
// first() on a sub-detail's dataset gives that dataset's rows for the master's current row.
// An unknown dataset has no rows, an unknown field reads as null.
class ReportData {
public:
    virtual ~ReportData() = default;

    virtual int rowCount(const QString& dataset) const = 0;
    virtual void first(const QString& dataset) = 0;
    virtual void next(const QString& dataset) = 0;
    virtual bool atEnd(const QString& dataset) const = 0;
    // The current row's value; null QVariant for null, an unknown field or no current row.
    // Money arrives as kestrin::Decimal, dates as QDate/QDateTime, blobs as QByteArray.
    virtual QVariant value(const QString& dataset, const QString& field) const = 0;
    // The current row number of a dataset (0-based), -1 when it has none.
    virtual int currentRow(const QString& dataset) const = 0;
    // Puts the cursor back on a row it has already been on (the count of next() since first()).
    virtual void seek(const QString& dataset, int position) = 0;
};

// Rows of a dataset that come from another thread while a layout reads the first ones. The
// feeding thread holds this and nothing else of the report data.
class RowArrival {
public:
    using Row = QVariantList;
    void add(QList<Row> rows);
    // No more rows; a failure is raised to the reader once it has read what came before.
    void finish(std::exception_ptr failure = {});

private:
    friend class MemoryReportData;
    // Waits until more rows have come or the last has; false once none will.
    bool takeInto(QList<Row>& rows);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<Row> m_pending;
    bool m_finished = false;
    std::exception_ptr m_failure;
};

// Remembers what a name spelled a certain way stands for. A layout passes the same few
// strings, from its template, hundreds of thousands of times: each is first looked for by
// its very buffer (the memo holds a copy, so no other text can take that buffer's place),
// then by its letters.
template <typename T> class SpellingMemo {
public:
    const T* find(const QString& spelling) const
    {
        for (const auto& [known, value] : m_recent)
            if (known.constData() == spelling.constData() && known.size() == spelling.size())
                return &value;
        auto it = m_all.constFind(spelling);
        if (it == m_all.constEnd())
            return nullptr;
        if (m_recent.size() < recentCount)
            m_recent.emplace_back(spelling, it.value());
        return &it.value();
    }
    void insert(const QString& spelling, const T& value) { m_all.insert(spelling, value); }

private:
    static constexpr std::size_t recentCount = 24;
    mutable std::vector<std::pair<QString, T>> m_recent;
    QHash<QString, T> m_all;
};

// Rows held in memory: for tests and for data that a caller has already fetched. A dataset
// may be linked to a master dataset by a pair of fields: it then shows only the rows whose
// child field equals the master's current value, as a data-module detail dataset does.
class MemoryReportData : public ReportData {
public:
    using Row = QVariantList;

    void addDataset(const QString& dataset, const QStringList& fields, const QList<Row>& rows);
    void addCalculatedField(const QString& dataset, const CalculatedField& field);
    void linkDataset(const QString& detail, const QString& master, const QString& masterField,
                     const QString& detailField);
    // A dataset whose rows arrive through the returned handle, from any thread. Reading it
    // waits for a row that has not come yet; rowCount() waits for the last one.
    std::shared_ptr<RowArrival> addArrivingDataset(const QString& dataset,
                                                   const QStringList& fields);

    int rowCount(const QString& dataset) const override;
    void first(const QString& dataset) override;
    void next(const QString& dataset) override;
    bool atEnd(const QString& dataset) const override;
    QVariant value(const QString& dataset, const QString& field) const override;
    int currentRow(const QString& dataset) const override;
    void seek(const QString& dataset, int position) override;

private:
    struct Table {
        QStringList fields;                          // upper case
        mutable QList<Row> rows;                     // grows from the arrival while it lasts
        mutable std::shared_ptr<RowArrival> arrival; // null once every row is in rows
        QList<CalculatedField> calculated;
        QString master, masterField, detailField; // upper case, empty when not linked
        int position = 0;                         // index into visibleRows()
        // A layout asks for the same few names hundreds of thousands of times, spelled as
        // its template spells them: each spelling is folded to a column once.
        mutable SpellingMemo<int> columnBySpelling;
        // A linked dataset's rows for the master value they were last worked out for.
        mutable QVariant visibleKey;
        mutable QList<int> visible;
        mutable bool visibleKnown = false;
    };
    const QList<int>& visibleRows(const Table& table) const;
    // Whether the table has a row of that index, waiting for it while rows still arrive.
    bool hasRow(const Table& table, qsizetype index) const;
    int column(const Table& table, const QString& field) const;
    QVariant rawValue(const Table& table, int row, const QString& field) const;
    const Table* find(const QString& dataset) const;
    Table* find(const QString& dataset);

    // Tables by upper-case name; held by pointer so a spelling can point at one.
    std::vector<std::unique_ptr<Table>> m_tables;
    QHash<QString, Table*> m_byName;
    mutable SpellingMemo<Table*> m_bySpelling;
};

} // namespace kestrin::reports
