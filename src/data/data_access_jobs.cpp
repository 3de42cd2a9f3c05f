// Job cards: the job list, the job record, the calendar, the crew and the pictures.
// The job's stock lines are movements and live with the other movements (stock file).
#include "data_access.h"
#include "data_writes.h"

#include "job_money.h"

namespace kestrin {

using namespace Qt::StringLiterals;

namespace {

// Every column of TBL_JOB_CARD but the key, in the procedures' parameter order.
const char* const jobCardColumns =
    "CLIENT_ID EMPLOYEE_ID INSURER_ID JOB_TYPE PAYMENT_TYPE DATE_TIME BOOKED_DATE NOTES "
    "INVOICE_NO CLAIM_NO QUOTED_PRICE MATERIALS LABOUR STD_CELL STD_PETROL CALLOUT "
    "INVOICE_PRICE PAID CANCELLED COMPLETED PRINTED COMPLAINT USER_NAME ADVERT TRAVEL_TIME "
    "CHEQUE_NO EXCESS INSURANCE_PAYMENT ATTACHMENT1 ATTACHMENT2 ATTACHMENT3 DISCOUNT VAT "
    "INVOICE_PRICE_INCL AMOUNT_DUE PAYMENT_AMOUNT POLICY_NO REF_NO JOB_TYPE_NOTES REMINDER "
    "REMINDER_DATE EVENT_TYPE OPTIONS ESTIMATED_TIME_FINISH BOOKED_TIME TIME_START TIME_FINISH "
    "PRINTED_INVOICE DOC_TYPE EXCESS_PAID EMPLOYEE_COMMISSION ASSISTANT_COMMISSION QUOTE_DATE "
    "INVOICE_DATE ASSISTANT_ID ADVISOR ASSESSOR GEYSER_SIZE GEYSER_SERIAL GEYSER_TRAY_SIZE "
    "ACCESSORY1 ACCESSORY2 ACCESSORY3 ACCESSORY4 ACCESSORY5 OUTSURANCE PERSON_PRESENT "
    "TIME_TAKEN COORDINATES CONTACT_NAME CONTACT_TIME ITEM MODEL SERIAL_NO FAULT REPAIRS "
    "ACCESSORIES";

// The job record works its money out on the fly (job_money.h) and carries the line cost
// sums as MATERIAL, LABOUR and CALLOUT. The stored LABOUR and CALLOUT go by other names,
// so a store writes back what older data holds in them instead of emptying them.
const char* const storedUnderOtherNames = "LABOUR CALLOUT";
const QString storedPrefix = QStringLiteral("STORED_");

// The client's columns the job datasets carry, each as CLIENT_ plus the column.
const char* const jobClientColumns =
    "ADDRESS SUBURB CITY TELEPHONE_HOME TELEPHONE_WORK FAX CELL NAME SURNAME COMPANY EMAIL "
    "PROVINCE";

QStringList prefixed(const QString& table, const QString& prefix, const QStringList& columns)
{
    QStringList result;
    for (const QString& column : columns)
        result << QStringLiteral("%1.%2 AS %3%2").arg(table, column, prefix);
    return result;
}

const QString fullClientName =
    u"CAST(TBL_CLIENT.NAME || ' ' || TBL_CLIENT.SURNAME AS VARCHAR(101))"_s;
const QString fullAddress = u"CAST(TBL_CLIENT.ADDRESS || ', ' || TBL_CLIENT.SUBURB || ', ' || "
                            u"TBL_CLIENT.CITY AS VARCHAR(154)) AS FULL_ADDRESS"_s;

// The job list's select list, one expression per line, with each column's heading.
// The window's filters rewrite this text line by line (see setUpJobs).
struct ListColumn {
    QString sql;
    QString label;
};

const ListColumn jobListColumns[] = {
    {u"TBL_JOB_CARD.EXCESS_PAID"_s, u"Excess Paid"_s},
    {u"TBL_JOB_CARD.JOB_CARD_ID"_s, u"Job Card No"_s},
    {u"TBL_JOB_CARD.TIME_START"_s, u"Start Time"_s},
    {u"TBL_JOB_CARD.TIME_FINISH"_s, u"Finish Time"_s},
    {u"TBL_JOB_CARD.JOB_TYPE_NOTES"_s, {}},
    {u"TBL_JOB_CARD.JOB_TYPE"_s, u"Job Type"_s},
    {u"TBL_JOB_CARD.PAYMENT_TYPE"_s, u"Payment Type"_s},
    {u"TBL_JOB_CARD.DATE_TIME"_s, u"Date and Time"_s},
    {u"TBL_JOB_CARD.BOOKED_TIME"_s, u"Booked Time"_s},
    {u"TBL_JOB_CARD.BOOKED_DATE"_s, u"Booked Date"_s},
    {u"TBL_JOB_CARD.INVOICE_NO"_s, u"Doc No"_s},
    {u"TBL_JOB_CARD.CLAIM_NO"_s, u"Claim No"_s},
    {u"TBL_JOB_CARD.DISCOUNT"_s, u"Discount"_s},
    {u"TBL_JOB_CARD.STD_CELL"_s, u"Std Cell"_s},
    {u"TBL_JOB_CARD.STD_PETROL"_s, u"Std Petrol"_s},
    {u"TBL_JOB_CARD.PAID"_s, u"Paid"_s},
    {u"TBL_JOB_CARD.CANCELLED"_s, u"Cancelled"_s},
    {u"TBL_JOB_CARD.COMPLETED"_s, u"Completed"_s},
    {u"TBL_JOB_CARD.PRINTED"_s, u"Printed"_s},
    {u"TBL_JOB_CARD.COMPLAINT"_s, u"Complaint"_s},
    {u"TBL_JOB_CARD.USER_NAME"_s, u"User Name"_s},
    {u"TBL_JOB_CARD.TRAVEL_TIME"_s, u"Travel Time"_s},
    {u"TBL_JOB_CARD.CHEQUE_NO"_s, u"Cheque No"_s},
    {u"TBL_JOB_CARD.EXCESS"_s, u"Excess"_s},
    {u"TBL_JOB_CARD.INSURANCE_PAYMENT"_s, u"Insurance Payment"_s},
    {u"TBL_JOB_CARD.POLICY_NO"_s, u"Policy No"_s},
    {u"TBL_JOB_CARD.REF_NO"_s, u"Ref No"_s},
    {u"TBL_JOB_CARD.TIME_TAKEN"_s, u"Time Taken"_s},
    {u"TBL_CLIENT.ADDRESS AS CLIENT_ADDRESS"_s, u"Client Address"_s},
    {u"TBL_CLIENT.SUBURB AS CLIENT_SUBURB"_s, u"Client Suburb"_s},
    {u"TBL_CLIENT.CITY AS CLIENT_CITY"_s, u"Client City"_s},
    {u"TBL_CLIENT.TELEPHONE_HOME AS CLIENT_TELEPHONE_HOME"_s, u"Client Telephone Home"_s},
    {u"TBL_CLIENT.TELEPHONE_WORK AS CLIENT_TELEPHONE_WORK"_s, u"Client Telephone Work"_s},
    {u"TBL_CLIENT.FAX AS CLIENT_FAX"_s, u"Client Fax"_s},
    {u"TBL_CLIENT.CELL AS CLIENT_CELL"_s, u"Client Cell"_s},
    {u"TBL_CLIENT.NAME AS CLIENT_NAME"_s, u"Client Name"_s},
    {u"TBL_CLIENT.SURNAME AS CLIENT_SURNAME"_s, u"Client Surname"_s},
    {u"TBL_CLIENT.COMPANY AS CLIENT_COMPANY"_s, u"Client Company"_s},
    {u"TBL_CLIENT.EMAIL AS CLIENT_EMAIL"_s, u"Client Email"_s},
    {u"TBL_CLIENT.PROVINCE AS CLIENT_PROVINCE"_s, u"Client Province"_s},
    {u"TBL_JOB_CARD.ADVERT"_s, u"Advert"_s},
    {u"TBL_INSURER.COMPANY AS INSURER_COMPANY"_s, u"Insurer Company"_s},
    {u"TBL_INSURER.TELEPHONE AS INSURER_TELEPHONE"_s, u"Insurer Telephone"_s},
    {u"TBL_INSURER.FAX AS INSURER_FAX"_s, u"Insurer Fax"_s},
    {u"TBL_INSURER.EMAIL AS INSURER_EMAIL"_s, u"Insurer Email"_s},
    {u"TBL_CLIENT.TITLE || ' ' || TBL_CLIENT.SURNAME || ', ' || TBL_JOB_CARD.JOB_TYPE "
     u"AS CAPTION"_s,
     {}},
    {fullAddress, u"Full Address"_s},
    {u"TBL_JOB_CARD.DOC_TYPE"_s, u"Document Type"_s},
    {fullClientName + u" AS FULL_NAME"_s, u"Name"_s},
    {u"TBL_JOB_CARD.QUOTE_DATE"_s, u"Quote Date"_s},
    {u"TBL_JOB_CARD.INVOICE_DATE"_s, u"Invoice Date"_s},
    {u"TBL_JOB_CARD.PAYMENT_AMOUNT"_s, u"Payment Amount"_s},
    {u"TBL_JOB_CARD.ESTIMATED_TIME_FINISH"_s, u"Estimated Time Finished"_s},
    {u"TBL_JOB_CARD.ADVISOR"_s, u"Advisor"_s},
    {u"TBL_JOB_CARD.ASSESSOR"_s, u"Assessor"_s},
    {u"TBL_JOB_CARD.COORDINATES"_s, u"Coordinates"_s},
    {u"TBL_JOB_CARD.ATTACHMENT1"_s, {}},
    {u"TBL_JOB_CARD.ATTACHMENT2"_s, {}},
    {u"TBL_JOB_CARD.ATTACHMENT3"_s, {}},
    {u"(SELECT COUNT(EMPLOYEE_ID) FROM TBL_JOB_CARD_EMPLOYEE WHERE TBL_JOB_CARD.JOB_CARD_ID = "
     u"TBL_JOB_CARD_EMPLOYEE.JOB_CARD_ID) AS EMPLOYEE_COUNT"_s,
     u"No of Employees"_s},
    {jobLineSumSql(), u"Invoice Price Excl"_s},
    {u"(SELECT FIRST 1 TRIM(COALESCE(TBL_EMPLOYEE.NAME, '') || ' ' || "
     u"COALESCE(TBL_EMPLOYEE.SURNAME, ''))\n"
     u"  FROM TBL_JOB_CARD_EMPLOYEE\n"
     u"  INNER JOIN TBL_EMPLOYEE ON (TBL_JOB_CARD_EMPLOYEE.EMPLOYEE_ID = "
     u"TBL_EMPLOYEE.EMPLOYEE_ID)\n"
     u"  WHERE TBL_JOB_CARD_EMPLOYEE.JOB_CARD_ID = TBL_JOB_CARD.JOB_CARD_ID) AS EMPLOYEE_NAME"_s,
     u"Employee Name"_s},
    {u"TBL_JOB_CARD.NOTES"_s, {}},
};

QString fieldNameOf(const QString& expression)
{
    const qsizetype as = expression.lastIndexOf(u" AS "_s);
    return as >= 0 ? expression.mid(as + 4) : expression.mid(expression.lastIndexOf(u'.') + 1);
}

} // namespace

void DataAccess::setUpJobs()
{
    // The job list. Its filters rewrite whole lines: the first line holds the row limit,
    // the last line with FROM is the main FROM, and a WHERE goes in before ORDER BY; so
    // sub-selects stay above the main FROM and the stored text has no WHERE of its own.
    QStringList columns;
    for (const ListColumn& column : jobListColumns)
        columns << column.sql;
    QStringList list = selectFrom(
        columns,
        {u"TBL_JOB_CARD"_s,
         u"LEFT OUTER JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = TBL_CLIENT.CLIENT_ID)"_s,
         u"LEFT OUTER JOIN TBL_INSURER ON (TBL_JOB_CARD.INSURER_ID = TBL_INSURER.INSURER_ID)"_s});
    list[0] = u"SELECT FIRST 100"_s;
    qry_Job_Card->setSql(list + QStringList{u"ORDER BY"_s, u"  TBL_JOB_CARD.JOB_CARD_ID DESC"_s});
    for (const ListColumn& column : jobListColumns)
        if (!column.label.isEmpty())
            qry_Job_Card->defineField(fieldNameOf(column.sql)).setLabel(column.label);
    // Worked out per row by the job pricing rules, with the tax rate of the settings row.
    addJobMoneyFields(
        *qry_Job_Card,
        {.tax = u"TAX"_s, .priceIncl = u"INVOICE_PRICE_INCL"_s, .amountDue = u"Amount_Due"_s},
        [this] { return loadedTaxPercent(*dt_Settings); });
    qry_Job_Card->field(u"TAX"_s).setLabel(u"Tax"_s);
    qry_Job_Card->field(u"INVOICE_PRICE_INCL"_s).setLabel(u"Invoice Price Incl"_s);
    qry_Job_Card->field(u"Amount_Due"_s).setLabel(u"Amount Due"_s);
    qry_Job_Card->setFiltered(true);

    // The job record: the list's current job with its client, plumber and insurer.
    QStringList carried = names(jobCardColumns);
    QStringList storedParams = carried;
    QStringList storedAliases;
    for (const QString& column : names(storedUnderOtherNames)) {
        carried.removeAll(column);
        storedParams.replace(storedParams.indexOf(column), storedPrefix + column);
        storedAliases << QStringLiteral("TBL_JOB_CARD.%1 AS %2%1").arg(column, storedPrefix);
    }
    const QStringList jobRecord = selectFrom(
        qualified(u"TBL_JOB_CARD"_s, QStringList{u"JOB_CARD_ID"_s} + carried) +
            prefixed(u"TBL_CLIENT"_s, u"CLIENT_"_s, names(jobClientColumns)) +
            prefixed(u"TBL_EMPLOYEE"_s, u"EMPLOYEE_"_s,
                     {u"NAME"_s, u"SURNAME"_s, u"CELL"_s, u"FAX"_s, u"EMAIL"_s}) +
            QStringList{u"TBL_EMPLOYEE.EMP_TYPE"_s} +
            prefixed(u"TBL_INSURER"_s, u"INSURER_"_s,
                     {u"COMPANY"_s, u"EMAIL"_s, u"NAME"_s, u"FAX"_s}) +
            storedAliases +
            QStringList{
                fullClientName + u" AS FULL_CLIENT_NAME"_s, fullClientName + u" AS FULL_NAME"_s,
                jobCostSumSql(u"Material"_s, u"MATERIAL"_s),
                jobCostSumSql(u"Labour"_s, u"LABOUR"_s), jobCostSumSql(u"Callout"_s, u"CALLOUT"_s)},
        {u"TBL_JOB_CARD"_s,
         u"INNER JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = TBL_CLIENT.CLIENT_ID)"_s,
         u"LEFT JOIN TBL_EMPLOYEE ON (TBL_JOB_CARD.EMPLOYEE_ID = TBL_EMPLOYEE.EMPLOYEE_ID)"_s,
         u"INNER JOIN TBL_INSURER ON (TBL_JOB_CARD.INSURER_ID = TBL_INSURER.INSURER_ID)"_s});
    dt_Job_Card->setSql(jobRecord +
                        QStringList{u"WHERE TBL_JOB_CARD.JOB_CARD_ID = :JOB_CARD_ID"_s});
    dt_Job_Card->setMaster(qry_Job_Card);
    setWrites(dt_Job_Card, keyFirstJoined(tableWrites<Writes>(u"TBL_JOB_CARD"_s, u"JOB_CARD_ID"_s,
                                                              storedParams, jobRecord)));
    dt_Job_Card->setRefreshAfterPost(true);
    dt_Job_Card->setFiltered(true);

    // The calendar: one row per open job and assigned employee. EMPLOYEE_ID is the
    // assigned employee's: dropping an event in another employee's column records that
    // employee on the job.
    QStringList calendarJobColumns = names(jobCardColumns);
    calendarJobColumns.removeAll(u"EMPLOYEE_ID"_s);
    const QStringList calendarFrom = {
        u"TBL_JOB_CARD"_s,
        u"INNER JOIN TBL_CLIENT ON (TBL_JOB_CARD.CLIENT_ID = TBL_CLIENT.CLIENT_ID)"_s,
        u"INNER JOIN TBL_INSURER ON (TBL_JOB_CARD.INSURER_ID = TBL_INSURER.INSURER_ID)"_s,
        u"INNER JOIN TBL_JOB_CARD_EMPLOYEE ON (TBL_JOB_CARD.JOB_CARD_ID = "
        u"TBL_JOB_CARD_EMPLOYEE.JOB_CARD_ID)"_s,
        u"INNER JOIN TBL_EMPLOYEE ON (TBL_JOB_CARD_EMPLOYEE.EMPLOYEE_ID = "
        u"TBL_EMPLOYEE.EMPLOYEE_ID)"_s};
    QStringList calendar = selectFrom(
        qualified(u"TBL_JOB_CARD"_s, QStringList{u"JOB_CARD_ID"_s} + calendarJobColumns) +
            prefixed(u"TBL_CLIENT"_s, u"CLIENT_"_s, names(jobClientColumns)) +
            prefixed(u"TBL_EMPLOYEE"_s, u"EMPLOYEE_"_s, {u"NAME"_s, u"SURNAME"_s, u"CELL"_s}) +
            QStringList{u"TBL_EMPLOYEE.EMP_TYPE"_s, u"TBL_INSURER.COMPANY AS INSURER_COMPANY"_s,
                        u"TBL_JOB_CARD.JOB_CARD_ID || ' - ' || TBL_CLIENT.TITLE || ' ' || "
                        u"TBL_CLIENT.SURNAME || ', ' || TBL_JOB_CARD.JOB_TYPE AS CAPTION"_s,
                        fullAddress, u"TBL_EMPLOYEE.EMPLOYEE_ID"_s},
        calendarFrom);
    const QStringList calendarRow = calendar;
    calendar[0] = u"SELECT FIRST 100 "_s;
    dt_Calendar->setSql(calendar + QStringList{u"WHERE"_s, u"  COMPLETED = 'No' AND "_s,
                                               u"  CANCELLED = 'No'"_s, u"ORDER BY"_s,
                                               u"  TBL_JOB_CARD.JOB_CARD_ID DESC"_s});
    setWrites(dt_Calendar, {.insertProcedure = u"TBL_JOB_CARD_I"_s,
                            .modifyProcedure = u"TBL_JOB_CARD_U"_s,
                            .params = names(jobCardColumns),
                            .insertTakesKey = true,
                            .table = u"TBL_JOB_CARD"_s,
                            .key = u"JOB_CARD_ID"_s});
    // A change writes the booking columns alone, by the job's number: the rest of a row
    // read a while ago would undo what another workstation stored since (a conversion,
    // a payment).
    dt_Calendar->setModifySql(
        u"UPDATE TBL_JOB_CARD SET BOOKED_TIME = :BOOKED_TIME, BOOKED_DATE = :BOOKED_DATE, "
        u"ESTIMATED_TIME_FINISH = :ESTIMATED_TIME_FINISH, REMINDER = :REMINDER, "
        u"REMINDER_DATE = :REMINDER_DATE, OPTIONS = :OPTIONS, EMPLOYEE_ID = :EMPLOYEE_ID "
        u"WHERE JOB_CARD_ID = :OLD_JOB_CARD_ID"_s);
    dt_Calendar->addHook(DatasetEvent::BeforePost, [](Dataset& row) {
        const QDateTime booked = row.field(u"BOOKED_TIME"_s).value().toDateTime();
        row.field(u"BOOKED_DATE"_s)
            .setValue(booked.isValid() ? QVariant(booked.date()) : QVariant());
    });
    // A job is listed once per employee: re-read the row of this employee.
    dt_Calendar->setRefreshSql(
        (calendarRow + QStringList{u"WHERE TBL_JOB_CARD.JOB_CARD_ID = :JOB_CARD_ID"_s,
                                   u"  AND TBL_EMPLOYEE.EMPLOYEE_ID = :EMPLOYEE_ID"_s})
            .join(u'\n'));
    dt_Calendar->setRefreshAfterPost(true);
    dt_Calendar->setFiltered(true);

    // The crew of the job record's job
    const QStringList crewColumns = names("EMPLOYEE_ID JOB_CARD_ID COMMISSION");
    const QStringList crew =
        selectFrom(qualified(u"TBL_JOB_CARD_EMPLOYEE"_s,
                             QStringList{u"JOB_CARD_EMPLOYEE_ID"_s} + crewColumns) +
                       qualified(u"TBL_EMPLOYEE"_s, {u"NAME"_s, u"SURNAME"_s, u"CELL"_s}),
                   {u"TBL_JOB_CARD_EMPLOYEE"_s,
                    u"INNER JOIN TBL_EMPLOYEE ON (TBL_JOB_CARD_EMPLOYEE.EMPLOYEE_ID = "
                    u"TBL_EMPLOYEE.EMPLOYEE_ID)"_s});
    dt_Job_Card_Employee->setSql(
        crew + QStringList{u"WHERE TBL_JOB_CARD_EMPLOYEE.JOB_CARD_ID = :JOB_CARD_ID"_s});
    dt_Job_Card_Employee->setMaster(dt_Job_Card);
    // The insert procedure draws the key itself when it arrives empty.
    setWrites(dt_Job_Card_Employee,
              keyFirstJoined(tableWrites<Writes>(u"TBL_JOB_CARD_EMPLOYEE"_s,
                                                 u"JOB_CARD_EMPLOYEE_ID"_s, crewColumns, crew)));
    dt_Job_Card_Employee->setRefreshAfterPost(true);
    // Drawn here rather than by the procedure, so the stored row is found again by its key
    // (and a row deleted straight after its store really goes).
    dt_Job_Card_Employee->addHook(DatasetEvent::BeforePost, [this](Dataset& crewRow) {
        Field& key = crewRow.field(u"JOB_CARD_EMPLOYEE_ID"_s);
        if (crewRow.state() == DatasetState::Insert && key.isNull())
            key.setValue(generatorValue(u"GEN_JOB_CARD_EMPLOYEE_ID"_s, 1));
    });

    // Every assignment with the employee's columns the job list shows under each job: with
    // every job listed, each column more is read for every assignment the firm made.
    qry_Job_Card_Employee->setSql(
        selectFrom(qualified(u"TBL_JOB_CARD_EMPLOYEE"_s,
                             QStringList{u"JOB_CARD_EMPLOYEE_ID"_s} + crewColumns) +
                       qualified(u"TBL_EMPLOYEE"_s,
                                 names("NAME SURNAME CELL VEHICLE_REG NORMAL_RATE OVERTIME_RATE")),
                   {u"TBL_JOB_CARD_EMPLOYEE"_s,
                    u"LEFT OUTER JOIN TBL_EMPLOYEE ON (TBL_JOB_CARD_EMPLOYEE.EMPLOYEE_ID = "
                    u"TBL_EMPLOYEE.EMPLOYEE_ID)"_s}) +
        // The job list reads only the crews of the jobs it shows (see limitCrewToListedJobs);
        // without a range every assignment is read.
        QStringList{u"WHERE TBL_JOB_CARD_EMPLOYEE.JOB_CARD_ID BETWEEN "
                    u"COALESCE(CAST(:FIRST_JOB_CARD_ID AS BIGINT), 0) AND "
                    u"COALESCE(CAST(:LAST_JOB_CARD_ID AS BIGINT), 9223372036854775807)"_s});

    const std::pair<const char*, const char*> crewLabels[] = {
        {"NAME", "Name"},   {"SURNAME", "Surname"},          {"COMMISSION", "Commission"},
        {"CELL", "Cell"},   {"VEHICLE_REG", "Vehicle Reg"}, {"NORMAL_RATE", "Normal Rate"},
        {"OVERTIME_RATE", "Overtime Rate"}};
    for (const auto& [field, label] : crewLabels)
        qry_Job_Card_Employee->defineField(QString::fromLatin1(field))
            .setLabel(QString::fromLatin1(label));

    // The older per-job lines, still read by the invoices.
    QStringList oldLines = selectFrom(
        names("JOB_CARD_INVENTORY_ID JOB_CARD_ID INVENTORY_ID DESCRIPTION COST_PRICE SELLING_PRICE "
              "COST_PRICE_INCL SELLING_PRICE_INCL STOCK_CODE QUANTITY ITEM_DISCOUNT TOTAL_INCL_VAT "
              "TOTAL_EXCL_VAT"),
        {u"TBL_JOB_CARD_INVENTORY"_s});
    oldLines[0] = u"SELECT FIRST 100"_s;
    qry_Job_Card_Inventory->setSql(oldLines +
                                   QStringList{u"ORDER BY"_s, u"  JOB_CARD_INVENTORY_ID DESC"_s});

    // The job's pictures; each is stored under the job record's number.
    const QStringList images = selectFrom(names("IMAGE_ID JOB_CARD_ID IMAGE"), {u"TBL_IMAGES"_s});
    dt_Images->setSql(images + QStringList{u"WHERE JOB_CARD_ID = :JOB_CARD_ID"_s});
    dt_Images->setMaster(dt_Job_Card);
    setWrites(dt_Images, {.insertProcedure = u"ADD_IMAGE"_s,
                          .modifyProcedure = u"UPDATE_IMAGE"_s,
                          .params = {u"JOB_CARD_ID"_s, u"IMAGE"_s},
                          .table = u"TBL_IMAGES"_s,
                          .key = u"IMAGE_ID"_s,
                          .refreshFrom = images});
    dt_Images->setRefreshAfterPost(true);
    dt_Images->addHook(DatasetEvent::BeforePost, [this](Dataset& picture) {
        const Field* job = dt_Job_Card->findField(u"JOB_CARD_ID"_s);
        picture.field(u"JOB_CARD_ID"_s)
            .setValue(dt_Job_Card->isActive() && job ? job->value() : QVariant());
    });
}

} // namespace kestrin
