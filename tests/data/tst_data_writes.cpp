// Writing through the datasets: every insert, modify and delete statement against the
// procedures and tables of a real database, the job card's 78 columns, and the calendar.

#include "data_test_support.h"
#include "support/test_main.h"

#include <QTest>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Rows every case can hang off; a fresh database gives them these keys.
constexpr int seededClient = 1;
constexpr int seededEmployee = 2; // 1 is the "Unallocated" employee
constexpr int seededJob = 1;
constexpr int seededItem = 1;
constexpr int seededLocation = 1;
constexpr int seededSupplier = 1;
constexpr int seededPurchase = 1;

// Inserts one row into each of seven tables, drawing each key from the named generator, and checks
// that the key drawn equals the constant above, so every case can refer to these rows by number.
// The job card row needs the client inserted before it, and the purchase row needs the supplier.
void seed(DataAccess& data)
{
    QCOMPARE(insertRow(data, "TBL_CLIENT", "CLIENT_ID", "GEN_CLIENT_ID", {{"SURNAME", "Bee"}}),
             seededClient);
    QCOMPARE(insertRow(data, "TBL_EMPLOYEE", "EMPLOYEE_ID", "GEN_EMPLOYEE_ID",
                       {{"NAME", "Sam"}, {"SURNAME", "Dube"}}),
             seededEmployee);
    QCOMPARE(insertRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", "GEN_JOB_CARD_ID",
                       {{"CLIENT_ID", seededClient}, {"INSURER_ID", 1}}),
             seededJob);
    QCOMPARE(insertRow(data, "TBL_INVENTORY", "INVENTORY_ID", "GEN_INVENTORY_ID",
                       {{"STOCK_CODE", "P1"}}),
             seededItem);
    // The location and supplier keys come from generators named after the table and column rather
    // than the GEN_ form, and the write cases use those same names.
    QCOMPARE(insertRow(data, "TBL_LOCATION", "LOCATION_ID", "TBL_LOCATION_LOCATION_ID_GEN",
                       {{"LOCATION", "Store"}}),
             seededLocation);
    QCOMPARE(insertRow(data, "TBL_SUPPLIER", "SUPPLIER_ID", "TBL_SUPPLIER_SUPPLIER_ID_GEN",
                       {{"COMPANY", "Pipes"}}),
             seededSupplier);
    QCOMPARE(insertRow(data, "TBL_PURCHASES", "PURCHASE_ID", "GEN_PURCHASE_ID",
                       {{"SUPPLIER_ID", seededSupplier}}),
             seededPurchase);
}

// Puts the dataset on the row with that key: a one-record detail through its list,
// any other dataset by reading it again.
void moveTo(Dataset* dataset, const QString& key, const QVariant& id)
{
    // A SELECT with a ":KEY" parameter is a detail filtered by its master, so the row is found by
    // locating on the master and letting the detail follow. For example, a detail whose text
    // contains ":CLIENT_ID" with key CLIENT_ID moves through its master; a list without that
    // parameter locates on itself.
    Dataset* holder = dataset->selectText().contains(u':' + key) ? dataset->master() : dataset;
    holder->close(); // closes the dataset too when holder is its master
    // Reopens the master chain and the dataset, so a row that was just posted is read back from
    // the database.
    openWithMasters(dataset);
    QVERIFY2(holder->locate(key, id), qPrintable(dataset->name()));
    // Checks the dataset itself and not only the holder, which for a detail proves that locating
    // on the master refreshed it.
    QCOMPARE(dataset->value(key), id);
}

// Sets each field named by a map key, visiting keys in QVariantMap order (sorted by name) and not
// in the order the case lists them.
void fill(Dataset* dataset, const QVariantMap& values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        dataset->field(it.key()).setValue(it.value());
}

// Reads the stored row on the given connection and compares only the columns named in expected,
// using sameValue. Other columns of the row are not checked, and a missing row fails with the
// table's name.
void compareStored(DataAccess& data, const QString& table, const QString& key, const QVariant& id,
                   const QVariantMap& expected)
{
    const QVariantMap row = readRow(data, table, key, id);
    QVERIFY2(!row.isEmpty(), qPrintable(table));
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(sameValue(row.value(it.key()), it.value()),
                 qPrintable(QStringLiteral("%1: stored %2, expected %3")
                                .arg(it.key(), shown(row.value(it.key())), shown(it.value()))));
}

