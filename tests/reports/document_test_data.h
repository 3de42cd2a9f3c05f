#pragma once

// A small firm for the document tests: the settings row with address and terms, two
// clients (a person without a postal address, a company with one), the insurer
// "Hollard" beside the seeded "Private", two employees, two items, and helpers for jobs
// and their lines. Document texts are read from the laid-out pages.

#include "support/app_fixture.h"

#include "reports/engine/document.h"

#include <QBuffer>
#include <QImage>

namespace kestrin::test {

constexpr int hollard = 50;
constexpr int privateInsurer = 1;

inline void seedFirm(AppFixture& app)
{
    test::sql(app).execute("UPDATE TBL_SETTINGS SET ADDRESS = '1 Main Road', SUBURB = 'Claremont', "
                           "CITY = 'Cape Town', TELEPHONE_WORK = '0215550100', FAX = '0215550101', "
                           "EMAIL = 'office@kestrin.test', VAT_REG = '4123456789', "
                           "QUOTE_TERMS = 'Quotes are valid for 30 days.', "
                           "INVOICE_TERMS = 'Payment is due within 30 days.'");
    test::sql(app).execute(
        "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME, ADDRESS, SUBURB, CITY, CELL, "
        "TELEPHONE_WORK, VAT_REG) VALUES (1, 'Peter', 'Adams', '12 Oak Street', "
        "'Rondebosch', 'Cape Town', '0821234567', '0216860000', NULL)");
    test::sql(app).execute(
        "INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME, COMPANY, ADDRESS, SUBURB, CITY, "
        "VAT_REG, POSTAL_ADDRESS) VALUES (2, 'Jane', 'Botha', 'Blue Crane Lodge', "
        "'3 Beach Road', 'Hout Bay', 'Cape Town', '4555', 'PO Box 44 Hout Bay')");
    test::sql(app).execute(
        "INSERT INTO TBL_INSURER (INSURER_ID, COMPANY, NAME, POSTAL_ADDRESS, VAT_NO) "
        "VALUES (50, 'Hollard', 'Claims Desk', 'Private Bag X9 Parktown', '4999')");
    test::sql(app).execute("INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, CELL) "
                           "VALUES (21, 'Sipho', 'Dlamini', '0831112222')");
    test::sql(app).execute("INSERT INTO TBL_EMPLOYEE (EMPLOYEE_ID, NAME, SURNAME, CELL) "
                           "VALUES (22, 'Johan', 'Smit', '0833334444')");
    test::sql(app).execute(
        "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, COST_PRICE, "
        "SELLING_PRICE, INVENTORY_TYPE) VALUES (1, 'ELB15', 'Elbow 15mm', 50, 80, 'Material')");
    test::sql(app).execute(
        "INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, COST_PRICE, "
        "SELLING_PRICE, INVENTORY_TYPE) VALUES (2, 'GEY150', 'Geyser 150l', 100, 200, "
        "'Material')");
    app.data.dt_Settings->close();
    app.data.dt_Settings->open();
}

struct JobSpec {
    int id;
    int client = 1;
    int insurer = privateInsurer;
    QString docType = QStringLiteral("Quote");
    QString extra; // further "COLUMN = value" pairs, SQL text
};

// The job, then its columns; its stored totals hold nonsense that no document may print.
inline void addJob(AppFixture& app, const JobSpec& job)
{
    test::sql(app).execute(
        QStringLiteral("INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, "
                       "EMPLOYEE_ID, JOB_TYPE, DOC_TYPE, INVOICE_NO, DATE_TIME, DISCOUNT, "
                       "EXCESS, INSURANCE_PAYMENT, PAID, COMPLETED, OUTSURANCE, "
                       "AMOUNT_DUE, INVOICE_PRICE, INVOICE_PRICE_INCL, VAT) VALUES "
                       "(%1, %2, %3, 21, 'Geyser', '%4', 'D%1', '2026-03-04 09:30:00', 0, 0, "
                       "0, 'No', 'Yes', 'No', 999, 999, 999, 999)")
            .arg(job.id)
            .arg(job.client)
            .arg(job.insurer)
            .arg(job.docType));
    if (!job.extra.isEmpty())
        test::sql(app).execute(QStringLiteral("UPDATE TBL_JOB_CARD SET %1 WHERE JOB_CARD_ID = %2")
                                   .arg(job.extra)
                                   .arg(job.id));
}

inline void addLine(AppFixture& app, int lineId, int jobId, int item, const QString& quantity,
                    const QString& price, const QString& discount = QStringLiteral("0"))
{
    test::sql(app).execute(
        QStringLiteral("INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, JOB_CARD_ID, "
                       "IN_OUT, DESCRIPTION, QUANTITY, SELLING_PRICE, ITEM_DISCOUNT, "
                       "COST_PRICE) VALUES (%1, %2, %3, 'Out', 'Sale', %4, %5, %6, 10)")
            .arg(lineId)
            .arg(item)
            .arg(jobId)
            .arg(quantity, price, discount));
}

inline void addCrew(AppFixture& app, int rowId, int jobId, int employee)
{
    test::sql(app).execute(
        QStringLiteral("INSERT INTO TBL_JOB_CARD_EMPLOYEE (JOB_CARD_EMPLOYEE_ID, "
                       "EMPLOYEE_ID, JOB_CARD_ID) VALUES (%1, %2, %3)")
            .arg(rowId)
            .arg(employee)
            .arg(jobId));
}

// Selects the job in the list as the user does, which loads its record, crew and lines.
inline bool selectJob(AppFixture& app, int id)
{
    Dataset& list = *app.data.qry_Job_Card;
    list.close();
    list.open();
    if (!list.locate(QStringLiteral("JOB_CARD_ID"), id))
        return false;
    if (!app.data.dt_Job_Card->isActive())
        app.data.dt_Job_Card->open();
    return true;
}

// Selects a client in the client list, or an insurer in the insurer list, read again.
inline bool selectClient(AppFixture& app, int id)
{
    app.data.qry_Client->close();
    app.data.qry_Client->open();
    return app.data.qry_Client->locate(QStringLiteral("CLIENT_ID"), id);
}

inline bool selectInsurer(AppFixture& app, int id)
{
    app.data.qry_Insurer->close();
    app.data.qry_Insurer->open();
    if (!app.data.qry_Insurer->locate(QStringLiteral("INSURER_ID"), id))
        return false;
    if (!app.data.dt_Insurer->isActive())
        app.data.dt_Insurer->open();
    return true;
}

// The texts of a document's text items, page after page, in their order.
inline QStringList texts(const reports::Document& document, int page = -1)
{
    QStringList result;
    for (int p = 0; p < document.pages.size(); ++p) {
        if (page >= 0 && p != page)
            continue;
        for (const reports::DrawItem& item : document.pages[p].items)
            if (item.kind == reports::DrawKind::Text || item.kind == reports::DrawKind::RichText)
                result << item.text;
    }
    return result;
}

// The texts of one detail row, left to right as the template places them.
inline QStringList rowTexts(const reports::Document& document, int row)
{
    QStringList result;
    for (const reports::Page& page : document.pages)
        for (const reports::DrawItem& item : page.items)
            if (item.band == QLatin1String("Detail") && item.row == row &&
                item.kind == reports::DrawKind::Text)
                result << item.text;
    return result;
}

inline QString named(const reports::Document& document, const QString& name, int page = 0)
{
    for (const reports::DrawItem& item : document.pages.value(page).items)
        if (item.name == name)
            return item.text;
    return QStringLiteral("(no item %1)").arg(name);
}

inline int imageCount(const reports::Document& document, int page = 0)
{
    int count = 0;
    for (const reports::DrawItem& item : document.pages.value(page).items)
        count += item.kind == reports::DrawKind::Image;
    return count;
}

// A small JPEG behind the header some tools store in front of it.
inline QByteArray storedJpeg()
{
    QImage picture(60, 30, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 160));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return QByteArray("\x0aTJPEGImage") + jpeg;
}

inline void setCompanyPicture(AppFixture& app, const QByteArray& bytes)
{
    sql(app).execute(QStringLiteral("UPDATE TBL_SETTINGS SET COMPANY_PICTURE = :PICTURE"),
                     {{"PICTURE", bytes.isEmpty() ? QVariant() : QVariant(bytes)}});
    app.data.dt_Settings->close();
    app.data.dt_Settings->open();
}

} // namespace kestrin::test
