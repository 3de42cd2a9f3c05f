#include "audit_writer.h"

#include "app_context.h"
#include "data/data_access.h"

namespace kestrin {

void writeAudit(AppContext& context, const QString& description, const QString& recordText)
{
    Dataset& audit = *context.data.dt_Audit;
    try {
        if (!audit.isActive())
            audit.open();
        audit.append();
        audit.field(QStringLiteral("DESCRIPTION")).setValue(description);
        audit.field(QStringLiteral("RECORD_NO")).setValue(recordText);
        audit.field(QStringLiteral("USER_NAME")).setValue(context.login.userName);
        audit.post();
    } catch (...) {
        try {
            audit.cancel();
        } catch (...) {
        }
    }
}

} // namespace kestrin