// One row of the data-driven write test: which dataset writes to which table, how its key is
// drawn, and the values for insert and edit.
struct WriteCase {
    QString dataset;
    QString table;
    QString key;
    QString generator;
    // When true, the test draws the key from the generator and sets it before the post. Otherwise
    // the key is read back from the generator after the post.
    bool windowDrawsKey; // otherwise the insert procedure draws it
    QVariantMap inserted;
    QVariantMap owner;  // set by the data module before the post, whatever the window put
    QVariantMap edited; // empty: the dataset does not modify
};

// One fixed timestamp, shared by the inventory transaction case and the calendar test.
const QDateTime noon(QDate(2024, 3, 5), QTime(12, 30));

// clang-format off
const std::vector<WriteCase>& writeCases()
{
    // A function-local static built on the first call, so the _data function and the test body
    // index the same vector. dt_Geyser and dt_Images insert a foreign key of 999 that their owner
    // value replaces. Four datasets write TBL_INV_TRANS. dt_Audit has no edit, and dt_Purchases is
    // the only case whose key the window draws.
    static const std::vector<WriteCase> cases = {
        {"dt_Advert", "TBL_ADVERT", "ADVERT_ID", "GEN_ADVERT_ID", false,
         {{"ADVERT", "Radio"}}, {}, {{"ADVERT", "Newspaper"}}},
        {"dt_City", "TBL_CITY", "CITY_ID", "GEN_CITY_ID", false,
         {{"CITY", "Durban"}}, {}, {{"CITY", "Pinetown"}}},
        {"dt_Suburb", "TBL_SUBURB", "SUBURB_ID", "GEN_SUBURB_ID", false,
         {{"SUBURB", "Morningside"}}, {}, {{"SUBURB", "Berea"}}},
        {"dt_Job_Type", "TBL_JOB_TYPE", "JOB_TYPE_ID", "GEN_JOB_TYPE_ID", false,
         {{"JOB_TYPE", "Burst geyser"}}, {}, {{"JOB_TYPE", "Leak"}}},
        {"dt_Payment_Type", "TBL_PAYMENT_TYPE", "PAYMENT_TYPE_ID", "GEN_PAYMENT_TYPE_ID", false,
         {{"PAYMENT_TYPE", "Cash"}}, {}, {{"PAYMENT_TYPE", "EFT"}}},
        {"dt_Employee_Type", "TBL_EMPLOYEE_TYPE", "EMPLOYEE_TYPE_ID", "GEN_EMPLOYEE_TYPE_ID", false,
         {{"EMPLOYEE_TYPE", "Plumber"}}, {}, {{"EMPLOYEE_TYPE", "Assistant"}}},
        {"dt_User", "TBL_USER", "USER_ID", "GEN_USER_ID", false,
         {{"USER_NAME", "Thandi"}, {"USER_PASSWORD", "secret"}, {"USER_TYPE", "User"}}, {},
         {{"USER_TYPE", "Accounts"}}},
        {"dt_Client", "TBL_CLIENT", "CLIENT_ID", "GEN_CLIENT_ID", false,
         {{"NAME", "Ann"}, {"SURNAME", "Bee"}, {"COMPANY", "Acme"}, {"CELL", "0821234567"},
          {"POSTAL_ADDRESS", "PO Box 1"}, {"NOTES", QByteArray("\x01\x02 notes")},
          {"CLIENT_CODE", "C001"}, {"PROVINCE", "KZN"}}, {},
         {{"SURNAME", "Cee"}, {"NOTES", "changed"}}},
        {"dt_Geyser", "TBL_GEYSER", "GEYSER_ID", "GEN_GEYSER_ID", false,
         {{"GEYSER", "SN-1"}, {"LOCATION", "Roof"}, {"INSTALLATION_DATE", QDate(2020, 5, 4)},
          {"VACUUM_BREAKER", "Yes"}, {"NOTES", "ok"}, {"CLIENT_ID", 999}},
         {{"CLIENT_ID", seededClient}}, {{"GEYSER", "SN-2"}}},
        {"dt_Insurer", "TBL_INSURER", "INSURER_ID", "GEN_INSURER_ID", false,
         {{"COMPANY", "Sure Co"}, {"NAME", "Pat"}, {"POSTAL_ADDRESS", "Box 2"}, {"VENDOR_NO", "V1"}},
         {}, {{"COMPANY", "Surer"}}},
        {"dt_Employee", "TBL_EMPLOYEE", "EMPLOYEE_ID", "GEN_EMPLOYEE_ID", false,
         {{"NAME", "Lee"}, {"SURNAME", "Naidoo"}, {"COMMISSION", money("12.50")},
          {"NORMAL_RATE", money("200.00")}, {"EMP_TYPE", "Plumber"}}, {},
         {{"OVERTIME_RATE", money("300.00")}}},
        {"dt_Supplier", "TBL_SUPPLIER", "SUPPLIER_ID", "TBL_SUPPLIER_SUPPLIER_ID_GEN", false,
         {{"COMPANY", "Valves Ltd"}, {"TELEPHONE", "0311234567"}, {"NOTES", "n"}}, {},
         {{"CITY", "Durban"}}},
        {"dt_Audit", "TBL_AUDIT", "AUDIT_ID", "GEN_AUDIT_ID", false,
         {{"DESCRIPTION", "created client"}, {"RECORD_NO", "7"}, {"USER_NAME", "Admin"}}, {},
         {}},
        {"dt_Inventory", "TBL_INVENTORY", "INVENTORY_ID", "GEN_INVENTORY_ID", false,
         {{"STOCK_CODE", "P-15"}, {"DESCRIPTION", "Pipe 15mm"}, {"COST_PRICE", money("10.50")},
          {"SELLING_PRICE", money("15.00")}, {"INVENTORY_TYPE", "Material"}}, {},
         {{"SELLING_PRICE", money("16.00")}}},
        {"dt_Location", "TBL_LOCATION", "LOCATION_ID", "TBL_LOCATION_LOCATION_ID_GEN", false,
         {{"LOCATION", "Van 2"}, {"EMPLOYEE_ID", seededEmployee}, {"DEFAULT_LOCATION", "No"}}, {},
         {{"LOCATION", "Van 3"}}},
        {"dt_Loc_Inv", "TBL_LOC_INV", "LOC_INV_ID", "TBL_LOC_INV_LOC_INV_ID_GEN", false,
         {{"LOCATION_ID", seededLocation}, {"INVENTORY_ID", seededItem},
          {"QUANTITY_ON_HAND", money("5.00")}}, {},
         {{"QUANTITY_ON_HAND", money("7.00")}}},
        {"dt_Inv_Trans", "TBL_INV_TRANS", "INV_TRANS_ID", "TBL_INV_TRANS_INV_TRANS_ID_GEN", false,
         {{"INVENTORY_ID", seededItem}, {"IN_OUT", "In"}, {"DESCRIPTION", "Stock Take"},
          {"QUANTITY", money("3.00")}, {"LOCATION_ID", seededLocation},
          {"COST_PRICE", money("2.50")}, {"DATE_TIME", noon}, {"USER_NAME", "Admin"}}, {},
         {{"QUANTITY", money("4.00")}}},
        {"dt_Inv_Adj", "TBL_INV_TRANS", "INV_TRANS_ID", "TBL_INV_TRANS_INV_TRANS_ID_GEN", false,
         {{"INVENTORY_ID", seededItem}, {"IN_OUT", "Out"}, {"DESCRIPTION", "Adjustment"},
          {"QUANTITY", money("1.00")}, {"LOCATION_ID", seededLocation}, {"DELIVERED", "Yes"},
          {"USER_NAME", "Admin"}}, {},
         {{"QUANTITY", money("2.00")}}},
        {"dt_Job_Card_Inventory", "TBL_INV_TRANS", "INV_TRANS_ID", "TBL_INV_TRANS_INV_TRANS_ID_GEN", false,
         {{"INVENTORY_ID", seededItem}, {"IN_OUT", "Out"}, {"DESCRIPTION", "Sale"},
          {"QUANTITY", money("2.00")}, {"LOCATION_ID", seededLocation},
          {"COST_PRICE", money("10.50")}, {"SELLING_PRICE", money("15.00")},
          {"ITEM_DISCOUNT", money("10.00")}, {"JOB_CARD_ID", seededJob}, {"USER_NAME", "Admin"}}, {},
         {{"QUANTITY", money("3.00")}}},
        {"dt_Purchase_Inventory", "TBL_INV_TRANS", "INV_TRANS_ID", "TBL_INV_TRANS_INV_TRANS_ID_GEN", false,
         {{"INVENTORY_ID", seededItem}, {"IN_OUT", "In"}, {"DESCRIPTION", "Purchase"},
          {"QUANTITY", money("5.00")}, {"LOCATION_ID", seededLocation},
          {"COST_PRICE", money("9.00")}, {"PURCHASE_ID", seededPurchase}, {"DELIVERED", "No"}}, {},
         {{"DELIVERED", "Yes"}}},
        {"dt_Job_Card_Employee", "TBL_JOB_CARD_EMPLOYEE", "JOB_CARD_EMPLOYEE_ID", "GEN_JOB_CARD_EMPLOYEE_ID", false,
         {{"EMPLOYEE_ID", seededEmployee}, {"JOB_CARD_ID", seededJob},
          {"COMMISSION", money("45.00")}}, {},
         {{"COMMISSION", money("50.00")}}},
        {"dt_Images", "TBL_IMAGES", "IMAGE_ID", "GEN_IMAGE_ID", false,
         {{"IMAGE", QByteArray("\xff\xd8\xff\xe0 picture", 14)}, {"JOB_CARD_ID", 999}},
         {{"JOB_CARD_ID", seededJob}}, {{"IMAGE", QByteArray("\x42\x4d bitmap", 9)}}},
        {"dt_Purchases", "TBL_PURCHASES", "PURCHASE_ID", "GEN_PURCHASE_ID", true,
         {{"PURCHASE_DATE", QDate(2024, 3, 5)}, {"COST_PRICE_EXCL", money("100.00")},
          {"COST_PRICE_INCL", money("114.00")}, {"NOTES", "n"}, {"SUPPLIER_INVOICE_NO", "INV9"},
          {"JOB_CARD_ID", 5}, {"DELIVERED", "No"}, {"SUPPLIER_ID", seededSupplier}}, {},
         {{"SUPPLIER_INVOICE_NO", "INV10"}, {"COST_PRICE_EXCL", money("120.00")}}},
    };
    return cases;
}
// clang-format on

