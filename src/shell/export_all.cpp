/*
 * Runs the Export All query and hands its rows, or a list's rows, to the export wizard installed
 * in the application context. When no wizard is installed the user is told exporting is
 * unavailable. exportAllJobs checks for the wizard only after running the query, so an empty
 * result is reported first.
 */
#include "export_all.h"

#include "app_context.h"
#include "data/data_access.h"
#include "database/statement.h"
#include "export_rows.h"
#include "platform/message_service.h"

namespace kestrin {

// exportAllJobs joins these pieces with newlines; each carries its own blanks. The ORDER BY keeps
// a job's lines together, in geyser order.
QStringList exportAllJobsSql()
{
    // Outer joins: a job without a geyser, plumber or insurer is still a job. A client's
    // geysers still give one line per geyser, so the file keeps its geyser columns.
    return {
        QStringLiteral(" SELECT tbl_job_card.*, tbl_Client.*, tbl_employee.*, TBL_INSURER.*, "
                       "TBL_GEYSER.* "),
        QStringLiteral(" from tbl_job_card "),
        QStringLiteral(" LEFT JOIN tbl_Client "),
        QStringLiteral(" ON tbl_job_card.Client_ID = tbl_Client.Client_ID "),
        QStringLiteral(" LEFT JOIN tbl_employee "),
        QStringLiteral(" ON tbl_job_card.Employee_ID = tbl_employee.Employee_ID "),
        QStringLiteral(" LEFT JOIN TBL_INSURER "),
        QStringLiteral(" ON tbl_job_card.Insurer_ID = tbl_Insurer.Insurer_ID "),
        QStringLiteral(" LEFT JOIN TBL_GEYSER "),
        QStringLiteral(" ON tbl_client.Client_ID = tbl_geyser.Client_ID "),
        QStringLiteral(" ORDER BY tbl_job_card.Job_Card_ID, tbl_geyser.Geyser_ID "),
    };
}

void exportAllJobs(AppContext& context)
{
    MessageService& messages = context.messages;
    // Declining the question ends the command before any query runs.
    if (!messages.ask(MessageKind::Information,
                      QStringLiteral("If you have many records in your database this may take a "
                                     "long time, do you want to continue?")))
        return;
    db::Statement query(context.data.db_Kestrin, context.data.tr_Default,
                        exportAllJobsSql().join(u'\n'));
    query.open();
    const ExportRows rows = exportRowsOf(query, QStringLiteral("Jobs"));
    // exportRowsOf has fetched to the end, so the statement is closed once every row is read.
    query.close();
    // Only the rows are checked: a result with columns but no rows counts as nothing to export.
    if (rows.rows.isEmpty()) {
        messages.error(QStringLiteral("No records to export"));
        return;
    }
    if (!context.exportWizard) {
        messages.information(exportNotAvailableText);
        return;
    }
    context.exportWizard(context, rows);
}

void exportList(AppContext& context, const Dataset& list, const QString& title)
{
    if (!context.exportWizard) {
        context.messages.information(exportNotAvailableText);
        return;
    }
    // Unlike Export All, an empty list still reaches the wizard, with its columns and no rows.
    context.exportWizard(context, exportRowsOf(list, title));
}

} // namespace kestrin
