/*
 * Keeps a select's result in a RowStore cache and moves a current position over it, with editing,
 * write-back statements, hooks and master/detail following. open() prepares the select through
 * prepareSelect, reads rows with fetchRecords, builds m_visible (the raw indices that pass the
 * filter) and sets the position; when reading can wait, m_fetchPending defers it, and every reader
 * calls fetchIfPending first. Edits go into the cached row, with m_oldRecord holding the row as it
 * was before; post() binds and runs the insert or modify statement and stores the result. During
 * CalcFields hooks, m_calcRecord sends field reads and writes to the row being computed instead of
 * the cache. Changes to the visible rows are always wrapped in
 * structureAboutToChange/structureChanged.
 */
#include "dataset.h"

#include "database/connection.h"
#include "database/database_error.h"
#include "database/statement.h"
#include "database/transaction.h"
#include "dataset_error.h"
#include "row_store.h"

#include <algorithm>
#include <functional>

namespace kestrin {

// Looks the field up through field(), so an unknown name throws; reads by raw index because
// filters run over raw rows while m_visible is being rebuilt.
QVariant RecordView::value(const QString& field) const
{
    return m_dataset.rawValue(m_row, m_dataset.field(field).index());
}

QString RecordView::text(const QString& field) const
{
    return variantToText(value(field));
}

// The row store exists from construction and is only ever replaced by another store, so m_rows is
// never null, even before the first open.
Dataset::Dataset(QString name, QObject* parent)
    : QObject(parent), m_name(std::move(name)), m_rows(std::make_unique<RowStore>())
{
    setObjectName(m_name);
}

// Unlinking from the master first removes this dataset from the master's detail list and drops its
// signal connections; each detail then loses its master pointer, so it keeps no pointer to this
// dataset once it is gone.
Dataset::~Dataset()
{
    setMaster(nullptr);
    for (Dataset* detail : m_details)
        detail->m_master = nullptr;
}

// Cached statements belong to the old connection and transaction, so all of them are dropped;
// statementFor prepares them again on their next use.
void Dataset::setDatabase(db::Connection* connection, db::Transaction* transaction)
{
    clearStatements();
    m_connection = connection;
    m_transaction = transaction;
}

void Dataset::clearStatements()
{
    m_selectStatement.reset();
    m_insertStatement.reset();
    m_modifyStatement.reset();
    m_deleteStatement.reset();
    m_refreshStatement.reset();
}

void Dataset::setParam(const QString& name, const QVariant& value)
{
    // Stored in capitals, so setParam("id") and param("ID") reach the same entry; a name never set
    // reads back as a null QVariant.
    m_params[name.toUpper()] = value;
}

QVariant Dataset::param(const QString& name) const
{
    const auto it = m_params.find(name.toUpper());
    return it == m_params.end() ? QVariant() : it->second;
}

// ---------------------------------------------------------------------------------------
// fields

Field& Dataset::defineField(const QString& name)
{
    // An existing field is returned unchanged, so a field declared before open and then returned
    // by the select stays one entry; a new field's index is also its slot in every Record's
    // values.
    if (Field* f = findField(name))
        return *f;
    m_fields.push_back(std::make_unique<Field>(this, name.toUpper(), int(m_fields.size())));
    m_fieldIndex.insert(m_fields.back()->name(), m_fields.back()->index());
    return *m_fields.back();
}

Field& Dataset::addCalculatedField(const QString& name, db::ColumnType type, int decimals)
{
    // May convert a field that is already defined; calculated fields are skipped by checkRequired
    // and refused by setCurrentValue, and they get their values only inside CalcFields hooks.
    Field& f = defineField(name);
    f.m_calculated = true;
    f.m_type = type;
    f.m_decimals = decimals;
    return f;
}

Field* Dataset::findField(const QString& name) const
{
    // Names are kept in capitals; most callers already write them so.
    auto it = m_fieldIndex.constFind(name);
    // "name" misses the exact lookup and is found as "NAME" on the second try; nullptr comes only
    // after both lookups miss.
    if (it == m_fieldIndex.constEnd())
        it = m_fieldIndex.constFind(name.toUpper());
    return it == m_fieldIndex.constEnd() ? nullptr : m_fields[size_t(*it)].get();
}

Field& Dataset::field(const QString& name) const
{
    if (Field* f = findField(name))
        return *f;
    throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name), name);
}

