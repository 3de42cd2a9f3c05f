#pragma once

#include "database/connection.h"
#include "database/transaction.h"
#include "dataset/dataset.h"

#include <QObject>

#include <functional>

namespace kestrin {

// The one data module of the program: the connection db_Kestrin, the transaction
// tr_Default that every statement runs in, and every shared dataset under its own name.
// One object per run, handed to the windows that use it; a test builds its own.
class DataAccess : public QObject {
    Q_OBJECT
    // Declared first: the dataset members below register themselves in it.
    QList<Dataset*> m_datasets;

public:
    explicit DataAccess(QObject* parent = nullptr);
    ~DataAccess() override;

    // Attaches to host:path (or a bare path on the embedded engine) and starts tr_Default.
    // Throws db::DatabaseError with the server's text.
    void connectTo(const db::ConnectionParams& params);
    bool isConnected() const { return db_Kestrin.isOpen(); }
    // After the server went away: a new attachment with the same parameters and tr_Default
    // started again. Every dataset keeps its rows and prepares its statements anew, so a
    // record being edited keeps what was typed and is saved again by the user. Throws
    // db::DatabaseError when the server still cannot be reached; nothing changes then.
    void reconnect();
    // Whether reconnect() keeps the screens right: not while an edit has stored rows of its
    // own (the job card's lines), which the server took back with the lost transaction.
    bool canReconnectInPlace() const { return !m_pendingEdit; }
    // Opens the shared datasets in the login's fixed order; the first failure is raised.
    void openAll();
    // Ends a unit of work: commit-retaining, so the rows are visible to other workstations
    // at once while every dataset stays open. A pending edit (below) gets a fresh
    // savepoint, because the commit took its old one away.
    void commit();
    // One record operation as one unit of work: the work (a post or delete, then its audit
    // row) runs after a savepoint and is committed as a whole. When it throws, the
    // database goes back to the savepoint and the error goes on to the caller. Work run
    // inside another unit is committed by that one.
    void commitUnit(const std::function<void()>& work);
    // The same unit of work, left in the transaction for a later commit(): a long run of
    // records (an import) commits them in batches, while a refused one still takes back
    // only its own rows.
    void stageUnit(const std::function<void()>& work);

    // A window whose edit stores rows before its own Save (the job card stores its lines
    // and crew as they are entered) marks where the edit began, so that its Cancel takes
    // back only what the edit stored. A commit made meanwhile by another window makes the
    // edit's earlier rows permanent; Cancel then goes back to that commit.
    void beginPendingEdit();
    void cancelPendingEdit();
    // The edit is over and its rows stay (its Save commits them).
    void endPendingEdit();
    bool hasPendingEdit() const { return m_pendingEdit; }
    // The exit sequence's end: commit, close every dataset, force-close the connection.
    void shutdown() noexcept;

    // Every dataset by its name ("dt_Client", "qry_Job_Card"); data source names
    // ("ds_Client", "ds_qry_Client") resolve to their dataset. Null when unknown.
    Dataset* dataset(const QString& name) const;
    QList<Dataset*> datasets() const { return m_datasets; }

    // A column of the one settings row (opened when closed); null when there is no row.
    QVariant settingsValue(const QString& field);
    // Reads the settings row again, so a rate changed on another workstation applies here
    // too. A settings row being edited is left as it is.
    void rereadSettings();

    // Draws GEN_ID(<generator>, step) in tr_Default.
    qint64 generatorValue(const QString& generator, qint64 step = 1);

    db::Connection db_Kestrin;
    db::Transaction tr_Default{db_Kestrin};

    // Lookup lists, users and settings
    Dataset* const dt_Advert;
    Dataset* const dt_City;
    Dataset* const dt_Suburb;
    Dataset* const dt_Job_Type;
    Dataset* const dt_Payment_Type;
    Dataset* const dt_Employee_Type;
    Dataset* const dt_User;
    Dataset* const dt_Settings;
    Dataset* const dt_Audit;
    Dataset* const qry_Audit;

    // Clients, insurers, employees, suppliers
    Dataset* const qry_Client;
    Dataset* const dt_Client;
    Dataset* const dt_Geyser;
    Dataset* const dt_Job_Client;
    Dataset* const qry_Job_Client;
    Dataset* const qry_Insurer;
    Dataset* const dt_Insurer;
    Dataset* const qry_Employee;
    Dataset* const dt_Employee;
    Dataset* const qry_Supplier;
    Dataset* const dt_Supplier;

    // Job cards
    Dataset* const qry_Job_Card;
    Dataset* const dt_Job_Card;
    Dataset* const dt_Calendar;
    Dataset* const dt_Job_Card_Employee;
    Dataset* const qry_Job_Card_Employee;
    Dataset* const dt_Job_Card_Inventory;
    Dataset* const qry_Job_Card_Inventory;
    Dataset* const dt_Images;

    // Stock and purchasing
    Dataset* const qry_Inventory;
    Dataset* const dt_Inventory;
    Dataset* const dt_Location;
    Dataset* const dt_Loc_Inv;
    Dataset* const dt_Inv_Trans;
    Dataset* const qry_Inv_Trans;
    Dataset* const qry_Inv_Adj;
    Dataset* const dt_Inv_Adj;
    Dataset* const qry_Purchase;
    Dataset* const dt_Purchases;
    Dataset* const dt_Purchase_Inventory;
    Dataset* const qry_Purchase_Inventory_List;
    Dataset* const qry_Return;

    // The purchase number the purchase window is working on.
    int currentPurchaseNo = 0;

private:
    // How an editable dataset writes: insert and modify call procedures whose parameters
    // are named after the fields (modify passes the old key last); delete and refresh go
    // by the key column.
    struct Writes {
        QString insertProcedure;     // empty: the dataset does not insert
        QString modifyProcedure;     // empty: the dataset does not modify
        QStringList params;          // the procedures' parameters in order, without the key
        bool insertTakesKey = false; // the insert procedure takes the key first
        QString table;
        QString key;
        QStringList refreshFrom; // "SELECT ... FROM ..." lines the refresh restricts by key
        QString refreshKey;      // qualified key column when the refresh joins tables
    };
    static void setWrites(Dataset* dataset, const Writes& writes);
    static QString procedureCall(const QString& procedure, const QStringList& params);
    // "A B C" -> {"A", "B", "C"}: column lists kept as readable text.
    static QStringList names(const char* spaced);
    // "SELECT", one column per line, "FROM" and the from-lines, ready for a WHERE.
    static QStringList selectFrom(const QStringList& columns, const QStringList& from);
    // {"A", "B"} -> {"T.A", "T.B"}
    static QStringList qualified(const QString& table, const QStringList& columns);
    static void maskPhones(Dataset* dataset, const QStringList& telephones,
                           const QStringList& cells);

    Dataset* make(const char* name);
    void setUpMasters();
    void setUpJobs();
    void setUpStock();

    bool m_pendingEdit = false;
    int m_unitDepth = 0;
};

} // namespace kestrin
