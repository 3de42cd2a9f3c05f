// The data module as a whole: connecting, opening, looking datasets up, required
// fields, the commit after a post, client switching and shutdown.

#include "data_test_support.h"
#include "support/test_main.h"

#include "data/workstation_settings.h"
#include "database/database_error.h"
#include "dataset/dataset_error.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// One row in every table, so each select returns something and runs all its expressions.
void seedOneOfEverything(DataAccess& data)
{
    // Keys returned by insertRow feed the foreign-key columns of later rows: client and employee
    // go into the job card, and the job, item, location and purchase keys go into the transaction,
    // image, geyser and link rows.
    const int client = insertRow(data, "TBL_CLIENT", "CLIENT_ID", "GEN_CLIENT_ID",
                                 {{"NAME", "Ann"}, {"SURNAME", "Bee"}, {"TITLE", "Mrs"}});
    const int employee = insertRow(data, "TBL_EMPLOYEE", "EMPLOYEE_ID", "GEN_EMPLOYEE_ID",
                                   {{"NAME", "Sam"}, {"SURNAME", "Dube"}});
    const int job = insertRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", "GEN_JOB_CARD_ID",
                              {{"CLIENT_ID", client},
                               {"INSURER_ID", 1},
                               {"EMPLOYEE_ID", employee},
                               {"COMPLETED", "No"},
                               {"CANCELLED", "No"},
                               {"JOB_TYPE", "Leak"}});
    insertRow(data, "TBL_JOB_CARD_EMPLOYEE", "JOB_CARD_EMPLOYEE_ID", "GEN_JOB_CARD_EMPLOYEE_ID",
              {{"JOB_CARD_ID", job}, {"EMPLOYEE_ID", employee}});
    const int item = insertRow(data, "TBL_INVENTORY", "INVENTORY_ID", "GEN_INVENTORY_ID",
                               {{"STOCK_CODE", "P1"}, {"INVENTORY_TYPE", "Material"}});
    const int location = insertRow(data, "TBL_LOCATION", "LOCATION_ID",
                                   "TBL_LOCATION_LOCATION_ID_GEN", {{"LOCATION", "Store"}});
    const int supplier = insertRow(data, "TBL_SUPPLIER", "SUPPLIER_ID",
                                   "TBL_SUPPLIER_SUPPLIER_ID_GEN", {{"COMPANY", "Pipes"}});
    const int purchase = insertRow(data, "TBL_PURCHASES", "PURCHASE_ID", "GEN_PURCHASE_ID",
                                   {{"SUPPLIER_ID", supplier}});
    // Three transaction rows differ only in DESCRIPTION and all share the same job, item, location
    // and purchase.
    for (const char* description : {"Sale", "Purchase", "Adjustment"})
        insertRow(data, "TBL_INV_TRANS", "INV_TRANS_ID", "TBL_INV_TRANS_INV_TRANS_ID_GEN",
                  {{"INVENTORY_ID", item},
                   {"IN_OUT", "In"},
                   {"DESCRIPTION", description},
                   {"QUANTITY", 1},
                   {"LOCATION_ID", location},
                   {"DELIVERED", "Yes"},
                   {"JOB_CARD_ID", job},
                   {"PURCHASE_ID", purchase},
                   {"COST_PRICE", money("2.50")},
                   {"SELLING_PRICE", money("4.00")},
                   {"ITEM_DISCOUNT", 0}});
    insertRow(data, "TBL_GEYSER", "GEYSER_ID", "GEN_GEYSER_ID",
              {{"GEYSER", "G1"}, {"CLIENT_ID", client}});
    // A two-byte value is enough to give the image row a non-null BLOB.
    insertRow(data, "TBL_IMAGES", "IMAGE_ID", "GEN_IMAGE_ID",
              {{"JOB_CARD_ID", job}, {"IMAGE", QByteArray("\xff\xd8")}});
    insertRow(data, "TBL_LOC_INV", "LOC_INV_ID", "TBL_LOC_INV_LOC_INV_ID_GEN",
              {{"LOCATION_ID", location}, {"INVENTORY_ID", item}});
    // These three tables get a fixed key of 1 through plain SQL, so no generator value is drawn
    // for them.
    test::sql(data).execute(
        "INSERT INTO TBL_RETURN (RETURN_ID, INVENTORY_ID, EMPLOYEE_ID) VALUES (1, :I, :E)",
        {{"I", item}, {"E", employee}});
    test::sql(data).execute(
        "INSERT INTO TBL_JOB_CARD_INVENTORY (JOB_CARD_INVENTORY_ID, JOB_CARD_ID, "
        "INVENTORY_ID) VALUES (1, :J, :I)",
        {{"J", job}, {"I", item}});
    test::sql(data).execute(
        "INSERT INTO TBL_PURCHASE_INVENTORY (PURCHASE_INVENTORY_ID) VALUES (1)");
    test::sql(data).execute("EXECUTE PROCEDURE ADD_AUDIT('created client', '1', 'Admin')");
    // The loop builds ADD_ADVERT through ADD_EMPLOYEE_TYPE, adding one row to each lookup table
    // through its stored procedure.
    for (const char* lookup :
         {"ADVERT", "CITY", "SUBURB", "JOB_TYPE", "PAYMENT_TYPE", "EMPLOYEE_TYPE"})
        test::sql(data).execute(QStringLiteral("EXECUTE PROCEDURE ADD_%1('x')").arg(lookup));
}

} // namespace

