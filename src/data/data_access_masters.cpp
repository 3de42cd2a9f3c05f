// Lookup lists, users, settings, the audit trail, clients with their geysers and
// jobs, insurers, employees and suppliers.
#include "data_access.h"
#include "data_writes.h"

#include "job_money.h"

namespace kestrin {

using namespace Qt::StringLiterals;

namespace {

// Parameter orders of the insert and update procedures.
const char* const clientColumns =
    "ADDRESS SUBURB CITY TELEPHONE_HOME TELEPHONE_WORK FAX CELL NAME SURNAME COMPANY EMAIL "
    "ID_NO VAT_REG POSTAL_CODE TITLE PROVINCE POSTAL_ADDRESS NOTES CLIENT_CODE";
// The order here is the parameter order of TBL_GEYSER_I and TBL_GEYSER_U (through tableWrites).
// CLIENT_ID is among those parameters and is filled from the client record just before each post.
const char* const geyserColumns =
    "LOCATION ELEMENT THERMOSTAT SAFETY_VALVE HI_FLO_VALVE CALEFFI_VALVE LATCO_VALVE DRAINCOCK "
    "GEYSER GEYSER_TYPE GEYSER_POSITION VACUUM_BREAKER DRIP_TRAY OVERFLOW_PIPE INSTALLATION_DATE "
    "CLIENT_ID GEYSER_MANUFACTURER PRV_MANUFACTURER CAPACITY PRESSURE_RATING "
    "PRESSURE_CONTROL_MANUFACTURER NOTES";
const char* const employeeColumns =
    "NAME SURNAME ADDRESS SUBURB CITY TELEPHONE_HOME TELEPHONE_WORK FAX CELL EMAIL ID_NO TITLE "
    "PROVINCE ASSISTANT1 ASSISTANT2 ASSISTANT3 EMP_TYPE VEHICLE_REG EMPLOYEE_CODE COMMISSION "
    "NORMAL_RATE OVERTIME_RATE";
const char* const insurerColumns =
    "COMPANY NAME SURNAME TELEPHONE FAX CELL EMAIL POSTAL_ADDRESS VAT_NO VENDOR_NO";
const char* const supplierColumns =
    "COMPANY TELEPHONE ADDRESS SUBURB CITY POSTAL_CODE FAX EMAIL PROVINCE VAT_REG NOTES";
// These are the parameters of TBL_SETTINGS_U only, since the settings row is given no insert
// procedure here.
const char* const settingsColumns =
    "COMPANY ADDRESS SUBURB CITY TELEPHONE_WORK FAX CELL EMAIL VAT_REG POSTAL_CODE PROVINCE "
    "NAME_OF_ACCOUNT HOST SERVER_TYPE USER_ID INVOICE_TERMS COMPANY_PICTURE SMS_EMAIL API_ID "
    "USER_NAME USER_PASSWORD REPLY EMPLOYEE_SMS CLIENT_SMS QUOTE_TERMS QUOTE_LETTER "
    "INVOICE_LETTER TAX_PERCENTAGE DATABASE_VERSION OUTSURANCE UNIT_BOOK_IN";

// Firebird's || gives null when either side is null, which is the rule for clients.
const QString fullName = u"CAST(NAME || ' ' || SURNAME AS VARCHAR(101)) AS FULL_NAME"_s;
// An employee is picked by this name, and the seeded "Unallocated" employee has a surname
// only: whichever parts are there, so no employee shows blank in a pick list.
const QString employeeFullName =
    u"CAST(NULLIF(TRIM(COALESCE(NAME, '') || ' ' || COALESCE(SURNAME, '')), '') "
    u"AS VARCHAR(101)) AS FULL_NAME"_s;

// Builds a client's pick-list text from whichever of name, surname and company are set. Company
// Acme with name Ann gives 'Acme (Ann)', name Ann with surname Lee gives 'Lee, Ann', and a row
// with all three null gives null.
const QString clientDropDown = uR"(CASE
  WHEN NAME IS NULL AND SURNAME IS NULL THEN COMPANY
  WHEN COMPANY IS NULL AND SURNAME IS NULL THEN NAME
  WHEN COMPANY IS NULL AND NAME IS NULL THEN SURNAME
  WHEN NAME IS NOT NULL AND SURNAME IS NOT NULL AND COMPANY IS NOT NULL
    THEN COMPANY || ' (' || SURNAME || ', ' || NAME || ')'
  WHEN NAME IS NOT NULL AND COMPANY IS NOT NULL THEN COMPANY || ' (' || NAME || ')'
  WHEN SURNAME IS NOT NULL AND COMPANY IS NOT NULL THEN COMPANY || ' (' || SURNAME || ')'
  ELSE SURNAME || ', ' || NAME
END AS DROP_DOWN)"_s;

// The insurer's pick-list text always leads with COMPANY, so a null company gives null in every
// branch. Company Sure with surname Lee and no name gives 'Sure (Lee)'.
const QString insurerDropDown = uR"(CASE
  WHEN NAME IS NULL AND SURNAME IS NULL THEN COMPANY
  WHEN NAME IS NOT NULL AND SURNAME IS NOT NULL
    THEN COMPANY || ' (' || SURNAME || ', ' || NAME || ')'
  WHEN NAME IS NOT NULL THEN COMPANY || ' (' || NAME || ')'
  ELSE COMPANY || ' (' || SURNAME || ')'
END AS DROP_DOWN)"_s;

