#include "sms_commands.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "messaging/send_sms_window.h"
#include "shell/app_context.h"

namespace kestrin {

namespace {

// The candidates come from the data source; the number from the record the window holds,
// which follows the row selected in its list.
void smsFrom(AppContext& context, const char* dataSource, const char* listColumns,
             const char* keyColumn, const Dataset* record)
{
    const QString key = QString::fromLatin1(keyColumn);
    const QString number =
        record->isActive() && !record->isEmpty() ? record->field(key).asString() : QString();
    openSendSmsWindow(context,
                      {QString::fromLatin1(dataSource), QString::fromLatin1(listColumns), key},
                      number, QString());
}

} // namespace

void smsSelectedClient(AppContext& context)
{
    smsFrom(context, "ds_Client", "Cell; Full_Name", "Cell", context.data.dt_Client);
}

void smsSelectedEmployee(AppContext& context)
{
    smsFrom(context, "ds_Employee", "Cell; Full_Name", "Cell", context.data.dt_Employee);
}

void smsSelectedSupplier(AppContext& context)
{
    smsFrom(context, "ds_Supplier", "Telephone; Company", "Telephone", context.data.dt_Supplier);
}

} // namespace kestrin
