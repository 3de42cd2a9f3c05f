// Two workstations on one server doing mixed work in a seeded interleaving: new jobs with
// lines and crew, job edits, conversions, client edits, purchases, adjustments and
// deletes. Conflicts must come back as their messages with nothing half-written, and
// afterwards the database must hold exactly what the workstations committed.

#include "soak_ledger.h"
#include "soak_workstation.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include "data/database_creator.h"
#include "database/database_error.h"
#include "dataset/dataset_error.h"
#include "grid/editable_grid.h"
#include "jobs/job_card_window.h"
#include "jobs/job_record.h"
#include "shell/record_unit.h"
#include "stock/adjustment_rules.h"
#include "stock/purchase_rules.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Items 1 to itemCount are created in prepareDatabase, and every pick of an item is 1 +
// pick(itemCount), so ids run from 1 to 3. Each item gets opening stock at both locations.
constexpr int itemCount = 3;
// Clients 1 to clientCount are inserted up front, so editClient and new jobs always pick an
// existing id from 1 to 5.
constexpr int clientCount = 5;
// These ids must match the TBL_LOCATION rows inserted in prepareDatabase. Purchases always stock
// this one, and adjustments toss a coin between the two.
constexpr int storeLocation = 1; // the default storeroom
constexpr int vanLocation = 2;   // employee 12's van
// Kept equal to the literal 1000 in the opening INSERTs, so the ledger's opening movements agree
// with the rows actually written.
const Decimal openingStock = Decimal::fromInt(1000);

// Reads KESTRIN_SOAK_OPERATIONS and falls back to 200 when it is unset, not numeric, zero or
// negative. For example "50" gives 50 and "0" gives 200.
int operationCount()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KESTRIN_SOAK_OPERATIONS", &ok);
    return ok && n > 0 ? n : 200;
}

// Reads KESTRIN_SOAK_SEED and falls back to a fixed default, so an unset variable repeats the same
// interleaving. A negative value wraps in the cast: -1 becomes 4294967295.
quint32 seed()
{
    bool ok = false;
    const int s = qEnvironmentVariableIntValue("KESTRIN_SOAK_SEED", &ok);
    return ok ? quint32(s) : 20261213u;
}

