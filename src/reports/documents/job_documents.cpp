/*
 * Prepares the printed job documents and statements from the data module. Each preparation reads
 * the company picture from the settings, builds a fresh template and hands both to run. That call
 * opens the template's queries and lets a set-up callback place the picture and rebind titles,
 * terms and dates against the opened rows, then lays the document out. The quote and the tax
 * invoice share one template that differs only in title, terms column and date column. The
 * outsurance path lays out two templates and joins them.
 */
#include "reports/documents/job_documents.h"

#include "reports/documents/document_parts.h"
#include "reports/documents/document_templates.h"
#include "reports/engine/layout.h"
#include "reports/report_database_data.h"

#include "data/data_access.h"
#include "dataset/dataset.h"

#include <functional>

namespace kestrin::reports {

using namespace Qt::StringLiterals;

namespace {

// Returns an empty string for a null dataset, a closed or empty one, or a missing field, so
// callers that compare with literals see no match.
QString currentText(const Dataset* dataset, const QString& field)
{
    if (!dataset || !dataset->isActive() || dataset->isEmpty())
        return {};
    const Field* found = dataset->findField(field);
    return found ? found->value().toString() : QString();
}

// The job record and its lines and crew follow the job list; the program opens them with
// the job card window, a caller without one gets them opened here.
void openCurrentJob(DataAccess& data)
{
    // Only closed datasets are opened; those already open are left as they are, so calling this
    // again changes nothing for them.
    for (Dataset* dataset :
         {data.dt_Job_Card, data.dt_Job_Card_Employee, data.dt_Job_Card_Inventory})
        if (!dataset->isActive())
            dataset->open();
}

QByteArray companyPicture(DataAccess& data)
{
    return companyPictureJpeg(reportValue(data.settingsValue(u"COMPANY_PICTURE"_s)).toByteArray());
}

// CountPages lays out with the prepare pass, so the footer's total page count is known; Once lays
// out a single time.
enum class Pass { Once, CountPages };
using SetUp = std::function<void(Template&, DatabaseReportData&)>;

// Opens the template's data, lets the operation adjust the template to it, then lays
// it out (twice when the pages are counted into the footer).
Document run(Template report, DataAccess& data, Pass pass, const SetUp& setUp = {})
{
    DatabaseReportData rows(data);
    // The rows are opened before setUp runs, so the callback can read them, as bindDocumentDate
    // and the outsurance line check do.
    rows.openTemplate(report);
    if (setUp)
        setUp(report, rows);
    const FontMeasurer measurer;
    Document document = pass == Pass::CountPages ? prepareAndLayout(report, rows, measurer)
                                                 : layoutReport(report, rows, measurer);
    return document;
}

// The document date: the quote's or invoice's own date, or the job's date without one.
void bindDocumentDate(Template& report, const ReportData& rows, const QString& dateField)
{
    const QString job = u"qry_Job_Card_Report"_s;
    // A null quote or invoice date falls back to DATE_TIME: a quote without QUOTE_DATE shows
    // qry_Job_Card_Report.DATE_TIME.
    const bool hasDate = rows.value(job, dateField).isValid();
    report.item(documentDateItem).bindField(job + u'.' + (hasDate ? dateField : u"DATE_TIME"_s));
}

Document prepareQuoteLike(DataAccess& data, const QString& title, const QString& termsField,
                          const QString& dateField)
{
    // Read before run; the callback captures it by reference, which holds because run calls the
    // callback before it returns.
    const QByteArray picture = companyPicture(data);
    return run(quoteTemplate(), data, Pass::CountPages,
               [&](Template& report, DatabaseReportData& rows) {
                   setCompanyPicture(report, picture);
                   report.title = title;
                   report.caption = title;
                   report.item(termsItem).bindField(u"qry_Settings."_s + termsField);
                   bindDocumentDate(report, rows, dateField);
               });
}

} // namespace

// Uses exact, case-sensitive matches. An empty type or "Job Card" gives the job card, and "Quote"
// gives the quote. "Invoice" gives the insurer's documents when outsurance is "Yes" and the tax
// invoice otherwise. Anything else, such as "invoice", gives None.
JobDocument jobDocumentFor(const QString& docType, const QString& outsurance)
{
    if (docType.isEmpty() || docType == u"Job Card"_s)
        return JobDocument::JobCard;
    if (docType == u"Quote"_s)
        return JobDocument::Quote;
    if (docType == u"Invoice"_s)
        return outsurance == u"Yes"_s ? JobDocument::Outsurance : JobDocument::TaxInvoice;
    return JobDocument::None;
}

JobDocument currentJobDocument(DataAccess& data)
{
    openCurrentJob(data);
    // The document type comes from the job list row, and the switch comes from the job record.
    return jobDocumentFor(currentText(data.qry_Job_Card, u"DOC_TYPE"_s),
                          currentText(data.dt_Job_Card, u"OUTSURANCE"_s));
}

Document prepareJobCard(DataAccess& data)
{
    openCurrentJob(data);
    const QByteArray picture = companyPicture(data);
    return run(jobCardTemplate(), data, Pass::CountPages,
               [&](Template& report, DatabaseReportData&) { setCompanyPicture(report, picture); });
}

Document prepareQuote(DataAccess& data)
{
    openCurrentJob(data);
    return prepareQuoteLike(data, u"Quote"_s, u"Quote_Terms"_s, u"QUOTE_DATE"_s);
}

Document prepareTaxInvoice(DataAccess& data)
{
    openCurrentJob(data);
    // Checks the switch again, so a direct call still yields the insurer's documents, just as
    // jobDocumentFor would choose them.
    if (currentText(data.dt_Job_Card, u"OUTSURANCE"_s) == u"Yes"_s)
        return prepareOutsuranceDocuments(data);
    return prepareQuoteLike(data, u"Tax Invoice"_s, u"Invoice_Terms"_s, u"INVOICE_DATE"_s);
}

Document prepareOutsuranceDocuments(DataAccess& data)
{
    openCurrentJob(data);
    // Each part is set up only when the job has lines; without, it still prints in the
    // composite as it was designed (titled "Quote", no picture). Its pages are counted
    // either way, so its footer never reads "Page 1 of Page".
    const QByteArray picture = companyPicture(data);
    // Counts the opened rows of the lines query; with none, the set-up leaves the invoice template
    // unchanged.
    const auto hasLines = [](const ReportData& rows) {
        return rows.rowCount(u"qry_Job_Card_Inventory"_s) > 0;
    };
    Document invoice = run(outsuranceQuoteTemplate(), data, Pass::CountPages,
                           [&](Template& report, DatabaseReportData& rows) {
                               if (!hasLines(rows))
                                   return;
                               setCompanyPicture(report, picture);
                               report.title = u"Tax Invoice"_s;
                               report.caption = u"Tax Invoice"_s;
                               bindDocumentDate(report, rows, u"INVOICE_DATE"_s);
                           });
    // The assessment report gets no set-up and is printed as designed.
    Document assessment = run(outsuranceReportTemplate(), data, Pass::CountPages);
    // The invoice pages come first, then the assessment's.
    return concatenate({invoice, assessment});
}

Document prepareJobDocument(DataAccess& data, JobDocument document)
{
    openCurrentJob(data);
    switch (document) {
    case JobDocument::JobCard:
        return prepareJobCard(data);
    case JobDocument::Quote:
        return prepareQuote(data);
    case JobDocument::TaxInvoice:
        return prepareTaxInvoice(data);
    case JobDocument::Outsurance:
        return prepareOutsuranceDocuments(data);
    case JobDocument::None:
        break;
    }
    // None, and any value outside the switch, yields an empty document.
    return {};
}

Document prepareClientStatement(DataAccess& data, bool summaryOnly)
{
    const QByteArray picture = companyPicture(data);
    // The client statement is laid out in one pass, without the page count the insurer statement
    // gets.
    return run(statementTemplate(summaryOnly), data, Pass::Once,
               [&](Template& report, DatabaseReportData&) { setCompanyPicture(report, picture); });
}

Document prepareInsurerStatement(DataAccess& data, bool summaryOnly)
{
    const QByteArray picture = companyPicture(data);
    return run(insurerStatementTemplate(summaryOnly), data, Pass::CountPages,
               [&](Template& report, DatabaseReportData&) { setCompanyPicture(report, picture); });
}

} // namespace kestrin::reports