// Appends one line that filters on the key through a parameter of the same name, so key CLIENT_ID
// adds 'WHERE CLIENT_ID = :CLIENT_ID'. The caller's list is left unchanged.
QStringList byKey(const QStringList& select, const QString& key)
{
    return select + QStringList{QStringLiteral("WHERE %1 = :%1").arg(key)};
}

// Appends ORDER BY and the order text as two separate lines and returns a new list. The caller's
// select stays unordered, so it can still serve as a refresh source.
QStringList orderBy(const QStringList& select, const QString& order)
{
    return select + QStringList{u"ORDER BY"_s, u"  "_s + order};
}

} // namespace

// Gives each master area its SQL, write procedures, labels, phone masks and master links. Where an
// area has both, a list dataset reads many rows and a record dataset mastered to it reads the one
// row under the list's key. The record writes through stored procedures whose parameters follow
// the column lists above.
void DataAccess::setUpMasters()
{
    // The record of a master list: the table's row under the list's current key.
    const auto setUpRecord = [](Dataset* record, Dataset* list, const Writes& writes) {
        // The record reads its row with the same select its writes refresh from, narrowed by the
        // key. A refreshed row therefore has the same columns as a freshly read one.
        record->setSql(byKey(writes.refreshFrom, writes.key));
        record->setMaster(list);
        setWrites(record, writes);
    };
    // Describes one simple lookup table: its dataset, its table, its single text column and the
    // label shown for that column.
    struct Lookup {
        Dataset* dataset;
        QString table;
        QString column;
        QString label;
    };
    for (const Lookup& lookup :
         {Lookup{dt_Advert, u"TBL_ADVERT"_s, u"ADVERT"_s, u"Advert Type"_s},
          Lookup{dt_City, u"TBL_CITY"_s, u"CITY"_s, u"City"_s},
          Lookup{dt_Suburb, u"TBL_SUBURB"_s, u"SUBURB"_s, u"Suburb"_s},
          Lookup{dt_Job_Type, u"TBL_JOB_TYPE"_s, u"JOB_TYPE"_s, u"Job Type"_s},
          Lookup{dt_Payment_Type, u"TBL_PAYMENT_TYPE"_s, u"PAYMENT_TYPE"_s, u"Payment Type"_s},
          Lookup{dt_Employee_Type, u"TBL_EMPLOYEE_TYPE"_s, u"EMPLOYEE_TYPE"_s,
                 u"Employee Type"_s}}) {
        // All the names follow the text column. For ADVERT the key is ADVERT_ID, and the writes go
        // through ADD_ADVERT and UPDATE_ADVERT on TBL_ADVERT.
        const QString key = lookup.column + u"_ID"_s;
        const QStringList select = selectFrom({key, lookup.column}, {lookup.table});
        lookup.dataset->setSql(orderBy(select, lookup.column));
        setWrites(lookup.dataset,
                  procedureWrites<Writes>(u"ADD_"_s + lookup.column, u"UPDATE_"_s + lookup.column,
                                          lookup.table, key, {lookup.column}, select));
        lookup.dataset->defineField(lookup.column).setLabel(lookup.label).setRequired(true);
    }
    dt_Advert->setRefreshAfterPost(true);

    // Users
    const QStringList users =
        selectFrom(names("USER_ID USER_NAME USER_PASSWORD USER_TYPE"), {u"TBL_USER"_s});
    // USER_ID is the key and is not a procedure parameter. The three other columns are all marked
    // required below.
    dt_User->setSql(orderBy(users, u"USER_NAME"_s));
    setWrites(dt_User,
              procedureWrites<Writes>(u"ADD_USER"_s, u"UPDATE_USER"_s, u"TBL_USER"_s, u"USER_ID"_s,
                                      names("USER_NAME USER_PASSWORD USER_TYPE"), users));
    dt_User->defineField(u"USER_NAME"_s).setLabel(u"User Name"_s).setRequired(true);
    dt_User->defineField(u"USER_PASSWORD"_s).setLabel(u"Password"_s).setRequired(true);
    dt_User->defineField(u"USER_TYPE"_s).setLabel(u"User Type"_s).setRequired(true);

    // The one settings row: the database creates it, the program only updates it.
    const QStringList settings =
        selectFrom(names("SETTINGS_ID") + names(settingsColumns), {u"TBL_SETTINGS"_s});
    // There is no WHERE or ORDER BY, so the whole table is read. SETTINGS_ID is selected but is
    // left out of the procedure's parameters.
    dt_Settings->setSql(settings);
    setWrites(dt_Settings, {.modifyProcedure = u"TBL_SETTINGS_U"_s,
                            .params = names(settingsColumns),
                            .table = u"TBL_SETTINGS"_s,
                            .key = u"SETTINGS_ID"_s,
                            .refreshFrom = settings});
    // Work phone and fax go in the first mask list and the cell number in the second; settings
    // have no home phone.
    maskPhones(dt_Settings, {u"TELEPHONE_WORK"_s, u"FAX"_s}, {u"CELL"_s});

    // Audit trail; the audit window's row count replaces the list's first line.
    const QStringList audits =
        selectFrom(names("AUDIT_ID DESCRIPTION DATE_TIME RECORD_NO USER_NAME"), {u"TBL_AUDIT"_s});
    // The audit window's searches ignore case, so its text columns compare without it.
    const QStringList auditColumns{u"AUDIT_ID"_s,
                                   u"DESCRIPTION COLLATE UNICODE_CI AS DESCRIPTION"_s,
                                   u"DATE_TIME"_s, u"RECORD_NO COLLATE UNICODE_CI AS RECORD_NO"_s,
                                   u"USER_NAME COLLATE UNICODE_CI AS USER_NAME"_s};
    // Each collated text column is aliased back to its own name, so the field definitions below
    // still find DESCRIPTION, RECORD_NO and USER_NAME.
    QStringList auditList = orderBy(selectFrom(auditColumns, {u"TBL_AUDIT"_s}), u"AUDIT_ID DESC"_s);
    // Together with the descending key order, this keeps only the 100 rows with the highest
    // AUDIT_ID.
    auditList[0] = u"SELECT FIRST 100"_s;
    qry_Audit->setSql(auditList);
    qry_Audit->defineField(u"DESCRIPTION"_s).setLabel(u"Description"_s);
    qry_Audit->defineField(u"DATE_TIME"_s).setLabel(u"Date and Time"_s);
    qry_Audit->defineField(u"RECORD_NO"_s).setLabel(u"Record Number"_s);
    qry_Audit->defineField(u"USER_NAME"_s).setLabel(u"User Name"_s);
    dt_Audit->setSql(byKey(audits, u"AUDIT_ID"_s));
    dt_Audit->setMaster(qry_Audit);
    // Only an insert procedure is given, and DATE_TIME is not among its parameters. The program
    // adds audit rows but does not pass their time.
    setWrites(dt_Audit, {.insertProcedure = u"ADD_AUDIT"_s,
                         .params = names("DESCRIPTION RECORD_NO USER_NAME"),
                         .table = u"TBL_AUDIT"_s,
                         .key = u"AUDIT_ID"_s,
                         .refreshFrom = audits});
    dt_Audit->setRefreshAfterPost(true);

    // Clients: the list, the one client selected in it, and that client's geysers and jobs
    const QStringList clients = selectFrom(
        names("CLIENT_ID") + names(clientColumns) + QStringList{fullName}, {u"TBL_CLIENT"_s});
    // The client record follows the client list and carries FULL_NAME, which is null when either
    // name part is null. It writes through ADD_CLIENT and UPDATE_CLIENT in clientColumns order.
    setUpRecord(dt_Client, qry_Client,
                procedureWrites<Writes>(u"ADD_CLIENT"_s, u"UPDATE_CLIENT"_s, u"TBL_CLIENT"_s,
                                        u"CLIENT_ID"_s, names(clientColumns), clients));
    QStringList listed = names("CLIENT_ID") + names(clientColumns);
    listed.removeAll(u"POSTAL_ADDRESS"_s); // the list leaves the BLOBs out
    listed.removeAll(u"NOTES"_s);
    // Clients sort by company, then surname, then name. Firebird's ascending order puts nulls
    // first, so clients without a company head the list.
    qry_Client->setSql(orderBy(selectFrom(listed + QStringList{clientDropDown}, {u"TBL_CLIENT"_s}),
                               u"COMPANY, SURNAME, NAME"_s));
    for (Dataset* dataset : {dt_Client, qry_Client})
        maskPhones(dataset, {u"TELEPHONE_HOME"_s, u"TELEPHONE_WORK"_s, u"FAX"_s}, {u"CELL"_s});

    const QStringList geysers =
        selectFrom(names("GEYSER_ID") + names(geyserColumns), {u"TBL_GEYSER"_s});
    // The filter is on CLIENT_ID, not GEYSER_ID, so the dataset holds every geyser of one client.
    // The client record becomes its master further down.
    dt_Geyser->setSql(byKey(geysers, u"CLIENT_ID"_s));
    setWrites(dt_Geyser,
              tableWrites<Writes>(u"TBL_GEYSER"_s, u"GEYSER_ID"_s, names(geyserColumns), geysers));
    dt_Geyser->setRefreshAfterPost(true);
    dt_Geyser->defineField(u"GEYSER"_s).setLabel(u"Geyser Serial"_s).setRequired(true);
    // Before each post, the geyser takes the key of the client record, so a client with CLIENT_ID
    // 42 stamps 42. If the client record is closed or lacks that field, CLIENT_ID is set to null.
    dt_Geyser->addHook(DatasetEvent::BeforePost, [this](Dataset& geyser) {
        const Field* owner = dt_Client->findField(u"CLIENT_ID"_s);
        geyser.field(u"CLIENT_ID"_s)
            .setValue(dt_Client->isActive() && owner ? owner->value() : QVariant());
    });

    // The client's jobs show the money the job list shows, worked out the same way
    // (job_money.h), not the stored totals, which the job card leaves as they are.
    dt_Job_Client->setSql({
        u"SELECT FIRST 10"_s,
        u"  TBL_JOB_CARD.JOB_CARD_ID, TBL_JOB_CARD.CLIENT_ID, TBL_JOB_CARD.JOB_TYPE,"_s,
        u"  TBL_JOB_CARD.PAYMENT_TYPE, TBL_JOB_CARD.DATE_TIME, TBL_JOB_CARD.BOOKED_TIME,"_s,
        u"  TBL_JOB_CARD.INVOICE_NO,"_s,
        u"  TBL_JOB_CARD.PAID, TBL_JOB_CARD.CANCELLED, TBL_JOB_CARD.COMPLETED,"_s,
        u"  TBL_JOB_CARD.PRINTED, TBL_JOB_CARD.COMPLAINT,"_s,
        u"  TBL_EMPLOYEE.NAME, TBL_EMPLOYEE.SURNAME, TBL_EMPLOYEE.CELL, TBL_EMPLOYEE.EMP_TYPE,"_s,
        u"  TBL_INSURER.COMPANY,"_s,
        u"  TBL_JOB_CARD.DISCOUNT, TBL_JOB_CARD.EXCESS, TBL_JOB_CARD.INSURANCE_PAYMENT,"_s,
        u"  "_s + jobLineSumSql(),
        u"FROM"_s,
        u"  TBL_JOB_CARD"_s,
        u"  INNER JOIN TBL_EMPLOYEE ON (TBL_JOB_CARD.EMPLOYEE_ID = TBL_EMPLOYEE.EMPLOYEE_ID)"_s,
        u"  INNER JOIN TBL_INSURER ON (TBL_JOB_CARD.INSURER_ID = TBL_INSURER.INSURER_ID)"_s,
        u"WHERE TBL_JOB_CARD.CLIENT_ID = :CLIENT_ID"_s,
        u"ORDER BY"_s,
        u"  TBL_JOB_CARD.JOB_CARD_ID DESC"_s,
    });
    // The stored INVOICE_PRICE sat beside VAT and the price incl.: the price before tax.
    addJobMoneyFields(*dt_Job_Client,
                      {.discounted = u"INVOICE_PRICE"_s, .amountDue = u"AMOUNT_DUE"_s},
                      [this] { return loadedTaxPercent(*dt_Settings); });
    // Unlike dt_Job_Client, this list has no row limit and no inner joins. It also shows jobs
    // whose EMPLOYEE_ID or INSURER_ID matches no row or is null, which those inner joins drop.
    qry_Job_Client->setSql({
        u"SELECT"_s,
        u"  JOB_CARD_ID, CLIENT_ID, JOB_TYPE, REF_NO, PAYMENT_TYPE,"_s,
        u"  CAST(DATE_TIME AS TIMESTAMP) AS CAST_DATE_TIME,"_s,
        u"  CAST(BOOKED_TIME AS TIMESTAMP) AS CAST_BOOKED_TIME,"_s,
        u"  INVOICE_NO, PAID, CANCELLED, COMPLETED, COMPLAINT,"_s,
        u"  DISCOUNT, EXCESS, INSURANCE_PAYMENT,"_s,
        u"  "_s + jobLineSumSql(),
        u"FROM"_s,
        u"  TBL_JOB_CARD"_s,
        u"WHERE CLIENT_ID = :CLIENT_ID"_s,
        u"ORDER BY"_s,
        u"  CLIENT_ID DESC"_s,
    });
    // This list gets tax and price-including-tax fields, where dt_Job_Client gets the discounted
    // price. The lambda reads the tax percent from dt_Settings each time it is called, not once
    // here.
    addJobMoneyFields(
        *qry_Job_Client,
        {.tax = u"TAX"_s, .priceIncl = u"INVOICE_PRICE_INCL"_s, .amountDue = u"AMOUNT_DUE"_s},
        [this] { return loadedTaxPercent(*dt_Settings); });
    // This list follows the client list, whereas dt_Job_Client follows the client record below.
    qry_Job_Client->setMaster(qry_Client);

    // Moving to another client reloads its jobs, then its geysers, once each; a closed
    // one is opened again too.
    for (Dataset* detail : {dt_Job_Client, dt_Geyser}) {
        detail->setMaster(dt_Client);
        detail->setReopenWithMaster(true);
    }
    // Every client the firm ever had: read when a window first asks, not at login.
    qry_Client->setFetchOnFirstUse(true);

    // Insurers
    const QStringList insurers =
        selectFrom(names("INSURER_ID") + names(insurerColumns), {u"TBL_INSURER"_s});
    setUpRecord(
        dt_Insurer, qry_Insurer,
        tableWrites<Writes>(u"TBL_INSURER"_s, u"INSURER_ID"_s, names(insurerColumns), insurers));
    // COMPANY is required because every branch of the insurer drop-down text starts from it.
    dt_Insurer->defineField(u"COMPANY"_s).setLabel(u"Company"_s).setRequired(true);
    maskPhones(dt_Insurer, {u"TELEPHONE"_s, u"FAX"_s}, {u"CELL"_s});
    qry_Insurer->setSql(orderBy(
        selectFrom(names("INSURER_ID") + names(insurerColumns) + QStringList{insurerDropDown},
                   {u"TBL_INSURER"_s}),
        u"COMPANY"_s));

    // Employees
    const QStringList employees =
        selectFrom(names("EMPLOYEE_ID") + names(employeeColumns) + QStringList{employeeFullName},
                   {u"TBL_EMPLOYEE"_s});
    setUpRecord(dt_Employee, qry_Employee,
                procedureWrites<Writes>(u"ADD_EMPLOYEE"_s, u"UPDATE_EMPLOYEE"_s, u"TBL_EMPLOYEE"_s,
                                        u"EMPLOYEE_ID"_s, names(employeeColumns), employees));
    maskPhones(dt_Employee, {u"TELEPHONE_HOME"_s, u"TELEPHONE_WORK"_s, u"FAX"_s}, {u"CELL"_s});
    // The employee list reuses the record's select, FULL_NAME included, ordered by surname. It
    // gets no phone masks.
    qry_Employee->setSql(orderBy(employees, u"SURNAME"_s));

    // Suppliers
    const QStringList suppliers =
        selectFrom(names("SUPPLIER_ID") + names(supplierColumns), {u"TBL_SUPPLIER"_s});
    setUpRecord(dt_Supplier, qry_Supplier,
                tableWrites<Writes>(u"TBL_SUPPLIER"_s, u"SUPPLIER_ID"_s, names(supplierColumns),
                                    suppliers));
    // This is the only dataset in this method given its own delete statement, a call to
    // TBL_SUPPLIER_D with the old key.
    dt_Supplier->setDeleteSql(procedureCall(u"TBL_SUPPLIER_D"_s, {u"OLD_SUPPLIER_ID"_s}));
    dt_Supplier->setRefreshAfterPost(true);
    qry_Supplier->setSql(suppliers);
    // Suppliers have no cell column, so the cell mask list is empty.
    for (Dataset* dataset : {dt_Supplier, qry_Supplier})
        maskPhones(dataset, {u"TELEPHONE"_s, u"FAX"_s}, {});
}

} // namespace kestrin
