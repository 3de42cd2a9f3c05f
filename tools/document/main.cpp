// kestrin-document: writes a job's document or a statement as PDF, for scripts such as a
// month-end batch of invoices.
//
//   kestrin-document [host:]path --job N --out FILE.pdf
//   kestrin-document [host:]path --client-statement CLIENT_ID --out FILE.pdf
//   kestrin-document [host:]path --insurer-statement INSURER_ID --out FILE.pdf
//   kestrin-document [host:]path --purchase-order N --out FILE.pdf
//
// The database account is the workstation's, as the program uses it. Exit code 0 when
// the file was written, 1 when it could not be (the reason on standard error), 2 for a
// wrong command line.

#include "data/data_access.h"
#include "data/workstation_settings.h"
#include "database/database_error.h"
#include "database/statement.h"
#include "dataset/dataset.h"
#include "reports/documents/job_documents.h"
#include "reports/documents/purchase_order.h"
#include "reports/output/output_error.h"
#include "reports/output/pdf_writer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <optional>

using namespace kestrin;
using namespace Qt::StringLiterals;

namespace {

struct Request {
    QString database;
    QString what; // "--job", "--client-statement", "--insurer-statement", "--purchase-order"
    int id = 0;
    QString out;
};

std::optional<Request> parse(QStringList args)
{
    Request request;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == u"--out"_s && !args.isEmpty()) {
            request.out = args.takeFirst();
        } else if ((arg == u"--job"_s || arg == u"--client-statement"_s ||
                    arg == u"--insurer-statement"_s || arg == u"--purchase-order"_s) &&
                   !args.isEmpty() && request.what.isEmpty()) {
            bool number = false;
            request.id = args.takeFirst().toInt(&number);
            if (!number)
                return std::nullopt;
            request.what = arg;
        } else if (!arg.startsWith(u'-') && request.database.isEmpty()) {
            request.database = arg;
        } else {
            return std::nullopt;
        }
    }
    if (request.database.isEmpty() || request.what.isEmpty() || request.out.isEmpty())
        return std::nullopt;
    return request;
}

// A refusal with its reason, for the caller to print.
struct Refused {
    QString reason;
};

reports::Document jobDocument(DataAccess& data, int jobId)
{
    data.dt_Settings->open(); // the job list's money needs the tax rate
    Dataset& list = *data.qry_Job_Card;
    QStringList sql = list.sql();
    sql.insert(sql.indexOf(u"ORDER BY"_s), u"WHERE TBL_JOB_CARD.JOB_CARD_ID = %1"_s.arg(jobId));
    list.setSql(sql);
    list.open();
    if (list.isEmpty())
        throw Refused{u"There is no job %1."_s.arg(jobId)};
    const reports::JobDocument kind = reports::currentJobDocument(data);
    if (kind == reports::JobDocument::None)
        throw Refused{u"Job %1 is of document type \"%2\", which has no document."_s.arg(jobId).arg(
            list.field(u"DOC_TYPE"_s).value().toString())};
    // As the job card's Print: no quote or invoice without lines.
    if (kind != reports::JobDocument::JobCard && data.dt_Job_Card_Inventory->isEmpty())
        throw Refused{kind == reports::JobDocument::Quote
                          ? u"Please enter at least 1 item before creating a quote"_s
                          : u"Please enter at least 1 item before creating an invoice"_s};
    return reports::prepareJobDocument(data, kind);
}

reports::Document statement(DataAccess& data, const Request& request)
{
    data.dt_Settings->open();
    const bool client = request.what == u"--client-statement"_s;
    Dataset& list = client ? *data.qry_Client : *data.qry_Insurer;
    list.open();
    if (!list.locate(client ? u"CLIENT_ID"_s : u"INSURER_ID"_s, request.id))
        throw Refused{
            (client ? u"There is no client %1."_s : u"There is no insurer %1."_s).arg(request.id)};
    if (client)
        return reports::prepareClientStatement(data);
    data.dt_Insurer->open();
    return reports::prepareInsurerStatement(data);
}

// As the purchase window's Print: no order without lines.
reports::Document purchaseOrder(DataAccess& data, int purchaseId)
{
    data.dt_Settings->open();
    db::Statement count(data.db_Kestrin, data.tr_Default,
                        u"SELECT (SELECT COUNT(*) FROM TBL_PURCHASES WHERE PURCHASE_ID = :HEADER), "
                        u"(SELECT COUNT(*) FROM TBL_INV_TRANS WHERE PURCHASE_ID = :LINES) "
                        u"FROM RDB$DATABASE"_s);
    count.setParam(u"HEADER"_s, purchaseId);
    count.setParam(u"LINES"_s, purchaseId);
    count.open();
    count.fetch();
    const bool exists = count.value(0).toInt() > 0;
    const bool hasLines = count.value(1).toInt() > 0;
    count.close();
    if (!exists)
        throw Refused{u"There is no purchase %1."_s.arg(purchaseId)};
    if (!hasLines)
        throw Refused{u"Please enter at least 1 item before creating a purchase order"_s};
    return reports::preparePurchaseOrder(data, purchaseId);
}

} // namespace

int main(int argc, char** argv)
{
    // A batch tool: no window system needed for fonts and PDF.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const std::optional<Request> request = parse(app.arguments().mid(1));
    if (!request) {
        err << "usage: kestrin-document [host:]path --job N --out FILE.pdf\n"
               "       kestrin-document [host:]path --client-statement CLIENT_ID --out FILE.pdf\n"
               "       kestrin-document [host:]path --insurer-statement INSURER_ID --out "
               "FILE.pdf\n"
               "       kestrin-document [host:]path --purchase-order N --out FILE.pdf\n";
        return 2;
    }

    const db::ConnectionParams params = toolConnectionParams(request->database);
    DataAccess data;
    try {
        data.connectTo(params);
    } catch (const db::DatabaseError& e) {
        err << "Cannot open the database " << params.databaseName() << ": " << e.message() << "\n";
        return 1;
    }

    int result = 1;
    try {
        const reports::Document document =
            request->what == u"--job"_s              ? jobDocument(data, request->id)
            : request->what == u"--purchase-order"_s ? purchaseOrder(data, request->id)
                                                     : statement(data, *request);
        reports::writePdf(document, request->out);
        out << "Wrote " << request->out << " (" << document.title << ", " << document.pages.size()
            << (document.pages.size() == 1 ? " page" : " pages") << ")\n";
        result = 0;
    } catch (const Refused& refused) {
        err << refused.reason << "\n";
    } catch (const reports::OutputError& e) {
        err << e.message() << "\n";
    } catch (const db::DatabaseError& e) {
        err << "The database refused: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << e.what() << "\n";
    }
    data.shutdown();
    return result;
}