QVariantMap merged(QVariantMap base, const QVariantMap& over)
{
    // Keys in over replace those in base. Base is taken by value, so the caller's map is
    // untouched: merged({CLIENT_ID: 999, GEYSER: SN-1}, {CLIENT_ID: 1}) gives {CLIENT_ID: 1,
    // GEYSER: SN-1}.
    for (auto it = over.begin(); it != over.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

} // namespace

class TestDataWrites : public QObject {
    Q_OBJECT
    std::unique_ptr<Workspace> m_space;
    // Points into m_space and is only valid between init and cleanup.
    DataAccess* m_data = nullptr;

private slots:
    void init()
    {
        // Each test function gets its own workspace, and seed then expects the keys a fresh
        // database gives.
        m_space = std::make_unique<Workspace>();
        m_data = m_space->data.get();
        seed(*m_data);
    }
    void cleanup() { m_space.reset(); }

    // Procedures match arguments by position: every call must pass its fields in the
    // order the procedure declares its parameters, the old key in the key's place.
    void writeStatementsFollowTheProcedureParameters()
    {
        // Counts every procedure call checked, across all datasets and all three statements.
        int calls = 0;
        for (Dataset* dataset : m_data->datasets()) {
            for (const QString& sql :
                 {dataset->insertSql(), dataset->modifySql(), dataset->deleteSql()}) {
                // Only procedure calls bind arguments by position; other statements are skipped
                // and not counted.
                if (!sql.startsWith("EXECUTE PROCEDURE "))
                    continue;
                // Takes the text from the third space-separated word on, then cuts it at the
                // parenthesis: "EXECUTE PROCEDURE P(:A, :B)" gives "P(:A, :B)" and then "P".
                const QString procedure = sql.section(' ', 2).section('(', 0, 0);
                QStringList passed;
                // The argument list is everything after the first parenthesis minus the closing
                // one, split on ", ". For example, ":OLD_CLIENT_ID, :SURNAME" yields two names,
                // each with its leading colon.
                for (const QString& param : sql.section('(', 1).chopped(1).split(", ")) {
                    QString name = param.mid(1); // without the colon
                    // the old key, and stored values the record carries under another name
                    for (const char* prefix : {"OLD_", "STORED_"})
                        if (name.startsWith(prefix))
                            name = name.mid(int(strlen(prefix)));
                    passed << name;
                }
                QStringList expected;
                // Reads the procedure's input parameters (type 0) in declared order. TRIM removes
                // the padding of system-table names so they compare equal to the passed names.
                for (const QVariant& declared : test::sql(*m_data).column(
                         "SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS "
                         "WHERE RDB$PROCEDURE_NAME = :P AND RDB$PARAMETER_TYPE = 0 "
                         "ORDER BY RDB$PARAMETER_NUMBER",
                         {{"P", procedure}}))
                    expected << declared.toString();
                // The lists must match in count and order, so a missing, extra or swapped argument
                // fails and the message shows both lists.
                QVERIFY2(passed == expected, qPrintable(dataset->name() + ": " + sql +
                                                        "\nexpected " + expected.join(", ")));
                ++calls;
            }
        }
        // The total number of insert, modify and delete statements that are procedure calls;
        // adding or removing one in any dataset changes it.
        QCOMPARE(calls, 51); // the calendar changes its booking columns by an UPDATE of its own
    }

    void insertModifyDelete_data()
    {
        // One row per write case, named after its dataset and carrying its index into
        // writeCases().
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < writeCases().size(); ++i)
            QTest::newRow(qPrintable(writeCases()[i].dataset)) << int(i);
    }
    void insertModifyDelete()
    {
        QFETCH(int, index);
        const WriteCase& c = writeCases()[size_t(index)];
        DataAccess& data = *m_data;
        Dataset* dataset = data.dataset(c.dataset);
        // Opened with its masters before the append, so a detail has a current master row to
        // belong to.
        openWithMasters(dataset);
        // A second connection, used to see whether the written row is visible outside the first
        // connection's transaction.
        const auto other = m_space->otherWorkstation();

        // Read with a step of 0, so the value is not advanced; the before + 1 check after the post
        // depends on this.
        const qint64 before = data.generatorValue(c.generator, 0);
        dataset->append();
        fill(dataset, c.inserted);
        QVariant id;
        if (c.windowDrawsKey) {
            // With one argument the generator is advanced, drawing a new key the way the window
            // does.
            id = int(data.generatorValue(c.generator));
            dataset->field(c.key).setValue(id);
        }
        dataset->post();
        if (!c.windowDrawsKey) {
            // The insert procedure must have drawn exactly one value: if the generator stood at 3
            // before, the new row's key is 4.
            id = int(data.generatorValue(c.generator, 0));
            QCOMPARE(id.toLongLong(), before + 1);
        }
        // The expected row is the inserted values with the data module's owner values laid over
        // them, so a geyser entered with CLIENT_ID 999 must be stored with the seeded client.
        compareStored(data, c.table, c.key, id, merged(c.inserted, c.owner));
        // A post alone commits nothing: the record flow that made it commits its unit.
        QVERIFY(readRow(*other, c.table, c.key, id).isEmpty());

        moveTo(dataset, c.key, id);
        // The QVERIFY inside moveTo only returns from moveTo, so the test stops here itself before
        // editing an unknown row.
        if (QTest::currentTestFailed())
            return;
        // An empty edit map skips the modify step, as for dt_Audit.
        if (!c.edited.isEmpty()) {
            dataset->edit();
            fill(dataset, c.edited);
            dataset->post();
            // Edited columns take their new values, while every other column keeps what the insert
            // and owner gave it.
            compareStored(data, c.table, c.key, id, merged(merged(c.inserted, c.owner), c.edited));
        }

        dataset->deleteRecord();
        // The row is read on the same connection, because the delete, like the insert, has not
        // been committed.
        QVERIFY(readRow(data, c.table, c.key, id).isEmpty());
    }

    void settingsRowIsUpdatedInPlace()
    {
        Dataset* settings = m_data->dt_Settings;
        // dt_Settings holds the single settings row, so it is edited and never appended.
        settings->open();
        settings->edit();
        fill(settings, {{"COMPANY", "Kestrin Plumbing Ltd"},
                        {"TAX_PERCENTAGE", money("14.00")},
                        {"COMPANY_PICTURE", QByteArray("\xff\xd8 logo", 7)},
                        {"CELL", "0821234567"}});
        settings->post();
        // QUOTE_LETTER is not filled by the test, so this checks that the post kept a column the
        // window did not touch at its stored value.
        compareStored(*m_data, "TBL_SETTINGS", "SETTINGS_ID", 1,
                      {{"COMPANY", "Kestrin Plumbing Ltd"},
                       {"TAX_PERCENTAGE", money("14.00")},
                       {"COMPANY_PICTURE", QByteArray("\xff\xd8 logo", 7)},
                       {"QUOTE_LETTER", "Q"}});
        // Still one row: the post updated the existing row instead of inserting another.
        QCOMPARE(test::sql(*m_data).value("SELECT COUNT(*) FROM TBL_SETTINGS").toInt(), 1);
        // The stored digits are shown with dashes: "0821234567" is displayed as "082-123-4567".
        QCOMPARE(settings->field("CELL").displayText(), "082-123-4567");
    }

    // The job record passes all 78 arguments, each from the field of its name; the stored
    // LABOUR and CALLOUT come from STORED_ fields, as the record's own are its cost sums.
    void jobCardRoundTripsEveryColumn()
    {
        DataAccess& data = *m_data;
        data.qry_Job_Card->open();
        Dataset* job = data.dt_Job_Card;
        job->open();
        // The insert's argument names with the colons removed, one per column. Both lambdas start
        // at index 1, and the test sets JOB_CARD_ID itself.
        const QStringList params =
            job->insertSql().section('(', 1).chopped(1).remove(':').split(", ");
        QCOMPARE(params.size(), 78);

        // Builds a value for each argument from its field's type, adding offset to the index n so
        // that the modify (offset 100) changes every column. For example, an Integer at position 5
        // is 1005 on insert and 1105 on modify.
        const auto fillAll = [&](int offset) {
            QVariantMap set;
            for (int i = 1; i < params.size(); ++i) {
                Field* field = job->findField(params[i]);
                // An argument with no field of its name is left out; the check for 77 entries
                // fails if any are.
                if (!field)
                    continue;
                const int n = i + offset;
                QVariant value;
                switch (field->type()) {
                case db::ColumnType::Text: // flags hold three characters
                    // "v" or "w" followed by the index, at most three characters for the indexes
                    // used, so it fits the three-character flag columns and still differs between
                    // insert and modify.
                    value = QString(offset ? u'w' : u'v') + QString::number(i);
                    break;
                case db::ColumnType::Integer:
                    value = 1000 + n;
                    break;
                case db::ColumnType::Numeric:
                    value = QVariant::fromValue(Decimal(n * 100 + 1, 2));
                    break;
                case db::ColumnType::Date:
                    value = QDate(2024, 1, 1).addDays(n);
                    break;
                case db::ColumnType::Timestamp:
                    // The hour and minute are taken modulo 24 and 60, so every position gives a
                    // valid time.
                    value = QDateTime(QDate(2024, 2, 1).addDays(n), QTime(n % 24, n % 60));
                    break;
                case db::ColumnType::Blob:
                    // The explicit length of 8 keeps the leading zero byte, which a plain C string
                    // would end at.
                    value = QByteArray("\x00\xff blob ", 8) + QByteArray::number(n);
                    break;
                default:
                    // Any other column type aborts the whole run, so a new type of job column
                    // needs a case here.
                    qFatal("unexpected type of %s", qPrintable(params[i]));
                }
                set.insert(params[i], value);
            }
            // The foreign keys are replaced with the seeded rows, since values of the form 1000 +
            // n would refer to rows that do not exist.
            set["CLIENT_ID"] = seededClient;
            set["INSURER_ID"] = 1;
            set["EMPLOYEE_ID"] = seededEmployee;
            fill(job, set);
            return set;
        };
        // Each expected column is the argument name without "STORED_", so STORED_LABOUR is checked
        // against the stored LABOUR column.
        const auto compareAll = [&](const QVariant& id, const QVariantMap& set) {
            QVariantMap expected;
            for (int i = 1; i < params.size(); ++i)
                expected.insert(QString(params[i]).remove("STORED_"), set.value(params[i]));
            compareStored(data, "TBL_JOB_CARD", "JOB_CARD_ID", id, expected);
        };

        // The key is drawn by the test and set by hand, as the job window does.
        const int id = int(data.generatorValue("GEN_JOB_CARD_ID"));
        job->append();
        job->field("JOB_CARD_ID").setValue(id);
        const QVariantMap inserted = fillAll(0);
        QCOMPARE(inserted.size(), 77); // every column: a store never empties one
        job->post();
        compareAll(id, inserted);
        // Re-read after the post: the joined client and the cost sums are there.
        QCOMPARE(job->value("CLIENT_SURNAME").toString(), "Bee");
        QCOMPARE(job->value("EMPLOYEE_NAME").toString(), "Sam");
        QCOMPARE(job->value("INSURER_COMPANY").toString(), "Private");
        // The record's LABOUR is the sum of its costs, and with none posted it is zero, even
        // though a value was stored through STORED_LABOUR.
        QCOMPARE(job->field("LABOUR").asDecimal(), Decimal());

        job->edit();
        // Offset 100 gives every argument a value different from the insert, so a column the
        // modify leaves out shows up as a mismatch.
        const QVariantMap modified = fillAll(100);
        job->post();
        compareAll(id, modified);

        job->deleteRecord();
        QVERIFY(readRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", id).isEmpty());
    }

    // Moving an event rewrites the job with the stored values of every other column.
    void calendarChangeKeepsTheOtherColumns()
    {
        DataAccess& data = *m_data;
        // A second employee, made the assistant and given a link row of their own. The calendar is
        // then located on this employee, and the stored EMPLOYEE_ID is expected to become this
        // employee.
        const int lee = insertRow(data, "TBL_EMPLOYEE", "EMPLOYEE_ID", "GEN_EMPLOYEE_ID",
                                  {{"NAME", "Lee"}, {"SURNAME", "Naidoo"}});
        const int job = insertRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", "GEN_JOB_CARD_ID",
                                  {{"CLIENT_ID", seededClient},
                                   {"INSURER_ID", 1},
                                   {"EMPLOYEE_ID", seededEmployee},
                                   {"COMPLETED", "No"},
                                   {"CANCELLED", "No"},
                                   {"MATERIALS", money("12.34")},
                                   {"LABOUR", money("56.78")},
                                   {"CALLOUT", money("90.00")},
                                   {"VAT", money("1.50")},
                                   {"INVOICE_PRICE", money("99.99")},
                                   {"AMOUNT_DUE", money("10.00")},
                                   {"TIME_TAKEN", 3},
                                   {"ASSISTANT_ID", lee},
                                   {"NOTES", "rich"},
                                   {"BOOKED_TIME", noon}});
        for (int employee : {seededEmployee, lee})
            insertRow(data, "TBL_JOB_CARD_EMPLOYEE", "JOB_CARD_EMPLOYEE_ID",
                      "GEN_JOB_CARD_EMPLOYEE_ID",
                      {{"JOB_CARD_ID", job}, {"EMPLOYEE_ID", employee}});
        // Every column before the move; the comparison afterwards checks all of them, not only the
        // booking columns.
        const QVariantMap before = readRow(data, "TBL_JOB_CARD", "JOB_CARD_ID", job);

        Dataset* calendar = data.dt_Calendar;
        calendar->open();
        QVERIFY(calendar->locate("EMPLOYEE_ID", lee));
        calendar->edit();
        const QDateTime moved = noon.addDays(1);
        // Moves the event one day later and makes it two hours long (7200 seconds).
        fill(calendar, {{"BOOKED_TIME", moved}, {"ESTIMATED_TIME_FINISH", moved.addSecs(7200)}});
        calendar->post();

        QVariantMap expected = before;
        expected["BOOKED_TIME"] = moved;
        expected["ESTIMATED_TIME_FINISH"] = moved.addSecs(7200);
        // BOOKED_DATE is not filled, but it is expected to follow the date of the new BOOKED_TIME.
        expected["BOOKED_DATE"] = moved.date();
        expected["EMPLOYEE_ID"] = lee; // the lane the event is in
        compareStored(data, "TBL_JOB_CARD", "JOB_CARD_ID", job, expected);
        QCOMPARE(calendar->value("EMPLOYEE_NAME").toString(), "Lee"); // re-read its own row
    }
};

// Runs the test class without a GUI application.
KESTRIN_TEST_GUILESS_MAIN(TestDataWrites)
#include "tst_data_writes.moc"