// init builds a fresh Workspace, meaning a new database file and a connected module, before every
// slot, and cleanup drops it, so no test sees another's rows. m_data points into that workspace
// without owning it and is valid only between the two.
class TestDataAccess : public QObject {
    Q_OBJECT
    std::unique_ptr<Workspace> m_space;
    DataAccess* m_data = nullptr;

private slots:
    void init()
    {
        m_space = std::make_unique<Workspace>();
        m_data = m_space->data.get();
    }
    void cleanup() { m_space.reset(); }

    // Building a DataAccess neither connects nor opens any dataset. A failed connectTo throws
    // DatabaseError and leaves the module disconnected.
    void constructionTouchesNoDatabase()
    {
        DataAccess offline;
        QVERIFY(!offline.isConnected());
        for (Dataset* dataset : offline.datasets())
            QVERIFY2(!dataset->isActive(), qPrintable(dataset->name()));
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError,
                                 offline.connectTo({.path = "/nowhere/x.fdb", .user = "SYSDBA"}));
        QVERIFY(!offline.isConnected());
    }

    void openAllOpensTheLoginDatasetsInOrder()
    {
        // The 24 datasets openAll must open. The check below works both ways: anything outside
        // this list, apart from the two client followers, must stay closed.
        const QStringList loginSet = {
            "dt_Advert",    "dt_City",     "dt_Client",        "dt_Job_Card_Inventory",
            "qry_Insurer",  "dt_Insurer",  "dt_Employee_Type", "dt_Employee",
            "dt_Inventory", "dt_Job_Type", "dt_Suburb",        "dt_Payment_Type",
            "dt_User",      "dt_Settings", "qry_Job_Client",   "qry_Client",
            "qry_Employee", "dt_Calendar", "qry_Inventory",    "qry_Supplier",
            "dt_Supplier",  "dt_Location", "dt_Inv_Trans",     "qry_Inv_Trans"};
        m_data->openAll();
        for (Dataset* dataset : m_data->datasets()) {
            // The client's geysers and jobs follow dt_Client; the rest wait for their windows.
            const bool follower = dataset == m_data->dt_Geyser || dataset == m_data->dt_Job_Client;
            QCOMPARE(dataset->isActive(), loginSet.contains(dataset->name()) || follower);
        }
        // A fresh database already holds one settings row, and its current user row is Admin.
        QCOMPARE(m_data->dt_Settings->recordCount(), 1);
        QCOMPARE(m_data->dt_User->value("USER_NAME").toString(), "Admin");

        // The first failure stops the sequence and reaches the caller.
        DataAccess broken;
        broken.connectTo(m_space->file->params());
        // Replacing one select with a query on a missing column makes dt_Job_Type fail.
        // dt_Inventory comes before it in the sequence and stays open, while dt_Suburb comes after
        // it and is never opened, which shows both the order and the stop at the first failure.
        broken.dt_Job_Type->setSql({"SELECT NO_SUCH_COLUMN FROM TBL_JOB_TYPE"});
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, broken.openAll());
        QVERIFY(broken.dt_Inventory->isActive());
        QVERIFY(!broken.dt_Job_Type->isActive());
        QVERIFY(!broken.dt_Suburb->isActive());
    }

    // After seeding, every dataset is opened with its masters and must be both active and
    // non-empty, so each select and its joins have run against real rows.
    void everySelectRuns()
    {
        seedOneOfEverything(*m_data);
        m_data->openAll();
        for (Dataset* dataset : m_data->datasets())
            openWithMasters(dataset);
        for (Dataset* dataset : m_data->datasets()) {
            QVERIFY2(dataset->isActive(), qPrintable(dataset->name()));
            QVERIFY2(dataset->recordCount() > 0, qPrintable(dataset->name()));
        }
    }

    // Names starting with ds_ resolve to the dataset that source serves, such as ds_Client to
    // dt_Client and ds_qry_Client to qry_Client. An unknown name gives null, which the test
    // compares as an empty string.
    void datasetByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("dataset");
        QTest::newRow("editable") << "dt_Client"
                                  << "dt_Client";
        QTest::newRow("query") << "qry_Job_Card"
                               << "qry_Job_Card";
        QTest::newRow("source of editable") << "ds_Client"
                                            << "dt_Client";
        QTest::newRow("source of query") << "ds_qry_Client"
                                         << "qry_Client";
        QTest::newRow("source of detail") << "ds_Job_Card_Inventory"
                                          << "dt_Job_Card_Inventory";
        QTest::newRow("unknown") << "dt_Nothing"
                                 << "";
        QTest::newRow("unknown source") << "ds_Nothing"
                                        << "";
    }
    void datasetByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, dataset);
        Dataset* found = m_data->dataset(name);
        QCOMPARE(found ? found->name() : QString(), dataset);
    }

    // Each dataset must be found by its own name, and collecting the names into a set checks the
    // total of 42; two datasets sharing a name would make the set smaller.
    void everyDatasetIsReachableByItsName()
    {
        QSet<QString> names;
        for (Dataset* dataset : m_data->datasets()) {
            QCOMPARE(m_data->dataset(dataset->name()), dataset);
            names.insert(dataset->name());
        }
        QCOMPARE(names.size(), 42);
    }

    void requiredFieldRefusesThePost_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("advert")        << "dt_Advert"        << "ADVERT"        << "Field 'Advert Type' must have a value";
        QTest::newRow("city")          << "dt_City"          << "CITY"          << "Field 'City' must have a value";
        QTest::newRow("suburb")        << "dt_Suburb"        << "SUBURB"        << "Field 'Suburb' must have a value";
        QTest::newRow("job type")      << "dt_Job_Type"      << "JOB_TYPE"      << "Field 'Job Type' must have a value";
        QTest::newRow("payment type")  << "dt_Payment_Type"  << "PAYMENT_TYPE"  << "Field 'Payment Type' must have a value";
        QTest::newRow("employee type") << "dt_Employee_Type" << "EMPLOYEE_TYPE" << "Field 'Employee Type' must have a value";
        QTest::newRow("insurer")       << "dt_Insurer"       << "COMPANY"       << "Field 'Company' must have a value";
        QTest::newRow("geyser")        << "dt_Geyser"        << "GEYSER"        << "Field 'Geyser Serial' must have a value";
        QTest::newRow("user name")     << "dt_User"          << "USER_NAME"     << "Field 'User Name' must have a value";
        QTest::newRow("password")      << "dt_User"          << "USER_PASSWORD" << "Field 'Password' must have a value";
        QTest::newRow("user type")     << "dt_User"          << "USER_TYPE"     << "Field 'User Type' must have a value";
        // clang-format on
    }
    void requiredFieldRefusesThePost()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, field);
        QFETCH(QString, message);
        Dataset* d = m_data->dataset(dataset);
        openWithMasters(d);
        d->append();
        // Every other required field gets the text "filled", so the field under test is the only
        // empty one and the message must name it.
        for (int i = 0; i < d->fieldCount(); ++i)
            if (d->fieldAt(i).isRequired() && d->fieldAt(i).name() != field)
                d->fieldAt(i).setValue("filled");
        try {
            d->post();
            QFAIL("the post went through");
        } catch (const DatasetError& error) {
            QCOMPARE(error.message(), message);
        }
        // A refused post leaves the dataset in Insert, so filling the missing field and posting
        // again succeeds without a new append.
        QCOMPARE(d->state(), DatasetState::Insert);
        d->field(field).setValue("Durban");
        d->post();
        QCOMPARE(d->state(), DatasetState::Browse);
    }

    // A post is permanent with the commit of its unit of work, never on its own; a failing
    // unit leaves nothing of its own; a pending edit is taken back to its start or to the
    // last commit made meanwhile.
    void unitsOfWorkCommitOrLeaveNothing()
    {
        // Any unexpected exception becomes a test failure carrying its what() text.
        try {
            DataAccess& data = *m_data;
            data.openAll();
            // The other workstation counts only committed rows, while own counts inside this
            // module's transaction, including rows not yet committed.
            const auto other = m_space->otherWorkstation();
            const auto count = [&](const char* table) {
                return test::sql(*other)
                    .value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))
                    .toInt();
            };
            const auto own = [&](const char* table) {
                return test::sql(data)
                    .value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))
                    .toInt();
            };
            const auto post = [](Dataset* dataset, const char* field, const char* value) {
                dataset->append();
                dataset->field(QString::fromLatin1(field)).setValue(QString::fromLatin1(value));
                dataset->post();
            };
            post(data.dt_City, "CITY", "Durban");
            QCOMPARE(count("TBL_CITY WHERE CITY = 'Durban'"), 0);
            // commitUnit runs the lambda and then commits. Durban, posted outside it earlier,
            // becomes visible to the other workstation too, because both share one transaction.
            data.commitUnit([&] { post(data.dt_Suburb, "SUBURB", "Berea"); });
            QCOMPARE(count("TBL_SUBURB WHERE SUBURB = 'Berea'"), 1);
            // one transaction: the commit takes all that came before it
            QCOMPARE(count("TBL_CITY WHERE CITY = 'Durban'"), 1);
            QVERIFY(data.dt_City->isActive()); // commit-retaining keeps everything open

            QVERIFY_THROWS_EXCEPTION(std::runtime_error, data.commitUnit([&] {
                post(data.dt_Suburb, "SUBURB", "Musgrave");
                throw std::runtime_error("refused");
            }));
            // The unit posted Musgrave and then threw. commitUnit passes the exception on, and
            // even this module's own transaction no longer holds the row.
            QCOMPARE(own("TBL_SUBURB WHERE SUBURB = 'Musgrave'"), 0);

            // Van 1 is posted inside the pending edit and Pinetown's unit then commits it. Van 2
            // comes after that commit, so cancelling takes back only Van 2 and clears the pending
            // state.
            data.beginPendingEdit();
            post(data.dt_Location, "LOCATION", "Van 1");
            data.commitUnit([&] { post(data.dt_City, "CITY", "Pinetown"); });
            post(data.dt_Location, "LOCATION", "Van 2");
            data.cancelPendingEdit();
            // Van 1 was made permanent by the other unit's commit; Van 2 came after it
            QCOMPARE(own("TBL_LOCATION WHERE LOCATION = 'Van 1'"), 1);
            QCOMPARE(own("TBL_LOCATION WHERE LOCATION = 'Van 2'"), 0);
            QCOMPARE(count("TBL_CITY WHERE CITY = 'Pinetown'"), 1);
            QVERIFY(!data.hasPendingEdit());
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    void movingInTheClientListReloadsGeysersAndJobs()
    {
        DataAccess& data = *m_data;
        const int plumber = insertRow(data, "TBL_EMPLOYEE", "EMPLOYEE_ID", "GEN_EMPLOYEE_ID",
                                      {{"NAME", "Sam"}, {"SURNAME", "Dube"}, {"CELL", "0821"}});
        const int alpha =
            insertRow(data, "TBL_CLIENT", "CLIENT_ID", "GEN_CLIENT_ID", {{"COMPANY", "Alpha"}});
        const int beta =
            insertRow(data, "TBL_CLIENT", "CLIENT_ID", "GEN_CLIENT_ID", {{"COMPANY", "Beta"}});
        // Alpha gets one geyser and one job. Beta gets two geysers, twelve jobs with a plumber and
        // one without, so 13 jobs in all.
        for (const auto& [client, serial] :
             {std::pair{alpha, "A1"}, std::pair{beta, "B1"}, std::pair{beta, "B2"}})
            insertRow(data, "TBL_GEYSER", "GEYSER_ID", "GEN_GEYSER_ID",
                      {{"CLIENT_ID", client}, {"GEYSER", serial}});
        insertRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", "GEN_JOB_CARD_ID",
                  {{"EMPLOYEE_ID", plumber}, {"INSURER_ID", 1}, {"CLIENT_ID", alpha}});
        int newestStaffed = 0;
        for (int i = 0; i < 12; ++i)
            newestStaffed = insertRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", "GEN_JOB_CARD_ID",
                                      {{"EMPLOYEE_ID", plumber},
                                       {"INSURER_ID", 1},
                                       {"CLIENT_ID", beta},
                                       {"JOB_TYPE", "Leak"}});
        insertRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", "GEN_JOB_CARD_ID",
                  {{"INSURER_ID", 1}, {"CLIENT_ID", beta}}); // no plumber yet
        data.openAll();

        // openAll leaves the client list on Alpha, with its details already filtered to its one
        // geyser and one job.
        QCOMPARE(data.dt_Client->value("COMPANY").toString(), "Alpha");
        QCOMPARE(data.dt_Geyser->recordCount(), 1);
        QCOMPARE(data.dt_Job_Client->recordCount(), 1);

        data.qry_Client->next();
        QCOMPARE(data.dt_Client->value("CLIENT_ID").toInt(), beta);
        QCOMPARE(data.dt_Geyser->recordCount(), 2);
        QVERIFY(data.dt_Geyser->locate("GEYSER", "B2"));
        // Beta has 13 jobs, which qry_Job_Client shows, but dt_Job_Client holds only 10, with the
        // newest job that has a plumber as the current row. Its COMPANY is "Private", not "Beta",
        // so that column does not come from the client row.
        QCOMPARE(data.dt_Job_Client->recordCount(), 10);
        QCOMPARE(data.dt_Job_Client->value("JOB_CARD_ID").toInt(), newestStaffed);
        QCOMPARE(data.dt_Job_Client->value("SURNAME").toString(), "Dube");
        QCOMPARE(data.dt_Job_Client->value("COMPANY").toString(), "Private");
        QCOMPARE(data.qry_Job_Client->recordCount(), 13);

        // Closed details are opened again when the client changes.
        data.dt_Geyser->close();
        data.qry_Client->prior();
        QVERIFY(data.dt_Geyser->isActive());
        QCOMPARE(data.dt_Geyser->value("GEYSER").toString(), "A1");
        QCOMPARE(data.dt_Job_Client->value("CLIENT_ID").toInt(), alpha);
    }

    void shutdownCommitsAndCloses()
    {
        m_data->openAll();
        m_data->dt_Location->append();
        m_data->dt_Location->field("LOCATION").setValue("Kept");
        // A posted row that shutdown must commit before it disconnects and closes every dataset.
        m_data->dt_Location->post();
        m_data->shutdown();
        QVERIFY(!m_data->isConnected());
        for (Dataset* dataset : m_data->datasets())
            QVERIFY2(!dataset->isActive(), qPrintable(dataset->name()));
        m_data->shutdown(); // a second time is harmless

        // Destroying the module without shutdown commits nothing.
        {
            const auto other = m_space->otherWorkstation();
            other->dt_Location->open();
            other->dt_Location->append();
            other->dt_Location->field("LOCATION").setValue("Dropped");
            other->dt_Location->post();
        }
        const auto after = m_space->otherWorkstation();
        QCOMPARE(test::sql(*after).value("SELECT COUNT(*) FROM TBL_LOCATION").toInt(), 1);
        QCOMPARE(test::sql(*after).value("SELECT MIN(LOCATION) FROM TBL_LOCATION").toString(),
                 "Kept");
    }

    void workstationSettingsFileIsReadableByItsOwnerOnly()
    {
        QTemporaryDir dir;
        // Pointing user-scope native settings at a temporary directory keeps the test away from
        // the real settings file.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QString file;
        {
            std::unique_ptr<QSettings> settings(newKestrinSettings());
            settings->setValue(QStringLiteral("Directory/DB_Password"), QStringLiteral("secret"));
            file = settings->fileName();
        }
        // The file is widened to group and other read on purpose. Opening the settings again must
        // narrow it back, because masking out ReadUser and WriteUser leaves exactly owner read and
        // write.
        QFile::setPermissions(file, QFile::permissions(file) | QFile::ReadOther | QFile::ReadGroup);
        std::unique_ptr<QSettings> again(newKestrinSettings());
        QCOMPARE(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    }
};

KESTRIN_TEST_GUILESS_MAIN(TestDataAccess)
#include "tst_data_access.moc"
