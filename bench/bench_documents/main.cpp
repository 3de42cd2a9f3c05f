// kestrin-bench-documents: how long a tax invoice takes to read, lay out and write as PDF,
// against the time its queries take to fetch. Two jobs: one page of lines and 500 lines.
//
//   build/bench/kestrin-bench-documents [--runs N]
//
// Goals: one page within 50 ms warm, 500 lines within 1 s.

#include "process_memory.h"
#include "table_row.h"

#include "data/data_access.h"
#include "data/database_creator.h"
#include "dataset/dataset.h"
#include "reports/documents/document_templates.h"
#include "reports/documents/job_documents.h"
#include "reports/output/pdf_writer.h"
#include "reports/report_database_data.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace kestrin;
using namespace Qt::StringLiterals;

namespace {

// Adds one invoice job for client 1 with lines sale lines. Line ids are jobId × 1000 + line, so
// job 2's 500 lines take 2000 to 2499, and the jobs' ids stay apart while each has fewer than 1000
// lines. The lines cycle through inventory items 1 to 3 and quantities 1 to 4.
void seed(DataAccess& data, int jobId, int lines)
{
    const auto sql = [&data](const QString& text) {
        data.db_Kestrin.executeImmediate(data.tr_Default, text);
    };
    sql(u"INSERT INTO TBL_JOB_CARD (JOB_CARD_ID, CLIENT_ID, INSURER_ID, JOB_TYPE, DOC_TYPE, "
        u"INVOICE_NO, DATE_TIME, DISCOUNT, EXCESS, INSURANCE_PAYMENT, PAID, COMPLETED, "
        u"OUTSURANCE) VALUES (%1, 1, 1, 'Geyser', 'Invoice', 'INV%1', CURRENT_TIMESTAMP, 0, 0, "
        u"0, 'No', 'Yes', 'No')"_s.arg(jobId));
    for (int line = 0; line < lines; ++line)
        sql(u"INSERT INTO TBL_INV_TRANS (INV_TRANS_ID, INVENTORY_ID, JOB_CARD_ID, IN_OUT, "
            u"DESCRIPTION, QUANTITY, SELLING_PRICE, ITEM_DISCOUNT, COST_PRICE) VALUES "
            u"(%1, %2, %3, 'Out', 'Sale', %4, 125.50, 5, 80)"_s.arg(jobId * 1000 + line)
                .arg(1 + line % 3)
                .arg(jobId)
                .arg(1 + line % 4));
}

// Makes one untimed warm-up call, then returns the middle of runs sorted timings in milliseconds.
// runs is at least 1 here.
template <typename Fn> double medianMs(int runs, Fn&& fn)
{
    std::vector<double> times;
    fn(); // warm up
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        fn();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const qsizetype runsAt = args.indexOf(u"--runs"_s);
    // Without --runs the bench makes 9 runs. A missing or non-numeric value, or one below 1, gives
    // 1.
    const int runs = runsAt > 0 ? std::max(1, args.value(runsAt + 1).toInt()) : 9;

    QTemporaryDir folder;
    db::ConnectionParams params;
    params.path = folder.filePath(u"bench.fdb"_s);
    params.user = u"SYSDBA"_s;
    createKestrinDatabase(params);

    DataAccess data;
    data.connectTo(params);
    // Client 1 and inventory items 1 to 3 must exist before seed, because its job and lines refer
    // to them.
    data.db_Kestrin.executeImmediate(
        data.tr_Default, u"INSERT INTO TBL_CLIENT (CLIENT_ID, NAME, SURNAME, ADDRESS, SUBURB, "
                         u"CITY) VALUES (1, 'Peter', 'Adams', '12 Oak Street', 'Rondebosch', "
                         u"'Cape Town')"_s);
    for (int item = 1; item <= 3; ++item)
        data.db_Kestrin.executeImmediate(
            data.tr_Default,
            u"INSERT INTO TBL_INVENTORY (INVENTORY_ID, STOCK_CODE, DESCRIPTION, COST_PRICE, "
            u"SELLING_PRICE, INVENTORY_TYPE) VALUES (%1, 'ITEM%1', 'Copper pipe 15mm, "
            u"per metre, item %1', 80, 125.50, 'Material')"_s.arg(item));
    seed(data, 1, 12);
    seed(data, 2, 500);
    data.commit();
    // Settings and the job list are opened once; the loop below moves the list to each job in
    // turn.
    data.dt_Settings->open();
    data.qry_Job_Card->open();

    out << "invoice      lines  pages  queries ms  document+PDF ms  goal ms\n";
    // Job 1 has 12 lines and a 50 ms goal; job 2 has 500 lines and a 1000 ms goal.
    for (const auto& [jobId, goal] : {std::pair{1, 50}, std::pair{2, 1000}}) {
        data.qry_Job_Card->locate(u"JOB_CARD_ID"_s, jobId);
        // These are opened only when not yet active, so on the second job they are simply left
        // open. The timed work refreshes the lines itself.
        for (Dataset* dataset : {data.dt_Job_Card, data.dt_Job_Card_Inventory})
            if (!dataset->isActive())
                dataset->open();
        const QString pdf = folder.filePath(u"invoice-%1.pdf"_s.arg(jobId));
        // What the document's own queries and the job's lines cost to fetch again.
        const double fetch = medianMs(runs, [&] {
            data.dt_Job_Card_Inventory->refresh();
            // rows is built and dropped on each run, so every run opens the template's queries
            // afresh.
            reports::DatabaseReportData rows(data);
            rows.openTemplate(reports::quoteTemplate());
        });
        int pages = 0;
        // Read before the warm-up call. With runs = 9, the difference below covers 10 calls and is
        // divided by 10.
        const double processorBefore = bench::processorMs();
        const double whole = medianMs(runs, [&] {
            data.dt_Job_Card_Inventory->refresh();
            const reports::Document invoice = reports::prepareTaxInvoice(data);
            reports::writePdf(invoice, pdf);
            // pages keeps the count from the last timed run, which is the one printed.
            pages = int(invoice.pages.size());
        });
        // A width of -9 left-aligns the invoice number in nine columns; the other widths
        // right-align the numbers under the heading.
        out << QStringLiteral("INV%1  %2  %3  %4  %5  %6\n")
                   .arg(jobId, -9)
                   .arg(data.dt_Job_Card_Inventory->recordCount(), 5)
                   .arg(pages, 5)
                   .arg(fetch, 10, 'f', 1)
                   .arg(whole, 15, 'f', 1)
                   .arg(goal, 7);
        const int lines = data.dt_Job_Card_Inventory->recordCount();
        bench::tableRow(
            out,
            u"invoice PDF, %1 lines on %2 page%3"_s.arg(lines).arg(pages).arg(pages == 1 ? QString()
                                                                                         : u"s"_s),
            u"<= %1 ms"_s.arg(goal), u"%1 ms"_s.arg(whole, 0, 'f', 1),
            // The warm-up run is in the processor time too.
            u"%1 ms"_s.arg((bench::processorMs() - processorBefore) / (runs + 1), 0, 'f', 1),
            whole <= goal);
    }
    data.shutdown();
    return 0;
}