// Prefers a DatabaseError's own message over what(), so refusal texts and escape reports show the
// text the user would see.
QString text(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const db::DatabaseError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

// An operation that spans two steps of its workstation (stored lines first, Save later),
// so the other workstation can act in between.
struct OpenEdit {
    // Used as the key under which the ledger counts the operation as committed or refused.
    QString kind;
    // Stays 0 until beginNewJob returns, so a new job refused before that compares against the
    // absent form "(none)|0|0".
    qint64 job = 0;
    // Chooses the audit description credited on save: "created job card" or "edited job card".
    bool isNew = false;
    // Counts only crew rows that posted. It is added to the ledger's crew total when the save
    // commits.
    int crew = 0;
    // Lines that were stored before Save. They reach the ledger only when the save commits, so a
    // refused save leaves the ledger untouched.
    QList<SoakMovement> lines;
    bool lineAtSave = false; // an edit typed first and given its line just before Save
};

// Drives both workstations from one random generator. Each step either finishes the chosen
// workstation's open edit or starts a new operation on it. Results go into the shared ledger, and
// only the first inconsistency is kept.
class Soak {
public:
    // `observer`: a third connection with no work of its own, which sees only what is
    // committed.
    Soak(SoakWorkstation& a, SoakWorkstation& b, DataAccess& observer, SoakLedger& ledger,
         quint32 seedValue)
        : m_ws{&a, &b}, m_observer(observer), m_ledger(ledger), m_rng(seedValue)
    {
    }

    // Runs `total` operations; returns the first inconsistency seen on the way, or empty.
    QString run(int total)
    {
        // started counts operations begun, not finishes. After total is reached the loop keeps
        // running until both open edits are saved or refused, so no edit is left half-done. With
        // total = 1, a new job opened on workstation 0 keeps the loop going until the generator
        // picks 0 again.
        int started = 0;
        while (started < total || m_open[0] || m_open[1]) {
            // Each draw advances the shared generator, so the whole sequence of operations depends
            // on the seed.
            const int w = int(m_rng.bounded(2));
            // A workstation with an open edit must finish it before starting anything else,
            // because its job datasets still hold the pending record.
            if (m_open[w]) {
                finishEdit(w);
            } else if (started < total) {
                ++started;
                startOperation(w);
            }
            // Stops at the first fault. Later steps would build on a state that no longer matches
            // the ledger.
            if (!m_fault.isEmpty())
                return m_fault;
        }
        return {};
    }

private:
    SoakWorkstation& ws(int w) { return *m_ws[w]; }
    // Reads through the observer connection, which has no work of its own, so it sees only what
    // either workstation has committed.
    QString committedValue(const QString& sql)
    {
        return variantToText(test::sql(m_observer).value(sql));
    }

    // Counts the refusal under its kind, and counts the first line of its message separately. For
    // example "job edit: conflict\ndetails" counts under "job edit: conflict". A blank message is
    // a fault, because every refusal must tell the user why.
    void refused(const QString& kind, const QString& message)
    {
        ++m_ledger.refusals[kind];
        ++m_ledger.refusalTexts[kind + QStringLiteral(": ") + message.section(u'\n', 0, 0)];
        if (message.trimmed().isEmpty())
            fault(kind + ": refused without a message");
    }
    void committed(const QString& kind) { ++m_ledger.operations[kind]; }
    // Keeps only the first fault. run returns as soon as one is set.
    void fault(const QString& what)
    {
        if (m_fault.isEmpty())
            m_fault = what;
    }
    // Draws uniformly from 0 to n-1 using the shared generator.
    int pick(int n) { return int(m_rng.bounded(n)); }

    // A live job of the ledger the predicate accepts, or 0.
    qint64 pickJob(const std::function<bool(const SoakJob&)>& accept)
    {
        // QMap iterates in ascending key order, so for a given seed the candidate list and the
        // chosen job are reproducible. A result of 0 tells the caller there is no match.
        QList<qint64> candidates;
        for (auto it = m_ledger.jobs.cbegin(); it != m_ledger.jobs.cend(); ++it)
            if (accept(it.value()))
                candidates << it.key();
        return candidates.isEmpty() ? 0 : candidates[pick(int(candidates.size()))];
    }

    // Selects the job in the list as the job card does; false when it is not listed.
    bool selectJob(SoakWorkstation& s, qint64 job)
    {
        // Reopens the list so it shows what is committed now, including the other workstation's
        // work. A job that is not found returns false, and the caller falls back to another
        // operation.
        SoakWorkstation::reopen(s.data.qry_Job_Card);
        if (!s.data.qry_Job_Card->locate(QStringLiteral("JOB_CARD_ID"), job))
            return false;
        // Opens the record and detail datasets only when they are closed, so a dataset that is
        // already active is not reset.
        SoakWorkstation::ensureOpen(s.data.dt_Job_Card);
        SoakWorkstation::ensureOpen(s.data.dt_Job_Card_Inventory);
        SoakWorkstation::ensureOpen(s.data.dt_Job_Card_Employee);
        return true;
    }

    // What the other workstation sees committed of a job: "type|number|lines|crew".
    QString committedJob(qint64 job)
    {
        // COALESCE yields "(none)" once the job row is gone, but the counts still run. A deleted
        // job therefore reads "(none)|0|0" only if its lines and crew went with it. A job with two
        // lines and one crew reads "Job Card|<number>|2|1".
        return committedValue(
            QStringLiteral("SELECT COALESCE((SELECT TRIM(DOC_TYPE) || '|' || TRIM(INVOICE_NO) "
                           "FROM TBL_JOB_CARD WHERE JOB_CARD_ID = %1), '(none)') || '|' || "
                           "(SELECT COUNT(*) FROM TBL_INV_TRANS WHERE JOB_CARD_ID = %1) || '|' || "
                           "(SELECT COUNT(*) FROM TBL_JOB_CARD_EMPLOYEE WHERE JOB_CARD_ID = %1) "
                           "FROM RDB$DATABASE")
                .arg(job));
    }
    // Builds the ledger's side in the same format as committedJob. An absent job, including job 0,
    // gives "(none)|0|0".
    QString ledgerJob(qint64 job) const
    {
        if (!m_ledger.jobs.contains(job))
            return QStringLiteral("(none)|0|0");
        const SoakJob& j = m_ledger.jobs[job];
        return j.docType + u'|' + j.number + u'|' + QString::number(j.lines.size()) + u'|' +
               QString::number(j.crew);
    }
    // Compares the committed state of a job with the ledger after each outcome, whether saved,
    // refused, converted or deleted. The after text names the step in the fault.
    void expectJobAsLedger(qint64 job, const QString& after)
    {
        const QString seen = committedJob(job);
        if (seen != ledgerJob(job))
            fault(QStringLiteral("%1: job %2 is %3, expected %4")
                      .arg(after)
                      .arg(job)
                      .arg(seen, ledgerJob(job)));
    }

    // Maps a roll from 0 to 99 onto weights: 20 new job, 12 job edit, 10 quote, 12 invoice, 10
    // client edit, 14 purchase, 10 adjustment, 7 job delete and 5 purchase delete. For example, a
    // roll of 45 falls in the range 42 to 53 and converts a job to an invoice.
    void startOperation(int w)
    {
        const int roll = pick(100);
        if (roll < 20)
            startNewJob(w);
        else if (roll < 32)
            startJobEdit(w);
        else if (roll < 42)
            convert(w, JobConversion::ToQuote);
        else if (roll < 54)
            convert(w, JobConversion::ToInvoice);
        else if (roll < 64)
            editClient(w);
        else if (roll < 78)
            enterPurchase(w);
        else if (roll < 88)
            enterAdjustment(w);
        else if (roll < 95)
            deleteJob(w);
        else
            deletePurchase(w);
    }

    // A line of the item stored on the job record's lines as the items grid stores it;
    // false when the line was refused (the check told the user).
    bool addLine(SoakWorkstation& s, OpenEdit& edit)
    {
        // Stores a line of item 1 to 3 and quantity 1 to 3 on the job's inventory dataset, which
        // has to be open already.
        Dataset& line = *s.data.dt_Job_Card_Inventory;
        const int item = 1 + pick(itemCount);
        const int quantity = 1 + pick(3);
        line.append();
        line.field(QStringLiteral("INVENTORY_ID")).setValue(item);
        line.field(QStringLiteral("QUANTITY")).setValue(quantity);
        // A SilentAbort means the line check refused the line and already told the user. The
        // append is cancelled and the edit continues without it. Any other exception reaches the
        // caller and aborts the whole operation.
        try {
            line.post();
        } catch (const SilentAbort&) {
            line.cancel();
            return false;
        }
        // LOCATION_ID is read after the post, once the line is stored. The line is recorded as a
        // negative quantity that is not yet delivered; it counts towards stock only after an
        // invoice conversion marks it delivered.
        edit.lines << SoakMovement{item, line.field(QStringLiteral("LOCATION_ID")).asInt(),
                                   -Decimal::fromInt(quantity), false};
        return true;
    }

    // Starts a new job with crew and lines but leaves the save to a later step, so the other
    // workstation can act in between.
    void startNewJob(int w)
    {
        SoakWorkstation& s = ws(w);
        OpenEdit edit{QStringLiteral("new job"), 0, true};
        try {
            // The detail datasets must be open before the new job begins, because crew and lines
            // are appended to them straight away.
            SoakWorkstation::ensureOpen(s.data.dt_Job_Card_Inventory);
            SoakWorkstation::ensureOpen(s.data.dt_Job_Card_Employee);
            edit.job = beginNewJob(s.context);
            Dataset& job = *s.data.dt_Job_Card;
            // Picks a random client from 1 to clientCount. The job type "Geyser" is the one
            // prepareDatabase adds through ADD_JOB_TYPE.
            job.field(QStringLiteral("CLIENT_ID")).setValue(1 + pick(clientCount));
            job.field(QStringLiteral("INSURER_ID")).setValue(1);
            job.field(QStringLiteral("JOB_TYPE")).setValue(QStringLiteral("Geyser"));
            // The crew first, as the office does: Piet's van supplies the lines when he goes.
            for (int employee : {11 + pick(2), 11 + pick(2)}) {
                Dataset& crew = *s.data.dt_Job_Card_Employee;
                crew.append();
                crew.field(QStringLiteral("EMPLOYEE_ID")).setValue(employee);
                crew.post();
                ++edit.crew;
            }
            // Adds one to three lines. addLine skips refused lines, so edit.lines can end up
            // shorter than the loop count.
            for (int n = 1 + pick(3); n > 0; --n)
                addLine(s, edit);
        } catch (const std::exception& e) {
            // Any failure cancels the whole record. Nothing of a new job was committed yet, so the
            // committed view must still read as absent.
            refused(edit.kind, text(e));
            cancelJobRecord(s.data);
            expectJobAsLedger(edit.job, QStringLiteral("refused new job"));
            return;
        }
        // Kept open until a later step finishes it with finishEdit.
        m_open[w] = std::make_unique<OpenEdit>(edit);
    }

    // Picks any job that is not yet an invoice. If there is none, or it is not listed, a new job
    // is started instead, so the operation still counts once.
    void startJobEdit(int w)
    {
        SoakWorkstation& s = ws(w);
        const qint64 job = pickJob([](const SoakJob& j) { return j.docType != "Invoice"; });
        if (!job || !selectJob(s, job))
            return startNewJob(w);
        OpenEdit edit{QStringLiteral("job edit"), job, false};
        try {
            s.data.dt_Job_Card->edit();
            beginJobEdit(s.data);
            // The claim number marks which workstation made the edit, for example "W2-417" from
            // workstation index 1.
            s.data.dt_Job_Card->field(QStringLiteral("CLAIM_NO"))
                .setValue(QStringLiteral("W%1-%2").arg(w + 1).arg(pick(10000)));
            // Half of the edits store their line now and half store it just before Save, so the
            // other workstation also acts between a stored line and the save.
            edit.lineAtSave = pick(2);
            if (!edit.lineAtSave)
                addLine(s, edit);
        } catch (const std::exception& e) {
            refused(edit.kind, text(e));
            cancelJobRecord(s.data);
            expectJobAsLedger(job, QStringLiteral("refused job edit"));
            return;
        }
        m_open[w] = std::make_unique<OpenEdit>(edit);
    }

    void finishEdit(int w)
    {
        SoakWorkstation& s = ws(w);
        // Moving the edit out clears the workstation's slot first, so the edit counts as finished
        // whether it saves, fails its check or is refused.
        const std::unique_ptr<OpenEdit> edit = std::move(m_open[w]);
        Dataset& job = *s.data.dt_Job_Card;
        // The client is read from the record itself and passed to the save check.
        const QVariant client = job.field(QStringLiteral("CLIENT_ID")).value();
        try {
            if (edit->lineAtSave)
                addLine(s, *edit);
            const JobCheck check = saveJob(s.context,
                                           {QStringLiteral("Client"), client,
                                            QStringLiteral("Private"), 1, QStringLiteral("Geyser")},
                                           QStringLiteral("0"));
            // The soak only types data that should pass the check, so a failed check is a fault
            // rather than a refusal.
            if (!check.passed()) {
                fault(edit->kind + ": save check failed: " + check.warning);
                cancelJobRecord(s.data);
                return;
            }
        } catch (const std::exception& e) {
            // A refused save leaves the ledger as it was, so the committed job must still match
            // the last version the ledger holds.
            refused(edit->kind, text(e));
            // The user gives up the edit: Cancel.
            cancelJobRecord(s.data);
            expectJobAsLedger(edit->job, QStringLiteral("refused save of ") + edit->kind);
            return;
        }
        // Only a committed save reaches the ledger. DOC_TYPE and INVOICE_NO are taken from the
        // record after the save, and the crew and lines are added to what the job already had.
        committed(edit->kind);
        SoakJob& entry = m_ledger.jobs[edit->job];
        entry.docType = job.field(QStringLiteral("DOC_TYPE")).asString().trimmed();
        entry.number = job.field(QStringLiteral("INVOICE_NO")).asString().trimmed();
        entry.crew += edit->crew;
        entry.lines += edit->lines;
        ++m_ledger.audits[edit->isNew ? QStringLiteral("created job card")
                                      : QStringLiteral("edited job card")];
        expectJobAsLedger(edit->job, QStringLiteral("saved ") + edit->kind);
    }

    void convert(int w, JobConversion conversion)
    {
        // An invoice can come from any job that is not yet an invoice. A quote can come only from
        // a job still of type "Job Card".
        const bool invoice = conversion == JobConversion::ToInvoice;
        const QString kind = invoice ? QStringLiteral("invoice") : QStringLiteral("quote");
        const qint64 job = pickJob([&](const SoakJob& j) {
            return invoice ? j.docType != "Invoice" : j.docType == "Job Card";
        });
        SoakWorkstation& s = ws(w);
        // With nothing to convert, or the job not listed, an adjustment runs instead.
        if (!job || !selectJob(s, job))
            return enterAdjustment(w);
        // Supplies the Yes answer to the confirmation that askAndConvertJob asks.
        s.messages.answer({MessageAnswer::Yes});
        ConversionResult result;
        try {
            result = askAndConvertJob(s.context, conversion);
        } catch (const std::exception& e) {
            refused(kind, text(e));
            expectJobAsLedger(job, QStringLiteral("refused ") + kind);
            return;
        }
        // Drops any unused answer so that it cannot answer a question asked later.
        s.messages.answers.clear();
        // NoItems means the job has no lines. The message the user saw is counted as the refusal.
        if (result == ConversionResult::NoItems) {
            refused(kind, s.messages.last());
            return;
        }
        // Any result other than Converted or NoItems is unexpected. It is reported as a fault with
        // its numeric value.
        if (result != ConversionResult::Converted) {
            fault(QStringLiteral("%1 of job %2 ended %3").arg(kind).arg(job).arg(int(result)));
            return;
        }
        committed(kind);
        SoakJob& entry = m_ledger.jobs[job];
        entry.docType = s.data.dt_Job_Card->field(QStringLiteral("DOC_TYPE")).asString().trimmed();
        entry.number = s.data.dt_Job_Card->field(QStringLiteral("INVOICE_NO")).asString().trimmed();
        // Every number handed out is kept, so the final check can prove that no number was issued
        // twice.
        m_ledger.issuedNumbers << entry.number;
        // Invoicing delivers every line of the job, so from then on expectedStock subtracts them
        // from their locations.
        if (invoice)
            for (SoakMovement& line : entry.lines)
                line.delivered = true;
        expectJobAsLedger(job, QStringLiteral("converted to ") + kind);
    }

    // Any job in the ledger may be deleted. If there is none, or it is not listed, a purchase is
    // entered instead.
    void deleteJob(int w)
    {
        SoakWorkstation& s = ws(w);
        const qint64 job = pickJob([](const SoakJob&) { return true; });
        if (!job || !selectJob(s, job))
            return enterPurchase(w);
        try {
            // A false result means the job was listed but its record was not loaded, which is
            // reported as a fault.
            if (!kestrin::deleteJob(s.data))
                return fault(QStringLiteral("job %1 listed but not loaded").arg(job));
        } catch (const std::exception& e) {
            refused(QStringLiteral("job delete"), text(e));
            // After a refused delete the record is reloaded, so the next operation starts from the
            // committed row.
            SoakWorkstation::reopen(s.data.dt_Job_Card);
            expectJobAsLedger(job, QStringLiteral("refused job delete"));
            return;
        }
        committed(QStringLiteral("job delete"));
        // Removing the job makes ledgerJob return "(none)|0|0". The check that follows therefore
        // also proves that the job's lines and crew rows are gone.
        m_ledger.jobs.remove(job);
        expectJobAsLedger(job, QStringLiteral("deleted job"));
    }

    void editClient(int w)
    {
        SoakWorkstation& s = ws(w);
        // Clients 1 to clientCount always exist, so a client missing from the list is a fault
        // rather than a refusal.
        const int client = 1 + pick(clientCount);
        SoakWorkstation::reopen(s.data.qry_Client);
        if (!s.data.qry_Client->locate(QStringLiteral("CLIENT_ID"), client))
            return fault(QStringLiteral("client %1 not listed").arg(client));
        Dataset& record = *s.data.dt_Client;
        SoakWorkstation::ensureOpen(&record);
        const QString name = QStringLiteral("W%1-%2").arg(w + 1).arg(pick(100000));
        try {
            record.edit();
            record.field(QStringLiteral("NAME")).setValue(name);
            // The audit description "edited client" must match the key counted in the ledger,
            // because the final check compares audit rows per description.
            postWithAudit(s.context, record, QStringLiteral("edited client"),
                          name + u' ' + record.field(QStringLiteral("SURNAME")).asString());
        } catch (const std::exception& e) {
            refused(QStringLiteral("client edit"), text(e));
            // The edit is cancelled only if the record is still editing after the failure.
            if (record.isEditing())
                record.cancel();
            return;
        }
        committed(QStringLiteral("client edit"));
        m_ledger.clientNames[client] = name;
        ++m_ledger.audits[QStringLiteral("edited client")];
    }

    void enterAdjustment(int w)
    {
        SoakWorkstation& s = ws(w);
        SoakWorkstation::ensureOpen(s.data.qry_Inv_Adj);
        Dataset& adjustment = *s.data.dt_Inv_Adj;
        SoakWorkstation::ensureOpen(&adjustment);
        const int item = 1 + pick(itemCount);
        // Each adjustment draws its values at random: a location by coin toss, a quantity from 1
        // to 5, and In or Out.
        const int location = pick(2) ? storeLocation : vanLocation;
        const int quantity = 1 + pick(5);
        const bool in = pick(2);
        try {
            adjustment.append();
            startAdjustment(adjustment, s.context.login.userName);
            adjustment.field(QStringLiteral("INVENTORY_ID")).setValue(item);
            adjustment.field(QStringLiteral("LOCATION_ID")).setValue(location);
            adjustment.field(QStringLiteral("IN_OUT"))
                .setValue(in ? QStringLiteral("In") : QStringLiteral("Out"));
            adjustment.field(QStringLiteral("QUANTITY")).setValue(quantity);
            // The final check counts adjustment rows whose DESCRIPTION is 'Stock Take' with no
            // leading space.
            adjustment.field(QStringLiteral("DESCRIPTION")).setValue(QStringLiteral(" Stock Take"));
            // The soak builds only valid adjustments, so a failed check is a fault rather than a
            // refusal.
            if (const AdjustmentCheck check = checkAdjustment(adjustment); !check.passed())
                return fault(QStringLiteral("adjustment check: ") + check.warning);
            normaliseAdjustment(adjustment);
            markAdjustmentDelivered(adjustment);
            postWithAudit(s.context, adjustment, adjustmentCreated,
                          adjustment.field(QStringLiteral("DESCRIPTION")).asString());
        } catch (const std::exception& e) {
            refused(QStringLiteral("adjustment"), text(e));
            if (adjustment.isEditing())
                adjustment.cancel();
            return;
        }
        committed(QStringLiteral("adjustment"));
        // In is recorded as positive and Out as negative, and adjustments are always delivered.
        // For example, Out 4 becomes -4 at its location.
        m_ledger.adjustments << SoakMovement{
            item, location, in ? Decimal::fromInt(quantity) : -Decimal::fromInt(quantity), true};
        ++m_ledger.audits[adjustmentCreated];
    }

    // Finds the grid column bound to DELIVERED and ticks the row through the view's model, as a
    // click would. It returns false if there is no such column or the model refuses the change.
    static bool tickDelivered(Tfrm_Purchases& window, int row)
    {
        QAbstractItemModel* model = window.lineGrid()->view()->model();
        const auto& columns = window.lineGrid()->columns();
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].fieldName == QLatin1String("DELIVERED"))
                return model->setData(model->index(row, c), Qt::Checked, Qt::CheckStateRole);
        return false;
    }

    void enterPurchase(int w)
    {
        SoakWorkstation& s = ws(w);
        Tfrm_Purchases& window = *s.purchases;
        // Clears old messages, so any text that shows after Save belongs to this purchase.
        s.messages.clear();
        window.Act_New->trigger();
        window.supplierBox()->setCurrentIndex(window.supplierBox()->findText("Pipe World"));
        // The id is read right after New and before the save, so a refused purchase can still be
        // checked for leftover lines.
        const QVariant id = s.data.dt_Purchases->field(QStringLiteral("PURCHASE_ID")).value();
        // Three purchases in four are delivered and so add stock. The rest add only movement rows.
        const bool delivered = pick(4) != 0;
        QList<SoakMovement> lines;
        Dataset& line = *s.data.dt_Purchase_Inventory;
        // Adds one or two lines of quantity 1 to 10 at a cost price of 100, all to the store
        // location. A refused line is a fault, since these lines are always valid.
        for (int n = 1 + pick(2); n > 0; --n) {
            const int item = 1 + pick(itemCount);
            const int quantity = 1 + pick(10);
            window.lineGrid()->startNewRow();
            line.field(QStringLiteral("INVENTORY_ID")).setValue(item);
            line.field(QStringLiteral("QUANTITY")).setValue(quantity);
            line.field(QStringLiteral("COST_PRICE")).setValue(100);
            if (!window.lineGrid()->storePendingRow())
                return fault(QStringLiteral("purchase line refused: ") + s.messages.last());
            lines << SoakMovement{item, storeLocation, Decimal::fromInt(quantity), delivered};
        }
        // Each row is ticked by its index in the order the lines were stored.
        if (delivered)
            for (int row = 0; row < lines.size(); ++row)
                if (!tickDelivered(window, row))
                    return fault(QStringLiteral("purchase line could not be ticked"));
        window.act_Save->trigger();
        // Any message after Save means the purchase was refused. After Cancel, the observer must
        // see no lines under its id.
        if (!s.messages.texts().isEmpty()) {
            refused(QStringLiteral("purchase"), s.messages.last());
            window.act_Cancel->trigger();
            if (committedValue(QStringLiteral("SELECT COUNT(*) FROM TBL_INV_TRANS WHERE "
                                              "PURCHASE_ID = %1")
                                   .arg(id.toLongLong())) != "0")
                fault(QStringLiteral("refused purchase %1 left lines").arg(id.toLongLong()));
            return;
        }
        committed(QStringLiteral("purchase"));
        // The ledger is keyed by purchase id, so a later delete can pick it and the final check
        // can count its lines.
        m_ledger.purchases[id.toLongLong()] = lines;
        ++m_ledger.audits[purchaseCreated];
    }

    void deletePurchase(int w)
    {
        SoakWorkstation& s = ws(w);
        // With no purchase in the ledger to delete, a purchase is entered instead.
        if (m_ledger.purchases.isEmpty())
            return enterPurchase(w);
        // keys() is in ascending order, so for a given seed the chosen purchase is reproducible.
        const qint64 id = m_ledger.purchases.keys()[pick(int(m_ledger.purchases.size()))];
        Tfrm_Purchases& window = *s.purchases;
        // The office shows every purchase ("Show" at its largest) to find an older one.
        setPurchaseListRowLimit(*window.listQuery(), 100000);
        if (!window.listQuery()->locate(QStringLiteral("PURCHASE_ID"), id))
            return fault(QStringLiteral("purchase %1 not listed").arg(id));
        s.messages.clear();
        // Supplies the Yes answer to the delete confirmation. It is cleared after the action, so
        // it cannot answer a later question.
        s.messages.answer({MessageAnswer::Yes});
        window.act_Delete->trigger();
        s.messages.answers.clear();
        const QString stillThere = QStringLiteral("SELECT COUNT(*) FROM TBL_PURCHASES WHERE "
                                                  "PURCHASE_ID = %1")
                                       .arg(id);
        const QStringList shown = s.messages.texts();
        // Success shows exactly one message, the confirmation. Anything else is a refusal, and its
        // first text is counted. If no message was shown at all, that text is empty and refused
        // reports it as a fault.
        if (shown.size() != 1 || shown.first() != "Are you sure you want to delete this record?") {
            refused(QStringLiteral("purchase delete"), shown.value(0));
            // A refused delete must leave the purchase row committed.
            if (committedValue(stillThere) != "1")
                fault(QStringLiteral("refused delete took purchase %1").arg(id));
            return;
        }
        committed(QStringLiteral("purchase delete"));
        m_ledger.purchases.remove(id);
        ++m_ledger.audits[purchaseDeleted];
        if (committedValue(stillThere) != "0")
            fault(QStringLiteral("deleted purchase %1 still there").arg(id));
    }

    // These point at workstations owned by the caller, which must outlive the Soak.
    SoakWorkstation* m_ws[2];
    DataAccess& m_observer;
    SoakLedger& m_ledger;
    QRandomGenerator m_rng;
    // Holds at most one open edit per workstation. A non-null slot makes run finish that edit
    // before anything else.
    std::unique_ptr<OpenEdit> m_open[2];
    QString m_fault;
};

} // namespace

