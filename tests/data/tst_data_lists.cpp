// The lists: the job list's line layout that its filters rely on, the row limits, and
// the calendar's one row per crew member.

#include "data/job_list_crew.h"
#include "data_test_support.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QMap>
#include <QTest>

#include <algorithm>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Searches from the end, so it returns the last matching line; the main FROM comes after any FROM
// inside a sub-select. Matching is a case-sensitive substring test, and -1 means no line has the
// word.
int lastLineWith(const QStringList& lines, const QString& word)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(word))
            return int(i);
    return -1;
}

// One statement is prepared and its fixed parameters bound once. Only :ID changes, taking 1 to
// count, so the keys are written directly instead of coming from a generator.
void insertNumbered(DataAccess& data, const QString& sql, int count, const QVariantMap& fixed)
{
    // Runs on the default transaction of the workspace's database.
    db::Statement insert(data.db_Kestrin, data.tr_Default, sql);
    for (auto it = fixed.begin(); it != fixed.end(); ++it)
        insert.setParam(it.key(), it.value());
    for (int key = 1; key <= count; ++key) {
        insert.setParam("ID", key);
        insert.execute();
    }
}

} // namespace

// Each test function, and each data row, gets a fresh workspace from init, so keys such as job 3
// in the filter test depend only on that test's own inserts.
class TestDataLists : public QObject {
    Q_OBJECT
    std::unique_ptr<Workspace> m_space;
    // Borrowed from m_space and valid only between init and cleanup.
    DataAccess* m_data = nullptr;

private slots:
    void init()
    {
        m_space = std::make_unique<Workspace>();
        m_data = m_space->data.get();
    }
    void cleanup() { m_space.reset(); }

    void jobListKeepsItsLineLayout()
    {
        // sql() is the list's text as separate lines, the layout the filters edit line by line.
        const QStringList sql = m_data->qry_Job_Card->sql();
        // The first line alone holds the row limit, so it can be swapped whole.
        QCOMPARE(sql.first(), "SELECT FIRST 100");
        // The last FROM line starts the main table list and everything after it is pinned exactly.
        const int from = lastLineWith(sql, "FROM");
        QCOMPARE(sql.mid(from),
                 QStringList({"FROM", "  TBL_JOB_CARD",
                              "  LEFT OUTER JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = "
                              "TBL_CLIENT.CLIENT_ID)",
                              "  LEFT OUTER JOIN TBL_INSURER ON (TBL_JOB_CARD.INSURER_ID = "
                              "TBL_INSURER.INSURER_ID)",
                              "ORDER BY", "  TBL_JOB_CARD.JOB_CARD_ID DESC"}));
        // Above the main FROM, FROM and WHERE only occur inside brackets (sub-selects).
        int depth = 0;
        for (int i = 1; i < from; ++i) {
            const QString& line = sql[i];
            for (const char* word : {"FROM", "WHERE"}) {
                // Only the first FROM and the first WHERE on a line are checked. Each must sit
                // inside more open than closed brackets, counting the depth carried from earlier
                // lines plus the brackets before it on this line. "  (SELECT COUNT(*) FROM X" has
                // two opens and one close before FROM, so depth 1 passes.
                const qsizetype at = line.indexOf(word);
                if (at >= 0)
                    QVERIFY2(depth + line.left(at).count('(') - line.left(at).count(')') > 0,
                             qPrintable(line));
            }
            // The line's net brackets carry over, so a sub-select opened on one line still counts
            // on the next.
            depth += int(line.count('(') - line.count(')'));
        }

        // The select list in the list's column order.
        const QStringList columns =
            QString(
                "EXCESS_PAID JOB_CARD_ID TIME_START TIME_FINISH JOB_TYPE_NOTES JOB_TYPE "
                "PAYMENT_TYPE DATE_TIME BOOKED_TIME BOOKED_DATE INVOICE_NO CLAIM_NO DISCOUNT "
                "STD_CELL STD_PETROL PAID CANCELLED COMPLETED PRINTED COMPLAINT USER_NAME "
                "TRAVEL_TIME CHEQUE_NO EXCESS INSURANCE_PAYMENT POLICY_NO REF_NO TIME_TAKEN "
                "CLIENT_ADDRESS CLIENT_SUBURB CLIENT_CITY CLIENT_TELEPHONE_HOME "
                "CLIENT_TELEPHONE_WORK CLIENT_FAX CLIENT_CELL CLIENT_NAME CLIENT_SURNAME "
                "CLIENT_COMPANY CLIENT_EMAIL CLIENT_PROVINCE ADVERT INSURER_COMPANY "
                "INSURER_TELEPHONE INSURER_FAX INSURER_EMAIL CAPTION FULL_ADDRESS DOC_TYPE "
                "FULL_NAME QUOTE_DATE INVOICE_DATE PAYMENT_AMOUNT ESTIMATED_TIME_FINISH ADVISOR "
                "ASSESSOR COORDINATES ATTACHMENT1 ATTACHMENT2 ATTACHMENT3 EMPLOYEE_COUNT "
                "INVOICE_PRICE_EXCL EMPLOYEE_NAME NOTES")
                .split(' ');
        // The names come from the database's own column list for the list's select, and must match
        // in order and number.
        db::Statement select(m_data->db_Kestrin, m_data->tr_Default,
                             m_data->qry_Job_Card->selectText());
        QStringList selected;
        for (int c = 0; c < select.columnCount(); ++c)
            selected << select.column(c).name;
        QCOMPARE(selected, columns);
        QCOMPARE(m_data->qry_Job_Card->field("INVOICE_NO").label(), "Doc No");
        // These three are not in the select list; the list works them out as calculated fields.
        for (const char* calculated : {"TAX", "INVOICE_PRICE_INCL", "Amount_Due"})
            QVERIFY(m_data->qry_Job_Card->field(calculated).isCalculated());
    }

