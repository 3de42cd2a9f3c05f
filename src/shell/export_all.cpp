#include "export_all.h"

#include "data/data_access.h"
#include "database/statement.h"
#include "platform/message_service.h"

namespace kestrin {

QStringList exportAllJobsSql()
{
    return {
        QStringLiteral(" SELECT * "),
        QStringLiteral(" from tbl_job_card "),
        QStringLiteral(" INNER JOIN tbl_Client "),
        QStringLiteral(" ON tbl_job_card.Client_ID = tbl_Client.Client_ID "),
        QStringLiteral(" INNER JOIN tbl_employee "),
        QStringLiteral(" ON tbl_job_card.Employee_ID = tbl_employee.Employee_ID "),
        QStringLiteral(" INNER JOIN TBL_INSURER "),
        QStringLiteral(" ON tbl_job_card.Insurer_ID = tbl_Insurer.Insurer_ID "),
        QStringLiteral(" INNER JOIN TBL_GEYSER "),
        QStringLiteral(" ON tbl_client.Client_ID = tbl_geyser.Client_ID "),
    };
}

void exportAllJobs(DataAccess& data, MessageService& messages)
{
    if (!messages.ask(MessageKind::Information,
                      QStringLiteral("If you have many records in your database this may take a "
                                     "long time, do you want to continue?")))
        return;
    db::Statement query(data.db_Kestrin, data.tr_Default, exportAllJobsSql().join(u'\n'));
    query.open();
    const bool any = query.fetch();
    query.close();
    if (!any) {
        messages.error(QStringLiteral("No records to export"));
        return;
    }
    // The export wizard comes with the import and export windows.
    messages.information(exportNotAvailableText);
}

} // namespace kestrin