// ---------------------------------------------------------------------------------------
// hooks and state

int Dataset::addHook(DatasetEvent event, Hook hook)
{
    // Ids start at 1 and only grow, so a removed id is not handed out again, and removing a stale
    // id erases nothing.
    const int id = m_nextHookId++;
    m_hooks.push_back({id, {event, std::move(hook)}});
    return id;
}

void Dataset::removeHook(int id)
{
    std::erase_if(m_hooks, [id](const auto& h) { return h.first == id; });
}

void Dataset::runHooks(DatasetEvent event)
{
    // Copy: a hook may add or remove hooks.
    const auto hooks = m_hooks;
    // Hooks for the event run in the order they were added; an exception from one stops the rest.
    for (const auto& [id, entry] : hooks)
        if (entry.first == event)
            entry.second(*this);
}

void Dataset::setState(DatasetState state)
{
    // Signals only on a real change; open, close, append and cancel set m_state directly and emit
    // stateChanged themselves.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

// ---------------------------------------------------------------------------------------
// statements

db::Statement& Dataset::statementFor(std::unique_ptr<db::Statement>& slot, const QString& sql)
{
    if (!m_connection || !m_transaction)
        throw DatasetError(QStringLiteral("%1: no database connection").arg(m_name));
    // A cached statement is reused while its SQL text matches and it sits on the current
    // attachment; after the select lines are edited the text differs, and a fresh statement is
    // prepared.
    if (!slot || slot->sql() != sql || !slot->isOnCurrentAttachment())
        slot = std::make_unique<db::Statement>(*m_connection, *m_transaction, sql);
    return *slot;
}

void Dataset::bindFieldParams(db::Statement& statement, const Record& record, const Record* old)
{
    // OLD_X, when X is a field, takes X from the old record, or from the row itself when old is
    // null; a name matching a field takes the row's value; anything else falls back to setParam.
    // With OLD_ID and ID, the old key finds the row and the new key is written.
    for (const QString& name : statement.parameterNames()) {
        if (name.startsWith(QLatin1String("OLD_"))) {
            if (const Field* f = findField(name.mid(4))) {
                const Record& source = old ? *old : record;
                statement.setParam(name, source.values[size_t(f->index())]);
                continue;
            }
        }
        if (const Field* f = findField(name))
            statement.setParam(name, record.values[size_t(f->index())]);
        else
            statement.setParam(name, param(name));
    }
}

void Dataset::readRow(db::Statement& statement, const std::vector<int>& columnToField,
                      Record& into)
{
    // The record is reused for every row, so all values are cleared first, and fields the select
    // does not return, such as calculated ones, start null.
    into.values.resize(m_fields.size());
    for (QVariant& value : into.values)
        value.clear();
    for (size_t c = 0; c < columnToField.size(); ++c) {
        QVariant& value = into.values[size_t(columnToField[c])];
        FetchedTimestamp ts;
        // For a timestamp field that the statement can split into a julian day and milliseconds,
        // the record holds a FetchedTimestamp; currentValue turns it into a date-time when a
        // CalcFields hook reads it.
        if (m_fields[size_t(columnToField[c])]->type() == db::ColumnType::Timestamp &&
            statement.timestampParts(int(c), ts.julianDay, ts.msecs))
            value = QVariant::fromValue(ts);
        else
            value = statement.value(int(c));
    }
}

void Dataset::calculate(Record& record)
{
    // Without any CalcFields hook, nothing is done.
    if (std::none_of(m_hooks.begin(), m_hooks.end(),
                     [](const auto& h) { return h.second.first == DatasetEvent::CalcFields; }))
        return;
    // The previous pointer is restored on both paths, so a nested calculation unwinds to the outer
    // record and an exception leaves no dangling pointer.
    Record* previous = m_calcRecord;
    m_calcRecord = &record;
    try {
        runHooks(DatasetEvent::CalcFields);
    } catch (...) {
        m_calcRecord = previous;
        throw;
    }
    m_calcRecord = previous;
}

// ---------------------------------------------------------------------------------------
// life cycle

db::Statement& Dataset::prepareSelect(std::vector<int>& columnToField)
{
    db::Statement& select = statementFor(m_selectStatement, selectText());
    columnToField.clear();
    // columnToField[c] is the field index of column c: columns (ID, NAME), with NAME declared
    // first, give [1, 0]. Each field takes its column's metadata.
    for (int c = 0; c < select.columnCount(); ++c) {
        const db::ColumnInfo& column = select.column(c);
        Field* f = findField(column.name);
        if (!f)
            f = &defineField(column.name);
        f->setColumn(column);
        columnToField.push_back(f->index());
    }
    return select;
}

std::unique_ptr<RowStore> Dataset::fetchRecords()
{
    std::vector<int> columnToField;
    db::Statement& select = prepareSelect(columnToField);
    for (const QString& name : select.parameterNames()) {
        // A parameter named like a master field takes the master's current value, or null while
        // the master is inactive; the rest come from setParam.
        const Field* masterField = m_master ? m_master->findField(name) : nullptr;
        if (masterField)
            select.setParam(name, m_master->isActive() ? masterField->value() : QVariant());
        else
            select.setParam(name, param(name));
    }
    select.open();

    auto rows = std::make_unique<RowStore>();
    // The select is closed whether reading succeeds or fails, and the new store is handed back
    // only once complete, so a failure leaves the caller's cache as it was.
    try {
        Record r;
        while (select.fetch()) {
            readRow(select, columnToField, r);
            calculate(r);
            rows->append(r.values);
        }
        select.close();
    } catch (...) {
        select.close();
        throw;
    }
    return rows;
}

// Waiting is only safe when nothing expects to hear about the first row at open.
bool Dataset::canWaitForFirstUse() const
{
    const bool rowHooks = std::any_of(m_hooks.begin(), m_hooks.end(), [](const auto& h) {
        return h.second.first == DatasetEvent::AfterOpen ||
               h.second.first == DatasetEvent::AfterScroll;
    });
    // Each follower listens once; anyone else hears of the first row only at open.
    if (rowHooks || receivers(SIGNAL(currentChanged(int))) > int(m_details.size()))
        return false;
    return std::all_of(m_details.begin(), m_details.end(),
                       [](const Dataset* detail) { return detail->canWaitForFirstUse(); });
}

// The rows arrive as if they had been read at open: nobody has seen the dataset without
// them, so there is nothing to announce.
void Dataset::fetchPendingRows()
{
    // Cleared before reading because the filter in rebuildVisible reads through rawValue, which
    // calls fetchIfPending and would start the read again; it is set back on failure so the next
    // use retries.
    m_fetchPending = false;
    try {
        m_rows = fetchRecords();
    } catch (...) {
        m_fetchPending = true;
        throw;
    }
    rebuildVisible();
    m_current = m_visible.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visible.empty();
}

void Dataset::open()
{
    if (isActive())
        return;
    const bool masterWaits = m_master && m_master->m_fetchPending;
    // A detail whose master still waits also waits, provided nothing needs its first row at open.
    const bool wait = (m_fetchOnFirstUse || masterWaits) && canWaitForFirstUse();
    std::unique_ptr<RowStore> rows;
    // Waiting only prepares the select so that the fields are known, and it leaves the cache
    // empty; m_fetchPending, set below, makes the first count, value or move read the rows.
    if (wait) {
        std::vector<int> columnToField;
        prepareSelect(columnToField);
        rows = std::make_unique<RowStore>();
    } else {
        rows = fetchRecords();
    }
    // Rows are read before the change is announced, so a failing select throws with the old state
    // intact and no unpaired signal.
    emit structureAboutToChange();
    m_rows = std::move(rows);
    rebuildVisible();
    m_oldRecord.reset();
    m_modified = false;
    m_state = DatasetState::Browse;
    m_current = m_visible.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visible.empty();
    m_fetchPending = wait;
    emit structureChanged();
    emit stateChanged(m_state);
    // A waiting open runs no AfterOpen hook or scroll notice, since canWaitForFirstUse ruled such
    // listeners out; its details re-open and, seeing this master pending, wait as well.
    if (wait) {
        detailsFollowWaitingMaster();
        return;
    }
    runHooks(DatasetEvent::AfterOpen);
    setCurrent(m_current, true);
}

void Dataset::detailsFollowWaitingMaster()
{
    const auto details = m_details; // a detail's re-open may change the list
    for (Dataset* detail : details)
        detail->masterMoved();
}

void Dataset::close()
{
    // Cleared even when already closed, so after an explicit close masterMoved leaves the detail
    // closed unless reopen-with-master is set.
    m_closedByMaster = false;
    m_fetchPending = false;
    if (!isActive())
        return;
    emit structureAboutToChange();
    // Fields and prepared statements survive a close; only the rows and the position go.
    m_rows->clear();
    m_visible.clear();
    m_oldRecord.reset();
    m_modified = false;
    m_current = -1;
    m_bof = m_eof = true;
    m_state = DatasetState::Inactive;
    emit structureChanged();
    emit stateChanged(m_state);
}

void Dataset::refresh()
{
    if (!isActive()) {
        open();
        return;
    }
    // Nothing to re-read yet; the pending read will fetch the current data.
    if (m_fetchPending)
        return; // its first use reads the rows as they are then
    if (isEditing())
        throw DatasetError(QStringLiteral("%1: cannot refresh while a row is being edited")
                               .arg(m_name));
    // With position 7 and 5 rows after the re-read, the dataset lands on row 4; an empty result
    // gives -1.
    const int position = m_current;
    std::unique_ptr<RowStore> rows = fetchRecords();
    emit structureAboutToChange();
    m_rows = std::move(rows);
    rebuildVisible();
    emit structureChanged();
    setCurrent(std::min(position, recordCount() - 1), true);
}

// ---------------------------------------------------------------------------------------
// navigation

int Dataset::currentRaw() const
{
    // A const read may still trigger the deferred fetch; the result indexes the RowStore, not the
    // visible list.
    fetchIfPending();
    if (m_current < 0 || m_current >= int(m_visible.size()))
        return -1;
    return m_visible[size_t(m_current)];
}

Dataset::Record Dataset::currentRow() const
{
    Record record;
    const int raw = currentRaw();
    // Without a current row, the record holds null values for every field, so callers can index
    // any field.
    record.values =
        raw < 0 ? std::vector<QVariant>(m_fields.size()) : m_rows->row(raw, int(m_fields.size()));
    return record;
}

void Dataset::storeCurrentRow(const Record& record)
{
    const int raw = currentRaw();
    if (raw >= 0)
        m_rows->setRow(raw, record.values);
}

void Dataset::setCurrent(int row, bool notify)
{
    // Row 9 with 5 visible rows becomes 4; an empty list gives -1. Without notify, only the
    // position changes.
    m_current = m_visible.empty() ? -1 : std::clamp(row, 0, int(m_visible.size()) - 1);
    if (!notify)
        return;
    emit currentChanged(m_current);
    runHooks(DatasetEvent::AfterScroll);
}

void Dataset::first()
{
    fetchIfPending();
    // moveTo sets bof and eof for a plain move; first() then fixes them as a move to the start.
    moveTo(0);
    m_bof = true;
    m_eof = m_visible.empty();
}

void Dataset::last()
{
    fetchIfPending();
    // moveTo leaves eof false on a non-empty list, so last() sets it here.
    moveTo(recordCount() - 1);
    m_eof = true;
    m_bof = m_visible.empty();
}

void Dataset::next()
{
    fetchIfPending();
    // At the last row there is no move: a row being edited is posted and eof is set, while bof
    // keeps its value.
    if (m_current + 1 < recordCount()) {
        moveTo(m_current + 1);
        m_bof = false;
        m_eof = false;
    } else {
        if (isEditing())
            post();
        m_eof = true;
    }
}

void Dataset::prior()
{
    fetchIfPending();
    // At the first row, a row being edited is posted and bof is set; nothing moves.
    if (m_current > 0) {
        moveTo(m_current - 1);
        m_bof = false;
        m_eof = false;
    } else {
        if (isEditing())
            post();
        m_bof = true;
    }
}

void Dataset::moveTo(int row)
{
    fetchIfPending();
    if (!isActive())
        throw DatasetError(QStringLiteral("%1: dataset not open").arg(m_name));
    // Posting comes before the move, so a failing post throws and the position stays on the edited
    // row.
    if (isEditing())
        post();
    // bof marks the first row, and eof is set only for an empty list; a move to the row already
    // current sends no notice.
    const int target = m_visible.empty() ? -1 : std::clamp(row, 0, recordCount() - 1);
    m_bof = target <= 0;
    m_eof = m_visible.empty();
    if (target == m_current)
        return;
    setCurrent(target, true);
}

void Dataset::gotoBookmark(int bookmark)
{
    moveTo(bookmark);
}

bool Dataset::locate(const QString& fieldName, const QVariant& value)
{
    fetchIfPending();
    const int index = field(fieldName).index();
    const QString wanted = variantToText(value);
    // Scans visible rows in order and stops at the first match: equal variants, or equal
    // variantToText text when neither is null. A miss returns false and leaves the position.
    for (int row = 0; row < recordCount(); ++row) {
        const QVariant v = rowValue(row, index);
        if (v == value || (!v.isNull() && !value.isNull() && variantToText(v) == wanted)) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// editing

void Dataset::append()
{
    fetchIfPending();
    if (!isActive())
        throw DatasetError(QStringLiteral("%1: dataset not open").arg(m_name));
    if (isEditing())
        post();
    Record blank;
    blank.values.resize(m_fields.size());
    // The blank row goes at the end of the cache and of the visible list without passing through
    // the filter; the blank copy in m_oldRecord makes currentOldValue give nulls for the new row.
    changeOneRow(RowsChange::Insert, int(m_visible.size()), [&] {
        m_rows->append(blank.values);
        m_visible.push_back(m_rows->size() - 1);
        m_oldRecord = blank;
        m_modified = false;
        m_current = int(m_visible.size()) - 1;
        m_bof = false;
        m_eof = true;
        m_state = DatasetState::Insert;
    });
    emit stateChanged(m_state);
    setCurrent(m_current, true);
    // AfterInsert runs last, in Insert state, so its hooks can set defaults through
    // setCurrentValue.
    runHooks(DatasetEvent::AfterInsert);
}

void Dataset::edit()
{
    fetchIfPending();
    if (isEditing())
        return;
    if (!isActive())
        throw DatasetError(QStringLiteral("%1: dataset not open").arg(m_name));
    if (isEmpty())
        throw DatasetError(
            QStringLiteral("Cannot perform this operation on an empty dataset"));
    // BeforeEdit runs before the snapshot, so a throwing hook leaves the dataset browsing.
    runHooks(DatasetEvent::BeforeEdit);
    m_oldRecord = currentRow();
    m_modified = false;
    setState(DatasetState::Edit);
}

void Dataset::checkRequired()
{
    for (const auto& f : m_fields) {
        // Calculated fields are exempt; the first empty required field throws with its label.
        if (f->isRequired() && !f->isCalculated() && f->isEmpty())
            throw DatasetError(QStringLiteral("Field '%1' must have a value").arg(f->label()),
                               f->name());
    }
}

void Dataset::post()
{
    if (!isEditing())
        return;
    // Any exception before storeCurrentRow leaves the dataset in Edit or Insert with the entered
    // values cached, so the row can be corrected and posted again.
    runHooks(DatasetEvent::BeforePost);
    checkRequired();

    Record record = currentRow();
    const bool inserting = m_state == DatasetState::Insert;
    const QString& sql = inserting ? m_insertSql : m_modifySql;
    // An empty insert or modify SQL marks the dataset read-only for that kind of post.
    if (sql.isEmpty())
        throw DatasetError(QStringLiteral("%1: cannot modify a read-only dataset").arg(m_name));
    db::Statement& write = statementFor(inserting ? m_insertStatement : m_modifyStatement, sql);
    // A new row has no "before": its OLD_ parameters take the values being inserted.
    const Record* before = inserting || !m_oldRecord ? nullptr : &*m_oldRecord;
    bindFieldParams(write, record, before);
    write.execute();

    // The re-read is bound like the write, so OLD_ parameters still find a row whose key was just
    // changed; only columns named like fields are copied.
    if (m_refreshAfterPost && !m_refreshSql.isEmpty()) {
        db::Statement& reread = statementFor(m_refreshStatement, m_refreshSql);
        bindFieldParams(reread, record, before);
        reread.open();
        // A row whose key the insert procedure drew cannot be found again by key;
        // it keeps what was posted until the list is read again.
        if (reread.fetch()) {
            for (int c = 0; c < reread.columnCount(); ++c)
                if (const Field* f = findField(reread.column(c).name))
                    record.values[size_t(f->index())] = reread.value(c);
        }
        reread.close();
    }
    // Calculation runs after the re-read, so calculated fields see the server's values.
    calculate(record);
    storeCurrentRow(record);
    m_oldRecord.reset();
    m_modified = false;
    setState(DatasetState::Browse);
    emit rowChanged(m_current);
    runHooks(DatasetEvent::AfterPost);
}

void Dataset::cancel()
{
    fetchIfPending();
    if (!isEditing())
        return;
    // Cancelling an insert removes the appended row: appended at position 5 of 6 rows, it leaves 5
    // rows and the dataset lands on row 4.
    if (m_state == DatasetState::Insert) {
        changeOneRow(RowsChange::Remove, m_current, [this] {
            removeCurrentRecord();
            m_oldRecord.reset();
            m_modified = false;
            m_state = DatasetState::Browse;
        });
        emit stateChanged(m_state);
        setCurrent(std::min(m_current, recordCount() - 1), true);
    } else {
        // Cancelling an edit writes the snapshot back into the cache.
        storeCurrentRow(*m_oldRecord);
        m_oldRecord.reset();
        m_modified = false;
        setState(DatasetState::Browse);
        emit rowChanged(m_current);
    }
    runHooks(DatasetEvent::AfterCancel);
}

void Dataset::changeOneRow(RowsChange::Kind kind, int row, const std::function<void()>& change)
{
    // Set before the announcement, so listeners to structureAboutToChange can read
    // pendingChange(); structureChanged is sent even when the change throws, keeping the signals
    // paired.
    m_pendingChange = {kind, row};
    emit structureAboutToChange();
    // Cleared before the end is announced: a listener may start a change of its own.
    try {
        change();
    } catch (...) {
        m_pendingChange = {};
        emit structureChanged();
        throw;
    }
    m_pendingChange = {};
    emit structureChanged();
}

void Dataset::removeCurrentRecord()
{
    // Erasing a raw row shifts later raw indices down: visible [0,2,3,5], erasing raw 2 at
    // position 1, becomes [0,2,4].
    const int raw = m_visible[size_t(m_current)];
    m_rows->erase(raw);
    m_visible.erase(m_visible.begin() + m_current);
    for (int& v : m_visible)
        if (v > raw)
            --v;
}

void Dataset::deleteRecord()
{
    fetchIfPending();
    // A row still being inserted exists only in the cache, so deleting it just cancels.
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (!isActive())
        throw DatasetError(QStringLiteral("%1: dataset not open").arg(m_name));
    if (isEmpty())
        throw DatasetError(
            QStringLiteral("Cannot perform this operation on an empty dataset"));
    // An edit is cancelled first, so the delete binds the stored values, passing the row as both
    // current and old.
    if (m_state == DatasetState::Edit)
        cancel();
    runHooks(DatasetEvent::BeforeDelete);
    if (m_deleteSql.isEmpty())
        throw DatasetError(QStringLiteral("%1: cannot modify a read-only dataset").arg(m_name));
    const Record record = currentRow();
    db::Statement& remove = statementFor(m_deleteStatement, m_deleteSql);
    bindFieldParams(remove, record, &record);
    remove.execute();

    // The cached row is removed only after the delete statement has succeeded.
    changeOneRow(RowsChange::Remove, m_current, [this] { removeCurrentRecord(); });
    setCurrent(std::min(m_current, recordCount() - 1), true);
    runHooks(DatasetEvent::AfterDelete);
}

// ---------------------------------------------------------------------------------------
// master/detail

void Dataset::setMaster(Dataset* master)
{
    // Old links are dropped before new ones are made; passing nullptr simply detaches.
    for (auto& c : m_masterConnections)
        disconnect(c);
    m_masterConnections.clear();
    if (m_master)
        std::erase(m_master->m_details, this);
    m_master = master;
    if (!master)
        return;
    master->m_details.push_back(this);
    m_masterConnections.push_back(
        connect(master, &Dataset::currentChanged, this, [this] { masterMoved(); }));
    m_masterConnections.push_back(connect(master, &Dataset::rowChanged, this, [this] {
        // A post may have given the master row its key; follow it when it changed.
        if (!isActive() || !m_master || m_master->isEditing())
            return;
        for (const QString& name : m_selectStatement ? m_selectStatement->parameterNames()
                                                     : QStringList()) {
            const Field* f = m_master->findField(name);
            if (f && f->value() != m_selectStatement->param(name)) {
                masterMoved();
                return;
            }
        }
    }));
    m_masterConnections.push_back(
        connect(master, &Dataset::stateChanged, this, [this](DatasetState state) {
            if (state == DatasetState::Inactive && isActive()) {
                close();
                // Set after close(), which clears the flag.
                m_closedByMaster = true; // open again when the master is
            }
        }));
}

void Dataset::masterMoved()
{
    if (!isActive()) {
        // An inactive detail opens only if its master closed it or it is set to reopen with the
        // master, and the master is active.
        if ((m_closedByMaster || m_reopenWithMaster) && m_master && m_master->isActive())
            open();
        return;
    }
    // An active detail drops its unsaved edit, then re-runs its select with the master's new
    // values.
    if (isEditing())
        cancel();
    close();
    open();
}

// ---------------------------------------------------------------------------------------
// filter and raw access

void Dataset::setFilter(Filter filter)
{
    m_filter = std::move(filter);
    // The new filter applies now only when filtering is on and the rows are in; a pending read
    // applies it when it rebuilds. The position returns to the first row.
    if (isActive() && m_filtered && !m_fetchPending) {
        emit structureAboutToChange();
        rebuildVisible();
        emit structureChanged();
        setCurrent(0, true);
    }
}

void Dataset::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    // The edit is posted before the visible list and the position are rebuilt.
    if (isEditing())
        post();
    m_filtered = on;
    if (isActive() && !m_fetchPending) {
        emit structureAboutToChange();
        rebuildVisible();
        emit structureChanged();
        setCurrent(0, true);
    }
}

void Dataset::rebuildVisible()
{
    m_visible.clear();
    m_visible.reserve(size_t(m_rows->size()));
    // A raw row is visible when filtering is off, no filter is set, or the filter accepts it.
    for (int i = 0; i < m_rows->size(); ++i)
        if (!m_filtered || !m_filter || m_filter(RecordView(*this, i)))
            m_visible.push_back(i);
}

QVariant Dataset::rowValue(int row, int fieldIndex) const
{
    // Takes a visible position, which is mapped to its raw row; a position out of range gives
    // null.
    if (row < 0 || row >= recordCount())
        return {};
    return rawValue(m_visible[size_t(row)], fieldIndex);
}

QVariant Dataset::rawValue(int rawRow, int fieldIndex) const
{
    fetchIfPending();
    return m_rows->value(rawRow, fieldIndex);
}

QVariant Dataset::currentValue(int fieldIndex) const
{
    // Inside a CalcFields hook, reads come from the row being calculated, and an index beyond it
    // gives null.
    if (m_calcRecord) {
        if (size_t(fieldIndex) >= m_calcRecord->values.size())
            return {};
        const QVariant& value = m_calcRecord->values[size_t(fieldIndex)];
        // A row being fetched keeps its timestamps in parts until it is stored.
        if (value.userType() == qMetaTypeId<FetchedTimestamp>())
            return value.value<FetchedTimestamp>().toDateTime();
        return value;
    }
    const int raw = currentRaw();
    return raw < 0 ? QVariant() : m_rows->value(raw, fieldIndex);
}

QVariant Dataset::currentOldValue(int fieldIndex) const
{
    fetchIfPending();
    // The before-edit value exists only while a snapshot is held; otherwise the current value is
    // returned.
    if (m_oldRecord && size_t(fieldIndex) < m_oldRecord->values.size())
        return m_oldRecord->values[size_t(fieldIndex)];
    return currentValue(fieldIndex);
}

void Dataset::setCurrentValue(int fieldIndex, const QVariant& value)
{
    // Inside a CalcFields hook, the value goes into the row being calculated, resized to the field
    // count first, and no signals are sent.
    if (m_calcRecord) {
        m_calcRecord->values.resize(m_fields.size());
        m_calcRecord->values[size_t(fieldIndex)] = value;
        return;
    }
    Field& f = *m_fields.at(size_t(fieldIndex));
    if (!isEditing())
        throw DatasetError(QStringLiteral("%1: not in edit or insert mode").arg(m_name),
                           f.name());
    if (f.isCalculated())
        throw DatasetError(QStringLiteral("Field '%1' cannot be modified").arg(f.label()),
                           f.name());
    // The change is written to the cached row, calculated fields are recomputed, and fieldChanged
    // is sent before rowChanged.
    Record record = currentRow();
    record.values[size_t(fieldIndex)] = value;
    m_modified = true;
    calculate(record);
    storeCurrentRow(record);
    emit fieldChanged(&f);
    emit rowChanged(m_current);
}

} // namespace kestrin