    void jobListTakesAFilterLineBeforeOrderBy()
    {
        const int client = insertRow(*m_data, "TBL_CLIENT", "CLIENT_ID", "GEN_CLIENT_ID");
        // Three jobs, the middle one cancelled; with a fresh workspace the test expects their keys
        // to be 1, 2 and 3.
        for (const char* cancelled : {"No", "Yes", "No"})
            insertRow(*m_data, "TBL_JOB_CARD", "JOB_CARD_ID", "GEN_JOB_CARD_ID",
                      {{"CLIENT_ID", client}, {"CANCELLED", cancelled}});
        Dataset* list = m_data->qry_Job_Card;
        // The limit line is replaced whole to keep one row, and the filter goes in as its own line
        // just before ORDER BY.
        list->sql()[0] = " SELECT FIRST 1";
        list->sql().insert(lastLineWith(list->sql(), "ORDER"), "WHERE (Cancelled = 'No')");
        list->open();
        QCOMPARE(list->recordCount(), 1);
        // Newest first gives 3, 2, 1. The filter drops 2, leaving 3 and 1, and FIRST 1 keeps 3.
        QCOMPARE(list->value("JOB_CARD_ID").toInt(), 3);
    }

    void listsShowTheNewestHundred_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("key");
        QTest::newRow("jobs") << "qry_Job_Card"
                              << "INSERT INTO TBL_JOB_CARD (JOB_CARD_ID) VALUES (:ID)"
                              << "JOB_CARD_ID";
        // Purchases need a supplier key, bound through :SUPPLIER.
        QTest::newRow("purchases")
            << "qry_Purchase"
            << "INSERT INTO TBL_PURCHASES (PURCHASE_ID, SUPPLIER_ID) VALUES (:ID, :SUPPLIER)"
            << "PURCHASE_ID";
        QTest::newRow("audit") << "qry_Audit"
                               << "INSERT INTO TBL_AUDIT (AUDIT_ID) VALUES (:ID)"
                               << "AUDIT_ID";
    }
    void listsShowTheNewestHundred()
    {
        QFETCH(QString, list);
        QFETCH(QString, insert);
        QFETCH(QString, key);
        const int supplier = insertRow(*m_data, "TBL_SUPPLIER", "SUPPLIER_ID",
                                       "TBL_SUPPLIER_SUPPLIER_ID_GEN", {{"COMPANY", "Pipes"}});
        // Inserts 105 rows with keys 1 to 105. Only the purchase insert names :SUPPLIER, so the
        // others get no fixed parameters.
        insertNumbered(*m_data, insert, 105,
                       insert.contains(":SUPPLIER") ? QVariantMap{{"SUPPLIER", supplier}}
                                                    : QVariantMap{});
        Dataset* dataset = m_data->dataset(list);
        dataset->open();
        // Newest first with a limit of 100 gives keys 105 down to 6, since 105 - 100 + 1 = 6.
        QCOMPARE(dataset->recordCount(), 100);
        QCOMPARE(dataset->value(key).toInt(), 105);
        dataset->last();
        QCOMPARE(dataset->value(key).toInt(), 6);
    }

    void calendarListsAJobOncePerCrewMember()
    {
        DataAccess& data = *m_data;
        const int client = insertRow(data, "TBL_CLIENT", "CLIENT_ID", "GEN_CLIENT_ID",
                                     {{"TITLE", "Mr"}, {"SURNAME", "Smith"}});
        const int sam = insertRow(data, "TBL_EMPLOYEE", "EMPLOYEE_ID", "GEN_EMPLOYEE_ID",
                                  {{"NAME", "Sam"}, {"SURNAME", "Dube"}});
        const int lee = insertRow(data, "TBL_EMPLOYEE", "EMPLOYEE_ID", "GEN_EMPLOYEE_ID",
                                  {{"NAME", "Lee"}, {"SURNAME", "Naidoo"}});
        // Every job starts open from these values; the finished copy differs only in COMPLETED.
        const QVariantMap open = {{"CLIENT_ID", client},
                                  {"INSURER_ID", 1},
                                  {"JOB_TYPE", "Leak"},
                                  {"COMPLETED", "No"},
                                  {"CANCELLED", "No"}};
        const int crewed = insertRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", "GEN_JOB_CARD_ID", open);
        const int alone = insertRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", "GEN_JOB_CARD_ID", open);
        QVariantMap done = open;
        done["COMPLETED"] = "Yes";
        const int finished =
            insertRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", "GEN_JOB_CARD_ID", done);
        // crewed gets two crew rows, finished one and alone none.
        for (const auto& [job, employee] :
             {std::pair{crewed, sam}, std::pair{crewed, lee}, std::pair{finished, sam}})
            insertRow(data, "TBL_JOB_CARD_EMPLOYEE", "JOB_CARD_EMPLOYEE_ID",
                      "GEN_JOB_CARD_EMPLOYEE_ID",
                      {{"JOB_CARD_ID", job}, {"EMPLOYEE_ID", employee}});

        data.dt_Calendar->open();
        // Two rows, both for crewed, one per crew member. alone has no crew and finished is
        // completed, and neither appears.
        QCOMPARE(data.dt_Calendar->recordCount(), 2);
        QSet<int> lanes;
        for (data.dt_Calendar->first(); !data.dt_Calendar->eof(); data.dt_Calendar->next()) {
            QCOMPARE(data.dt_Calendar->value("JOB_CARD_ID").toInt(), crewed);
            // The caption joins key, title, surname and job type, as "1 - Mr Smith, Leak" for key
            // 1.
            QCOMPARE(data.dt_Calendar->value("CAPTION").toString(),
                     QStringLiteral("%1 - Mr Smith, Leak").arg(crewed));
            lanes.insert(data.dt_Calendar->value("EMPLOYEE_ID").toInt());
        }
        QCOMPARE(lanes, QSet<int>({sam, lee}));

        data.qry_Job_Card->open();
        // The job list still holds all three jobs, crewed or not.
        QCOMPARE(data.qry_Job_Card->recordCount(), 3);
        QVERIFY(data.qry_Job_Card->locate("JOB_CARD_ID", crewed));
        QCOMPARE(data.qry_Job_Card->value("EMPLOYEE_COUNT").toInt(), 2);
        // Either crew member's name is accepted; which one the list shows is not fixed.
        QVERIFY(QStringList({"Sam Dube", "Lee Naidoo"})
                    .contains(data.qry_Job_Card->value("EMPLOYEE_NAME").toString()));
        QVERIFY(data.qry_Job_Card->locate("JOB_CARD_ID", alone));
        QCOMPARE(data.qry_Job_Card->value("EMPLOYEE_COUNT").toInt(), 0);
        // A job with no crew shows 0 for the count and a null name.
        QVERIFY(data.qry_Job_Card->value("EMPLOYEE_NAME").isNull());
    }
    // The job list's crews are those of the jobs it holds; a list of other jobs reads
    // them again, and a list of none keeps what was read.
    void crewFollowsTheJobsListed()
    {
        DataAccess& data = *m_data;
        const int client = insertRow(data, "TBL_CLIENT", "CLIENT_ID", "GEN_CLIENT_ID");
        const int sam = insertRow(data, "TBL_EMPLOYEE", "EMPLOYEE_ID", "GEN_EMPLOYEE_ID",
                                  {{"NAME", "Sam"}, {"SURNAME", "Dube"}});
        QList<int> jobs;
        // Five jobs, each with Sam as crew, so every crew row names one job, and jobs holds their
        // keys in insert order.
        for (int i = 0; i < 5; ++i) {
            jobs << insertRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", "GEN_JOB_CARD_ID",
                              {{"CLIENT_ID", client}, {"INSURER_ID", 1}});
            insertRow(data, "TBL_JOB_CARD_EMPLOYEE", "JOB_CARD_EMPLOYEE_ID",
                      "GEN_JOB_CARD_EMPLOYEE_ID",
                      {{"JOB_CARD_ID", jobs.last()}, {"EMPLOYEE_ID", sam}});
        }
        Dataset& list = *data.qry_Job_Card;
        Dataset& crew = *data.qry_Job_Card_Employee;
        // Reads JOB_CARD_ID from every row the crew list holds, sorted, so the comparison ignores
        // row order.
        const auto crewJobs = [&crew] {
            QList<int> ids;
            for (int row = 0; row < crew.recordCount(); ++row)
                ids << crew.rowValue(row, crew.field("JOB_CARD_ID").index()).toInt();
            std::sort(ids.begin(), ids.end());
            return ids;
        };
        crew.open();
        QCOMPARE(crewJobs(), jobs); // no list yet: every crew

        // Changed before the list is first opened, so its first open already keeps two rows.
        list.sql()[0] = " SELECT FIRST 2";
        list.open();
        limitCrewToListedJobs(list, crew);
        // The list is newest first, so FIRST 2 holds jobs[4] and jobs[3], which mid(3) gives in
        // ascending order.
        QCOMPARE(crewJobs(), jobs.mid(3)); // the newest two

        list.close();
        list.sql()[0] = " SELECT FIRST 100";
        // indexOf matches whole lines, so the filter goes in just before the exact "ORDER BY"
        // line.
        list.sql().insert(list.sql().indexOf("ORDER BY"),
                          QString("WHERE TBL_JOB_CARD.JOB_CARD_ID = %1").arg(jobs[1]));
        list.open();
        limitCrewToListedJobs(list, crew);
        QCOMPARE(crewJobs(), QList<int>{jobs[1]});

        list.close();
        // The earlier filter line is found by its exact text and replaced with one no job meets,
        // leaving the list empty.
        list.sql()[list.sql().indexOf(
            QString("WHERE TBL_JOB_CARD.JOB_CARD_ID = %1").arg(jobs[1]))] =
            "WHERE TBL_JOB_CARD.JOB_CARD_ID < 0";
        list.open();
        limitCrewToListedJobs(list, crew);
        // With no jobs listed, the crew keeps the rows read for jobs[1].
        QCOMPARE(crewJobs(), QList<int>{jobs[1]});
    }

    // The lists that grow with the firm wait for their first use after login; what they
    // then show is what a list read at login shows.
    void waitingListsShowWhatOpenedOnesShow_data()
    {
        QTest::addColumn<QString>("list");
        for (const char* name : {"dt_Inv_Trans", "qry_Inv_Trans", "qry_Client"})
            QTest::newRow(name) << QString(name);
    }
    void waitingListsShowWhatOpenedOnesShow()
    {
        QFETCH(QString, list);
        DataAccess& data = *m_data;
        const int store = insertRow(data, "TBL_LOCATION", "LOCATION_ID",
                                    "TBL_LOCATION_LOCATION_ID_GEN", {{"LOCATION", "Store"}});
        for (const char* code : {"VALVE", "ELEMENT", "GEYSER"}) {
            // Each item gets its own counter n, reset for the next item.
            const int item = insertRow(data, "TBL_INVENTORY", "INVENTORY_ID", "GEN_INVENTORY_ID",
                                       {{"STOCK_CODE", code}, {"COST_PRICE", money("12.50")}});
            int n = 0;
            // The initializer list is evaluated left to right, so n++ in DATE_TIME runs before
            // DELIVERED reads n. The movements fall on the 1st, 2nd and 3rd of the month, and only
            // the third, the Out, is undelivered.
            for (const char* way : {"In", "In", "Out"})
                insertRow(data, "TBL_INV_TRANS", "INV_TRANS_ID", "TBL_INV_TRANS_INV_TRANS_ID_GEN",
                          {{"INVENTORY_ID", item},
                           {"IN_OUT", way},
                           {"QUANTITY", money("2")},
                           {"LOCATION_ID", store},
                           {"COST_PRICE", money("10")},
                           {"DATE_TIME", QDateTime(QDate(2024, 3, 1 + n++), QTime(9, 30))},
                           {"DELIVERED", n == 3 ? "No" : "Yes"}});
        }
        for (const char* surname : {"Adams", "Botha", "Cele"})
            insertRow(data, "TBL_CLIENT", "CLIENT_ID", "GEN_CLIENT_ID", {{"SURNAME", surname}});

        Dataset& dataset = *data.dataset(list);
        // Renders every field of every row through shown, joined with '|', so the two readings
        // compare value by value.
        const auto rows = [&dataset] {
            QStringList texts;
            for (int row = 0; row < dataset.recordCount(); ++row) {
                QStringList cells;
                for (int f = 0; f < dataset.fieldCount(); ++f)
                    cells << shown(dataset.rowValue(row, f));
                texts << cells.join('|');
            }
            return texts;
        };
        data.openAll();
        QVERIFY(dataset.isActive());
        // After openAll the list is active but has fetched nothing; calling rows() is its first
        // use and makes it fetch.
        QVERIFY(!dataset.hasFetched());
        const QStringList waited = rows();
        QVERIFY(dataset.hasFetched());
        // Ensures the comparison is not between two empty lists.
        QVERIFY(!waited.isEmpty());

        dataset.close();
        // With waiting turned off, opening fetches at once, as a list read at login would.
        dataset.setFetchOnFirstUse(false);
        dataset.open();
        QVERIFY(dataset.hasFetched());
        QCOMPARE(waited, rows());
    }

    // A move of the list reads each record that follows it once.
    void detailsReadOncePerMove()
    {
        DataAccess& data = *m_data;
        for (const char* surname : {"Adams", "Botha"}) {
            const int client =
                insertRow(data, "TBL_CLIENT", "CLIENT_ID", "GEN_CLIENT_ID", {{"SURNAME", surname}});
            insertRow(data, "TBL_GEYSER", "GEYSER_ID", "GEN_GEYSER_ID",
                      {{"CLIENT_ID", client}, {"GEYSER", "150 l"}});
            insertRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", "GEN_JOB_CARD_ID",
                      {{"CLIENT_ID", client}, {"INSURER_ID", 1}});
        }
        // Counts AfterOpen events per dataset name; a name appears only once its dataset opens.
        QMap<QString, int> opens;
        const QList<Dataset*> followers = {data.dt_Client,
                                           data.dt_Geyser,
                                           data.dt_Job_Client,
                                           data.dt_Job_Card,
                                           data.dt_Job_Card_Inventory,
                                           data.dt_Job_Card_Employee,
                                           data.dt_Images};
        for (Dataset* follower : followers)
            follower->addHook(DatasetEvent::AfterOpen, [&opens](Dataset& d) { ++opens[d.name()]; });
        data.openAll();
        // Datasets that openAll leaves closed are opened with their masters, so every follower is
        // active before the moves.
        for (Dataset* dataset : {data.qry_Job_Card, data.dt_Job_Card, data.dt_Job_Card_Employee,
                                 data.dt_Images, data.dt_Geyser, data.dt_Job_Client})
            if (!dataset->isActive())
                openWithMasters(dataset);

        const std::pair<Dataset*, QStringList> moves[] = {
            {data.qry_Client, {"dt_Client", "dt_Geyser", "dt_Job_Client"}},
            {data.qry_Job_Card,
             {"dt_Images", "dt_Job_Card", "dt_Job_Card_Employee", "dt_Job_Card_Inventory"}},
        };
        for (const auto& [list, followed] : moves) {
            QCOMPARE(list->recordCount(), 2);
            QMap<QString, int> once;
            // Each followed dataset must open exactly once. The whole map is compared, so any
            // other follower opening, or one opening twice, fails.
            for (const QString& name : followed)
                once[name] = 1;
            for (int move = 0; move < 2; ++move) {
                // Cleared before each move so only that move's opens are counted, not those from
                // openAll or the previous move.
                opens.clear();
                // With recNo() 0 or 1, 1 - recNo() is the other record, so the two moves go there
                // and back.
                list->moveTo(1 - list->recNo());
                QCOMPARE(opens, once);
            }
        }
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestDataLists)
#include "tst_data_lists.moc"
