/*
 * Builds the report firm on top of seedFirm and gives two readers for laid-out documents.
 * seedReportFirm calls seedFirm itself and inserts fixed ids, so a fixture takes it in place of
 * seedFirm, not after it. It rereads the settings row last, so documents read the company name and
 * tax rate it sets. bandTexts and detailRowCount walk every page of a finished Document and filter
 * its draw items by band name.
 */
#pragma once

// A small firm for the management reports on top of the document firm: three jobs that
// reports show (an insurer's invoice, a two-crew job card, a Durban invoice on the 10th
// without lines or main employee), a quote no report may show, and stock movements at
// two locations.

#include "document_test_data.h"

#include "reports/engine/document.h"

#include <QSet>

namespace kestrin::test {

inline void seedReportFirm(AppFixture& app)
{
    // Client 1, client 2, Hollard, employees 21 and 22 and items 1 and 2 all come from seedFirm,
    // and the jobs below refer to them.
    seedFirm(app);
    test::sql(app).execute(
        "UPDATE TBL_SETTINGS SET COMPANY = 'Kestrin Plumbing', TAX_PERCENTAGE = 15");
    test::sql(app).execute(
        "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME, ADDRESS, SUBURB, CITY) "
        "VALUES (3, 'Ravi', 'Naidoo', '8 Palm Lane', 'Umhlanga', 'Durban')");
    // There is no WHERE clause, so both seeded employees get the same commission and rates.
    test::sql(app).execute(
        "UPDATE TBL_EMPLOYEE SET COMMISSION = 10, NORMAL_RATE = 150, OVERTIME_RATE = 225");
    // Job 101 runs from 10:00 to 12:30, two and a half hours, and its one line sells two of item 1
    // at 100.
    addJob(app, {.id = 101,
                 .client = 1,
                 .insurer = hollard,
                 .docType = "Invoice",
                 .extra = "ADVERT = 'Radio', CLAIM_NO = 'CL1', TIME_START = '2026-03-04 10:00:00', "
                          "TIME_FINISH = '2026-03-04 12:30:00', EXCESS = 20, CONTACT_NAME = "
                          "'Thandi', NOTES = 'Replaced the valve', "
                          "CONTACT_TIME = '2026-03-03 15:00:00'"});
    addLine(app, 1, 101, 1, "2", "100");
    addCrew(app, 1, 101, 21);
    // Job 102 keeps the private insurer by default, and its two crew rows both get a commission of
    // 5 below, beside the employees' 10.
    addJob(app,
           {.id = 102,
            .client = 2,
            .docType = "Job Card",
            .extra = "ADVERT = 'Paper', PAID = 'Yes', JOB_TYPE = 'Leak', "
                     "TIME_START = '2026-03-04 13:00:00', TIME_FINISH = '2026-03-04 14:00:00'"});
    addLine(app, 2, 102, 2, "1", "50");
    addCrew(app, 2, 102, 21);
    addCrew(app, 3, 102, 22);
    test::sql(app).execute(
        "UPDATE TBL_JOB_CARD_EMPLOYEE SET COMMISSION = 5 WHERE JOB_CARD_ID = 102");
    // Job 103 has a line and a crew row like the jobs that reports show, but its type is Quote.
    addJob(app, {.id = 103, .client = 1, .docType = "Quote", .extra = "ADVERT = 'Radio'"});
    addLine(app, 3, 103, 1, "1", "80");
    addCrew(app, 4, 103, 21);
    // addJob always writes employee 21, so EMPLOYEE_ID is cleared afterwards. This job gets no
    // addLine or addCrew call.
    addJob(app, {.id = 104,
                 .client = 3,
                 .insurer = hollard,
                 .docType = "Invoice",
                 .extra = "ADVERT = 'Radio', EMPLOYEE_ID = NULL, COMPLAINT = 'Yes', "
                          "DATE_TIME = '2026-03-10 08:00:00'"});
    // The two locations that the movements below refer to by LOCATION_ID.
    test::sql(app).execute("INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION) VALUES (1, 'Store')");
    test::sql(app).execute(
        "INSERT INTO TBL_LOCATION (LOCATION_ID, LOCATION) VALUES (2, 'Van Dlamini')");
    // Store: 7 elbows, geysers in and out again; the van: 2 geysers, 7 elbows undelivered.
    const char* movements[] = {"101, 1, 'In', 10, 1, 'Yes'", "102, 1, 'Out', 3, 1, 'Yes'",
                               "103, 2, 'In', 5, 1, 'Yes'",  "104, 2, 'Out', 5, 1, 'Yes'",
                               "105, 1, 'In', 7, 2, 'No'",   "106, 2, 'In', 2, 2, 'Yes'"};
    for (const char* movement : movements)
        test::sql(app).execute(
            QStringLiteral("INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, IN_OUT, "
                           "QUANTITY, LOCATION_ID, DELIVERED) VALUES (%1)")
                .arg(QLatin1String(movement)));
    // Reopened because the settings row changed after seedFirm last reopened it.
    app.data.dt_Settings->close();
    app.data.dt_Settings->open();
}

// The texts of a band kind, page after page.
inline QStringList bandTexts(const reports::Document& document, const QString& band)
{
    // Unlike texts, RichText items are left out, and page breaks leave no mark in the list.
    QStringList result;
    for (const reports::Page& page : document.pages)
        for (const reports::DrawItem& item : page.items)
            if (item.band == band && item.kind == reports::DrawKind::Text)
                result << item.text;
    return result;
}

inline int detailRowCount(const reports::Document& document)
{
    // A set, so a row whose items are split over two pages counts once. Items of every kind count,
    // not just text: items with rows 0, 0 and 1 give 2.
    QSet<int> rows;
    for (const reports::Page& page : document.pages)
        for (const reports::DrawItem& item : page.items)
            if (item.band == QLatin1String("Detail"))
                rows.insert(item.row);
    return int(rows.size());
}

} // namespace kestrin::test
