#pragma once

#include "dataset/field.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kestrin {

namespace db {
class Connection;
class Transaction;
class Statement;
} // namespace db

class RowStore;

enum class DatasetState { Inactive, Browse, Edit, Insert };

// What a change announced by structureAboutToChange()/structureChanged() does to the
// visible rows: a new set altogether, or one row inserted or removed at a position.
struct RowsChange {
    enum Kind { Reset, Insert, Remove };
    Kind kind = Reset;
    int row = -1;
};

enum class DatasetEvent {
    AfterOpen,
    AfterScroll,
    BeforeEdit,
    AfterInsert, // a new row was started: set its defaults here
    BeforePost,
    AfterPost,
    AfterCancel,
    BeforeDelete,
    AfterDelete,
    CalcFields, // compute calculated fields of the row being calculated
};

// A read-only view of one cached row, for client-side filters.
class RecordView {
public:
    RecordView(const Dataset& dataset, int rawRow) : m_dataset(dataset), m_row(rawRow) {}
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;

private:
    const Dataset& m_dataset;
    int m_row;
};

// A cached result set with a current row, in the manner of the classic data-aware
// datasets: SQL held as lines, named parameters, browse/edit/insert states, insert,
// modify, delete and refresh statements, hooks, master/detail links and a client-side
// filter. Every window binds to these through DatasetModel and FieldBinding.
class Dataset : public QObject {
    Q_OBJECT
public:
    using Hook = std::function<void(Dataset&)>;
    using Filter = std::function<bool(const RecordView&)>;

    explicit Dataset(QString name, QObject* parent = nullptr);
    ~Dataset() override;

    const QString& name() const { return m_name; }
    void setDatabase(db::Connection* connection, db::Transaction* transaction);
    db::Connection* connection() const { return m_connection; }
    db::Transaction* transaction() const { return m_transaction; }

    // --- SQL -----------------------------------------------------------------------------
    // The select as lines; helpers may rewrite single lines. Changes apply on the next open.
    QStringList& sql() { return m_sql; }
    const QStringList& sql() const { return m_sql; }
    void setSql(const QStringList& lines) { m_sql = lines; }
    QString selectText() const { return m_sql.join(u'\n'); }
    // Parameters take field values by name; OLD_<field> takes the value before the edit.
    void setInsertSql(const QString& sql) { m_insertSql = sql; }
    void setModifySql(const QString& sql) { m_modifySql = sql; }
    void setDeleteSql(const QString& sql) { m_deleteSql = sql; }
    void setRefreshSql(const QString& sql) { m_refreshSql = sql; }
    const QString& insertSql() const { return m_insertSql; }
    const QString& modifySql() const { return m_modifySql; }
    const QString& deleteSql() const { return m_deleteSql; }
    const QString& refreshSql() const { return m_refreshSql; }
    // Re-read the row with the refresh statement after every post.
    void setRefreshAfterPost(bool on) { m_refreshAfterPost = on; }
    bool refreshAfterPost() const { return m_refreshAfterPost; }

    // Parameters of the select that no master supplies.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;

    // --- master/detail --------------------------------------------------------------------
    // Parameters of the select named like a master field take that field's value from the
    // master's current row; the detail re-opens whenever the master moves, closes with it
    // and opens again when the master does.
    void setMaster(Dataset* master);
    Dataset* master() const { return m_master; }
    // Opens again on every move of the master, even after it was closed on purpose.
    void setReopenWithMaster(bool on) { m_reopenWithMaster = on; }

    // --- fields ------------------------------------------------------------------------
    // Declares a field before the first open, to give it a label, a mask or a required mark.
    Field& defineField(const QString& name);
    Field& addCalculatedField(const QString& name, db::ColumnType type, int decimals = 0);
    Field* findField(const QString& name) const;
    // Throws DatasetError when there is no such field.
    Field& field(const QString& name) const;
    Field& fieldAt(int index) const { return *m_fields.at(size_t(index)); }
    int fieldCount() const { return int(m_fields.size()); }
    QVariant value(const QString& name) const { return field(name).value(); }

    // --- life cycle ----------------------------------------------------------------------
    // A dataset that reads its rows on first use: open() only prepares the select and
    // learns its fields; the rows are read when something first asks for one (a count, a
    // value, a move, an edit). Meant for lists that grow with the firm and that few
    // windows show, so that opening everything at login stays quick.
    void setFetchOnFirstUse(bool on) { m_fetchOnFirstUse = on; }
    bool fetchOnFirstUse() const { return m_fetchOnFirstUse; }
    // Open, and its rows are in the cache (false while they wait for their first use).
    bool hasFetched() const { return isActive() && !m_fetchPending; }
    void open();
    void close();
    bool isActive() const { return m_state != DatasetState::Inactive; }
    // Re-runs the select and returns to the same row position (or the last row).
    void refresh();
    DatasetState state() const { return m_state; }
    bool isEditing() const
    {
        return m_state == DatasetState::Edit || m_state == DatasetState::Insert;
    }

