/*
 * Fills an empty database with a generated benchmark firm. generateFirm builds a FirmBuilder whose
 * run opens one transaction, refuses a database whose job, client or stock-movement tables hold
 * rows, and opens a KeyRange for every listed generator. It then reads the settings, finds or
 * writes the Private insurer and the Unallocated employee, and calls the master and job writers in
 * a fixed order. Rows written through a TableWriter are counted per table and committed in
 * batches. At the end each KeyRange moves its generator on by the keys it handed out, the last
 * commit is made, and the counts are returned in the order tables were first written.
 */
#include "firm_builder.h"

#include "common/decimal.h"
#include "database/database_error.h"

#include <stdexcept>

namespace kestrin::bench {

namespace {

// Every generator whose table the firm fills.
const char* const generators[] = {
    "GEN_ADVERT_ID",
    "GEN_CITY_ID",
    "GEN_SUBURB_ID",
    "GEN_JOB_TYPE_ID",
    "GEN_PAYMENT_TYPE_ID",
    "GEN_EMPLOYEE_TYPE_ID",
    "GEN_CLIENT_ID",
    "GEN_GEYSER_ID",
    "GEN_EMPLOYEE_ID",
    "GEN_INSURER_ID",
    "TBL_SUPPLIER_SUPPLIER_ID_GEN",
    "GEN_JOB_CARD_ID",
    "GEN_JOB_CARD_EMPLOYEE_ID",
    "GEN_AUDIT_ID",
    "GEN_INVENTORY_ID",
    "TBL_LOCATION_LOCATION_ID_GEN",
    "TBL_INV_TRANS_INV_TRANS_ID_GEN",
    "GEN_PURCHASE_ID",
    "GEN_QUOTE_NO",
    "GEN_INVOICE_NO",
};

// Returns the first column of the first row, or an invalid QVariant when no row is fetched; the
// statement is closed before returning.
QVariant singleValue(db::Connection& connection, db::Transaction& transaction, const QString& sql)
{
    db::Statement statement(connection, transaction, sql);
    statement.open();
    QVariant value = statement.fetch() ? statement.value(0) : QVariant();
    statement.close();
    return value;
}

} // namespace

qint64 FirmSummary::totalRows() const
{
    qint64 total = 0;
    for (const auto& [table, count] : rows)
        total += count;
    return total;
}

// Searches the tables in write order; a table never written gives 0.
qint64 FirmSummary::rowsOf(const QString& table) const
{
    for (const auto& [name, count] : rows)
        if (name == table)
            return count;
    return 0;
}

// ---------------------------------------------------------------------------------------

void KeyRange::start(db::Connection& connection, db::Transaction& transaction)
{
    // An increment of 0 reads where the generator stands without drawing, so next() hands out
    // m_base + 1, m_base + 2, and so on.
    m_base = connection.generatorValue(transaction, m_generator, 0);
    m_used = 0;
}

void KeyRange::finish(db::Connection& connection, db::Transaction& transaction)
{
    // A range that handed out no keys leaves its generator untouched.
    if (m_used == 0)
        return;
    // The generator moves on in one step; if nothing else drew, base 500 with 20 used gives
    // exactly 520.
    const qint64 now = connection.generatorValue(transaction, m_generator, m_used);
    if (now != m_base + m_used)
        throw std::runtime_error(QStringLiteral("Someone else drew numbers from %1 while the "
                                                "firm was written; its keys may clash")
                                     .arg(m_generator)
                                     .toStdString());
}

// Each parameter is named after its column: columns A, B give INSERT INTO T (A, B) VALUES (:A,
// :B). The statement uses the builder's connection and transaction, so the builder must outlive
// the writer.
TableWriter::TableWriter(FirmBuilder& builder, const QString& table, const QStringList& columns)
    : m_builder(builder), m_table(table),
      m_insert(
          builder.connection(), builder.transaction(),
          QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
              .arg(table, columns.join(QStringLiteral(", ")), columns.join(QStringLiteral(", :"))))
{
}

void TableWriter::write()
{
    m_insert.execute();
    // Clearing keeps a column left unset on the next row from carrying this row's value;
    // rowWritten comes last because it may commit.
    m_insert.clearParams();
    m_builder.rowWritten(m_table);
}

QVariant money(qint64 cents)
{
    // Scale 2 makes the integer a two-decimal amount: 12345 cents becomes 123.45.
    return QVariant::fromValue(Decimal(cents, 2));
}

QString digits(Random& random, int count)
{
    QString out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(QChar(u'0' + int(random.between(0, 9))));
    return out;
}

QString cellNumber(Random& random)
{
    return str(random.pick(words::cellPrefixes)) + digits(random, 7);
}

QString landline(Random& random, const char* dialCode)
{
    return str(dialCode) + QString::number(random.between(2, 8)) + digits(random, 6);
}

QString identityNumber(Random& random, bool female)
{
    // Birth dates run from the start of 1950 to 52 * 365 = 18980 days later.
    const QDate birth = QDate(1950, 1, 1).addDays(random.between(0, 52 * 365));
    QString id = birth.toString(QStringLiteral("yyMMdd"));
    // Females draw from the lower block and males from the upper one, padded to four digits, so 42
    // becomes 0042.
    id += QString::number(female ? random.between(0, 4999) : random.between(5000, 9999))
              .rightJustified(4, u'0');
    id += QStringLiteral("08");
    // Luhn check digit over the first twelve digits.
    int sum = 0;
    // Walking right to left from the twelfth digit, the even steps are doubled, and a doubled
    // digit above 9 loses 9: a 7 gives 14, then 5.
    for (int i = 0; i < 12; ++i) {
        int d = id[11 - i].digitValue();
        if (i % 2 == 0) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    // The check digit brings the sum up to a multiple of ten: 43 gives (10 - 3) % 10 = 7, and 40
    // gives 0 rather than 10.
    return id + QString::number((10 - sum % 10) % 10);
}

// ---------------------------------------------------------------------------------------

FirmBuilder::FirmBuilder(db::Connection& connection, const FirmOptions& options,
                         const Progress& progress)
    : m_connection(connection), m_transaction(connection), m_options(options), m_progress(progress)
{
    if (m_options.jobs < 1)
        throw std::invalid_argument("The firm needs at least one job");
    // A batch size below 1 becomes 1, so rowWritten then commits after every row.
    m_options.rowsPerCommit = std::max(1, m_options.rowsPerCommit);
    // The records span the 730 days before the options' today.
    m_firstDay = m_options.today.addDays(-730);
}

void FirmBuilder::say(const QString& line) const
{
    if (m_progress)
        m_progress(line);
}

KeyRange& FirmBuilder::keys(const QString& generator)
{
    // operator[] inserts an empty pointer for a new name, which is then created and started, so
    // each generator is read once and later calls return the same range.
    auto& range = m_keys[generator];
    if (!range) {
        range = std::make_unique<KeyRange>(generator);
        range->start(m_connection, m_transaction);
    }
    return *range;
}

void FirmBuilder::rowWritten(const QString& table)
{
    // A table's first write fixes its place in the summary.
    if (m_rowCounts.find(table) == m_rowCounts.end())
        m_tableOrder.push_back(table);
    ++m_rowCounts[table];
    if (++m_uncommitted >= m_options.rowsPerCommit) {
        m_transaction.commit(); // the next statement starts a fresh one
        m_uncommitted = 0;
    }
}

// Minutes count from midnight of the given date, so 510 gives 08:30; past 1440 the time wraps
// round midnight while the date stays.
QDateTime FirmBuilder::at(const QDate& date, int minutes) const
{
    // UTC only so that no local daylight-saving gap can swallow a booked hour.
    return QDateTime(date, QTime(0, 0).addSecs(minutes * 60), Qt::UTC);
}

void FirmBuilder::checkEmpty()
{
    // Rows in any of these three tables stop the run before the writers start.
    for (const char* table : {"TBL_JOB_CARD", "TBL_CLIENT", "TBL_INV_TRANS"}) {
        const qint64 rows = singleValue(m_connection, m_transaction,
                                        QStringLiteral("SELECT COUNT(*) FROM %1").arg(str(table)))
                                .toLongLong();
        if (rows > 0)
            throw std::runtime_error(
                QStringLiteral("%1 already holds %2 rows; the generator fills a new database "
                               "made by kestrin-createdb")
                    .arg(str(table))
                    .arg(rows)
                    .toStdString());
    }
}

void FirmBuilder::readSettings()
{
    db::Statement settings(m_connection, m_transaction,
                           QStringLiteral("SELECT FIRST 1 TAX_PERCENTAGE, QUOTE_LETTER, "
                                          "INVOICE_LETTER FROM TBL_SETTINGS"));
    settings.open();
    // Without a settings row, or with a column that reads invalid, the defaults stay: 1500, Q and
    // INV.
    if (settings.fetch()) {
        const QVariant tax = settings.value(0);
        if (tax.isValid())
            m_taxBasisPoints = tax.value<Decimal>().rescaled(2).units();
        if (settings.value(1).isValid())
            m_quoteLetter = settings.value(1).toString();
        if (settings.value(2).isValid())
            m_invoiceLetter = settings.value(2).toString();
    }
    settings.close();

    const QVariant admin = singleValue(
        m_connection, m_transaction,
        QStringLiteral("SELECT FIRST 1 USER_NAME FROM TBL_USER WHERE USER_TYPE = 'Admin' "
                       "ORDER BY USER_ID"));
    if (admin.isValid())
        m_userName = admin.toString();

    // The starting rows normally hold these two; a database without them gets them here.
    const QVariant privateId = singleValue(
        m_connection, m_transaction,
        QStringLiteral("SELECT MIN(INSURER_ID) FROM TBL_INSURER WHERE COMPANY = 'Private'"));
    // MIN returns a row even when nothing matches, so the value, not fetch, tells whether one
    // exists.
    if (privateId.isValid()) {
        m_privateInsurerId = privateId.toInt();
    } else {
        TableWriter insurer(*this, QStringLiteral("TBL_INSURER"),
                            {QStringLiteral("INSURER_ID"), QStringLiteral("COMPANY")});
        // Taking the key from the range keeps the generator's final move in finish consistent with
        // this row.
        m_privateInsurerId = keys(QStringLiteral("GEN_INSURER_ID")).next();
        insurer.set(QStringLiteral("INSURER_ID"), m_privateInsurerId);
        insurer.set(QStringLiteral("COMPANY"), QStringLiteral("Private"));
        insurer.write();
    }
    const QVariant unallocatedId = singleValue(
        m_connection, m_transaction,
        QStringLiteral("SELECT MIN(EMPLOYEE_ID) FROM TBL_EMPLOYEE WHERE SURNAME = 'Unallocated'"));
    if (unallocatedId.isValid()) {
        m_unallocatedId = unallocatedId.toInt();
    } else {
        TableWriter employee(*this, QStringLiteral("TBL_EMPLOYEE"),
                             {QStringLiteral("EMPLOYEE_ID"), QStringLiteral("SURNAME")});
        m_unallocatedId = keys(QStringLiteral("GEN_EMPLOYEE_ID")).next();
        employee.set(QStringLiteral("EMPLOYEE_ID"), m_unallocatedId);
        employee.set(QStringLiteral("SURNAME"), QStringLiteral("Unallocated"));
        employee.write();
    }
    // The Private insurer is first in m_insurers whichever branch found it.
    m_insurers.push_back({m_privateInsurerId, QStringLiteral("Private")});
}

FirmSummary FirmBuilder::run()
{
    m_transaction.start();
    checkEmpty();
    // Every generator's base is read before any row is written, including generators the writers
    // may never draw from.
    for (const char* generator : generators)
        keys(str(generator));
    readSettings();

    writeLookups();
    writeEmployees();
    writeInsurers();
    writeSuppliers();
    writeItems();
    writeLocations();
    writeClients();
    writeJobsAndStock();

    // A clash found here throws before the final commit.
    for (auto& [name, range] : m_keys)
        range->finish(m_connection, m_transaction);
    m_transaction.commit();

    FirmSummary summary;
    // The summary follows m_tableOrder rather than the map's alphabetical order.
    for (const QString& table : m_tableOrder)
        summary.rows.emplace_back(table, m_rowCounts[table]);
    return summary;
}

FirmSummary generateFirm(db::Connection& connection, const FirmOptions& options,
                         const Progress& progress)
{
    FirmBuilder builder(connection, options, progress);
    return builder.run();
}

} // namespace kestrin::bench