// Qt Test runs the slots in declaration order. twoWorkstationsLoseNothing therefore fills m_ledger
// before databaseHoldsExactlyWhatWasCommitted checks the database against it.
class TestSoak : public QObject {
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<TestServer> m_server;
    db::ConnectionParams m_params;
    // Shared by both test slots. prepareDatabase seeds it with the opening stock and client names.
    SoakLedger m_ledger;

    // Creates the database and writes the fixed data the soak relies on: a supplier, two
    // employees, two locations, the job type, the clients and the inventory items with their
    // opening stock.
    void prepareDatabase()
    {
        createKestrinDatabase(m_params);
        DataAccess office;
        office.connectTo(m_params);
        QStringList sql{
            "INSERT INTO TBL_SUPPLIER (SUPPLIER_ID, COMPANY) VALUES (1, 'Pipe World')",
            "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, COMMISSION) "
            "VALUES (11, 'Sipho', 'Dube', 10)",
            "INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME) VALUES (12, 'Piet', 'Botha')",
            "INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION, DEFAULT_LOCATION) "
            "VALUES (1, 'Main Store', 'Yes')",
            "INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION, DEFAULT_LOCATION, EMPLOYEE_ID) "
            "VALUES (2, 'Van Piet', 'No', 12)",
            "EXECUTE PROCEDURE ADD_JOB_TYPE('Geyser')"};
        // Every client starts with the name 'Client', matching the initial clientNames set at the
        // end.
        for (int c = 1; c <= clientCount; ++c)
            sql << QStringLiteral("INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME) "
                                  "VALUES (%1, 'Client', 'Number %1')")
                       .arg(c);
        // The opening movements take ids 1 to 6: three items at two locations each.
        int movement = 0;
        for (int item = 1; item <= itemCount; ++item) {
            sql << QStringLiteral("INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, "
                                  "DESCRIPTION, COST_PRICE, SELLING_PRICE, INVENTORY_TYPE) VALUES "
                                  "(%1, 'ITEM%1', 'Item %1', 50, 80, 'Material')")
                       .arg(item);
            // Each item receives 1000 delivered at both locations. The ledger records the same
            // movements as opening stock.
            for (int location : {storeLocation, vanLocation}) {
                sql << QStringLiteral("INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, "
                                      "IN_OUT, QUANTITY, LOCATION_ID, DELIVERED, DESCRIPTION) "
                                      "VALUES (%1, %2, 'In', 1000, %3, 'Yes', 'Opening')")
                           .arg(++movement)
                           .arg(item)
                           .arg(location);
                m_ledger.opening << SoakMovement{item, location, openingStock, true};
            }
        }
        for (const QString& statement : std::as_const(sql))
            test::sql(office).execute(statement);
        // Movements the procedures add draw their keys clear of the opening ones.
        office.db_Kestrin.setGenerator(office.tr_Default, "TBL_INV_TRANS_INV_TRANS_ID_GEN", 100);
        // Commits once, after every statement has run.
        office.commit();
        office.shutdown();
        for (int c = 1; c <= clientCount; ++c)
            m_ledger.clientNames[c] = QStringLiteral("Client");
    }

private slots:
    void initTestCase()
    {
        // Test mode and the temporary settings path keep the run away from the user's real
        // settings and paths.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        m_server = std::make_unique<TestServer>();
        // All connections in the test, both workstations, the observer and the final check, use
        // these parameters on the shared test server.
        m_params = m_server->params("soak.fdb");
        try {
            // A failure while preparing the database fails the whole case with its message.
            prepareDatabase();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }
    void cleanupTestCase() { m_server.reset(); }

    void twoWorkstationsLoseNothing()
    {
        const int total = operationCount();
        QElapsedTimer clock;
        clock.start();
        // The workstations live inside the try block, so their datasets are closed and their
        // connections shut down before the totals are printed.
        try {
            SoakWorkstation first(m_params, QStringLiteral("Admin"));
            SoakWorkstation second(m_params, QStringLiteral("Office"));
            DataAccess observer;
            observer.connectTo(m_params);
            // Both workstations share one ledger and one seed. The observer is the third
            // connection that reads only committed data.
            Soak soak(first, second, observer, m_ledger, seed());
            const QString fault = soak.run(total);
            observer.shutdown();
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        } catch (const std::exception& e) {
            QFAIL(qPrintable(QStringLiteral("escaped: ") + text(e)));
        }
        const qint64 elapsed = clock.elapsed();

        // Kinds that were only ever refused do not appear in the first loop's log, but the second
        // loop still counts their refusals.
        int committed = 0, refused = 0;
        for (auto it = m_ledger.operations.cbegin(); it != m_ledger.operations.cend(); ++it) {
            qInfo("soak: %-16s committed %5d  refused %4d", qPrintable(it.key()), it.value(),
                  m_ledger.refusals.value(it.key()));
            committed += it.value();
        }
        for (auto it = m_ledger.refusals.cbegin(); it != m_ledger.refusals.cend(); ++it)
            refused += it.value();
        for (auto it = m_ledger.refusalTexts.cbegin(); it != m_ledger.refusalTexts.cend(); ++it)
            qInfo("soak: %4dx %s", it.value(), qPrintable(it.key()));
        qInfo("soak: %d operations, %d committed, %d refused, %.1f s", total, committed, refused,
              elapsed / 1000.0);
        // every operation ended committed or refused with its message, none silently
        QCOMPARE(committed + refused, total);
    }

    void databaseHoldsExactlyWhatWasCommitted()
    {
        try {
            SoakWorkstation check(m_params, QStringLiteral("Admin"));
            auto rows = [&](const QString& sql) { return check.column(sql); };

            // jobs: the ones committed and not deleted, as last committed
            QStringList expectedJobs, seenJobs;
            // Built in ascending id order from the QMap, to match the query's ORDER BY
            // JOB_CARD_ID.
            for (auto it = m_ledger.jobs.cbegin(); it != m_ledger.jobs.cend(); ++it)
                expectedJobs << QStringLiteral("%1|%2|%3|%4|%5")
                                    .arg(it.key())
                                    .arg(it->docType, it->number)
                                    .arg(it->lines.size())
                                    .arg(it->crew);
            seenJobs = rows("SELECT J.JOB_CARD_ID || '|' || TRIM(J.DOC_TYPE) || '|' || "
                            "TRIM(J.INVOICE_NO) || '|' || (SELECT COUNT(*) FROM TBL_INV_TRANS M "
                            "WHERE M.JOB_CARD_ID = J.JOB_CARD_ID) || '|' || (SELECT COUNT(*) FROM "
                            "TBL_JOB_CARD_EMPLOYEE E WHERE E.JOB_CARD_ID = J.JOB_CARD_ID) "
                            "FROM TBL_JOB_CARD J ORDER BY J.JOB_CARD_ID");
            QCOMPARE(seenJobs, expectedJobs);

            // purchases, adjustments and every movement row
            QStringList expectedPurchases;
            for (auto it = m_ledger.purchases.cbegin(); it != m_ledger.purchases.cend(); ++it)
                expectedPurchases << QStringLiteral("%1|%2").arg(it.key()).arg(it->size());
            QCOMPARE(rows("SELECT P.PURCHASE_ID || '|' || (SELECT COUNT(*) FROM TBL_INV_TRANS M "
                          "WHERE M.PURCHASE_ID = P.PURCHASE_ID) FROM TBL_PURCHASES P "
                          "ORDER BY P.PURCHASE_ID"),
                     expectedPurchases);
            // Adjustments are the movements with neither a job nor a purchase whose description is
            // 'Stock Take'.
            QCOMPARE(check.one("SELECT COUNT(*) FROM TBL_INV_TRANS WHERE JOB_CARD_ID IS NULL AND "
                               "PURCHASE_ID IS NULL AND DESCRIPTION = 'Stock Take'"),
                     QString::number(m_ledger.adjustments.size()));
            // The total movement rows are the six opening rows plus every adjustment, every
            // purchase line and every job line still in the ledger.
            QCOMPARE(check.one("SELECT COUNT(*) FROM TBL_INV_TRANS"),
                     QString::number(m_ledger.movementRows()));

            // client edits: the last committed name of each client
            QStringList expectedClients;
            for (auto it = m_ledger.clientNames.cbegin(); it != m_ledger.clientNames.cend(); ++it)
                expectedClients << QStringLiteral("%1|%2").arg(it.key()).arg(it.value());
            QCOMPARE(rows("SELECT CLIENT_ID || '|' || NAME FROM TBL_CLIENT ORDER BY CLIENT_ID"),
                     expectedClients);

            // no number twice
            QCOMPARE(rows("SELECT INVOICE_NO FROM TBL_JOB_CARD GROUP BY INVOICE_NO "
                          "HAVING COUNT(*) > 1"),
                     QStringList{});
            // A duplicate number in the ledger shrinks the set, so the sizes differ. Converting a
            // job to a quote and then to an invoice adds two numbers.
            QCOMPARE(QSet<QString>(m_ledger.issuedNumbers.cbegin(), m_ledger.issuedNumbers.cend())
                         .size(),
                     m_ledger.issuedNumbers.size());

            // no orphans
            QCOMPARE(check.one("SELECT COUNT(*) FROM TBL_INV_TRANS M WHERE M.JOB_CARD_ID IS NOT "
                               "NULL AND NOT EXISTS (SELECT 1 FROM TBL_JOB_CARD J "
                               "WHERE J.JOB_CARD_ID = M.JOB_CARD_ID)"),
                     "0");
            QCOMPARE(
                check.one("SELECT COUNT(*) FROM TBL_JOB_CARD_EMPLOYEE E WHERE NOT EXISTS "
                          "(SELECT 1 FROM TBL_JOB_CARD J WHERE J.JOB_CARD_ID = E.JOB_CARD_ID)"),
                "0");
            QCOMPARE(check.one("SELECT COUNT(*) FROM TBL_INV_TRANS M WHERE M.PURCHASE_ID IS NOT "
                               "NULL AND NOT EXISTS (SELECT 1 FROM TBL_PURCHASES P "
                               "WHERE P.PURCHASE_ID = M.PURCHASE_ID)"),
                     "0");
            // an invoice's lines have left the storeroom, no other document's have
            QCOMPARE(check.one("SELECT COUNT(*) FROM TBL_INV_TRANS M JOIN TBL_JOB_CARD J ON "
                               "J.JOB_CARD_ID = M.JOB_CARD_ID WHERE (TRIM(J.DOC_TYPE) = 'Invoice') "
                               "<> (M.DELIVERED = 'Yes')"),
                     "0");

            // stock: what the program shows, the movements, and the committed work agree
            const auto expected = m_ledger.expectedStock();
            // Reopened so the QOH shown reflects every committed movement.
            SoakWorkstation::reopen(check.data.qry_Inventory);
            for (int item = 1; item <= itemCount; ++item) {
                Decimal total;
                // Delivered movements per location must equal the ledger's expected stock,
                // compared to two decimals. For example, item 1 in the store with 1000 opening, an
                // In adjustment of 3 and an invoiced line of -2 gives 1001.00.
                for (int location : {storeLocation, vanLocation}) {
                    const QString moved = check.one(
                        QStringLiteral("SELECT COALESCE(SUM(CASE IN_OUT WHEN 'In' THEN QUANTITY "
                                       "WHEN 'Out' THEN -QUANTITY ELSE 0 END), 0) FROM "
                                       "TBL_INV_TRANS WHERE DELIVERED = 'Yes' AND INVENTORY_ID = "
                                       "%1 AND LOCATION_ID = %2")
                            .arg(item)
                            .arg(location));
                    const Decimal want = expected.value({item, location});
                    QCOMPARE(Decimal::fromString(moved).toString(2), want.toString(2));
                    total = total + want;
                }
                // The program's QOH for each item must equal the total over both locations.
                QVERIFY(check.data.qry_Inventory->locate(QStringLiteral("INVENTORY_ID"), item));
                QCOMPARE(
                    check.data.qry_Inventory->field(QStringLiteral("QOH")).asDecimal().toString(2),
                    total.toString(2));
            }

            // one audit row for every committed save and delete that writes one
            for (auto it = m_ledger.audits.cbegin(); it != m_ledger.audits.cend(); ++it)
                QCOMPARE(check.one(QStringLiteral("SELECT COUNT(*) FROM TBL_AUDIT WHERE "
                                                  "DESCRIPTION = '%1'")
                                       .arg(it.key())),
                         QString::number(it.value()));
            // The total must match too, so an audit row under any description the ledger never
            // counted also fails the test.
            int audits = 0;
            for (int n : std::as_const(m_ledger.audits))
                audits += n;
            QCOMPARE(check.one("SELECT COUNT(*) FROM TBL_AUDIT"), QString::number(audits));
        } catch (const std::exception& e) {
            // Any exception fails the check with its database message where there is one.
            QFAIL(qPrintable(text(e)));
        }
    }
};

KESTRIN_TEST_MAIN(TestSoak)
#include "tst_soak.moc"