    // --- navigation (positions count visible rows, from 0) ---------------------------------
    int recordCount() const
    {
        fetchIfPending();
        return int(m_visible.size());
    }
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const
    {
        fetchIfPending();
        return m_current;
    }
    bool bof() const
    {
        fetchIfPending();
        return m_bof;
    }
    bool eof() const
    {
        fetchIfPending();
        return m_eof;
    }
    void first();
    void last();
    void next();
    void prior();
    // Moving while editing posts the row first, as data-aware lists do.
    void moveTo(int row);
    int bookmark() const { return recNo(); }
    void gotoBookmark(int bookmark);
    bool locate(const QString& fieldName, const QVariant& value);

    // --- editing -------------------------------------------------------------------------
    void append();
    void insert() { append(); }
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    bool isModified() const { return m_modified; }

    // --- hooks -----------------------------------------------------------------------------
    int addHook(DatasetEvent event, Hook hook);
    void removeHook(int id);

    // --- client-side filter ------------------------------------------------------------
    void setFilter(Filter filter);
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }

    // --- row access for views and filters (row = visible position) -------------------------
    QVariant rowValue(int row, int fieldIndex) const;
    QVariant rawValue(int rawRow, int fieldIndex) const;

    // Field access goes through these; Field is a thin handle.
    QVariant currentValue(int fieldIndex) const;
    QVariant currentOldValue(int fieldIndex) const;
    void setCurrentValue(int fieldIndex, const QVariant& value);

    // The change structureAboutToChange() announces; a reset once it has been made.
    const RowsChange& pendingChange() const { return m_pendingChange; }

signals:
    // Sent around every change to the visible rows or the fields; pendingChange() tells
    // a single inserted or removed row from a new set of rows.
    void structureAboutToChange();
    void structureChanged();
    void currentChanged(int row);
    void rowChanged(int row);
    void stateChanged(kestrin::DatasetState state);
    void fieldChanged(kestrin::Field* field);

private:
    struct Record {
        std::vector<QVariant> values;
    };

    void fetchIfPending() const
    {
        if (m_fetchPending)
            const_cast<Dataset*>(this)->fetchPendingRows();
    }
    void fetchPendingRows();
    bool canWaitForFirstUse() const;
    void runHooks(DatasetEvent event);
    void setState(DatasetState state);
    db::Statement& statementFor(std::unique_ptr<db::Statement>& slot, const QString& sql);
    void bindFieldParams(db::Statement& statement, const Record& record, const Record* old);
    std::unique_ptr<RowStore> fetchRecords();
    // Prepares the select and maps its columns to fields (defining any not yet known).
    db::Statement& prepareSelect(std::vector<int>& columnToField);
    void readRow(db::Statement& statement, const std::vector<int>& columnToField, Record& into);
    void calculate(Record& record);
    void rebuildVisible();
    void setCurrent(int row, bool notify);
    void masterMoved();
    // Raw index of the current row; -1 when there is none.
    int currentRaw() const;
    Record currentRow() const;
    void storeCurrentRow(const Record& record);
    // A master that waits for its first use has its followers wait with it.
    void detailsFollowWaitingMaster();
    void checkRequired();
    // Drops the current row from the cache (the caller announces the change).
    void removeCurrentRecord();
    void clearStatements();
    // Announces one row inserted or removed at a visible position around the change.
    void changeOneRow(RowsChange::Kind kind, int row, const std::function<void()>& change);

    QString m_name;
    db::Connection* m_connection = nullptr;
    db::Transaction* m_transaction = nullptr;
    QStringList m_sql;
    QString m_insertSql, m_modifySql, m_deleteSql, m_refreshSql;
    bool m_refreshAfterPost = false;
    std::map<QString, QVariant> m_params;
    Dataset* m_master = nullptr;
    std::vector<QMetaObject::Connection> m_masterConnections;
    bool m_closedByMaster = false;
    bool m_fetchOnFirstUse = false;
    bool m_reopenWithMaster = false;
    bool m_fetchPending = false; // open, rows not read yet
    RowsChange m_pendingChange;

    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldIndex; // capitalised name -> index in m_fields
    std::unique_ptr<RowStore> m_rows;
    std::vector<Dataset*> m_details; // datasets whose master this is
    std::vector<int> m_visible; // raw indices of rows that pass the filter
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    DatasetState m_state = DatasetState::Inactive;
    bool m_modified = false;
    std::optional<Record> m_oldRecord; // row before the edit, for OLD_ parameters and cancel
    Record* m_calcRecord = nullptr;   // row being calculated inside a CalcFields hook

    std::vector<std::pair<int, std::pair<DatasetEvent, Hook>>> m_hooks;
    int m_nextHookId = 1;
    Filter m_filter;
    bool m_filtered = false;

    std::unique_ptr<db::Statement> m_selectStatement, m_insertStatement, m_modifyStatement,
        m_deleteStatement, m_refreshStatement;
    QString m_preparedSelect;
};

} // namespace kestrin
