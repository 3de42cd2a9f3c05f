#include "audit_writer.h"

#include "app_context.h"
#include "data/data_access.h"

namespace kestrin {

void writeAudit(AppContext& context, const QString& description, const QString& recordText)
{
    Dataset& audit = *context.data.dt_Audit;
    if (!audit.isActive())
        audit.open();
    audit.append();
    try {
        audit.field(QStringLiteral("DESCRIPTION")).setValue(description);
        audit.field(QStringLiteral("RECORD_NO")).setValue(recordText.left(auditRecordTextLength));
        audit.field(QStringLiteral("USER_NAME")).setValue(context.login.userName);
        audit.post();
    } catch (...) {
        // The half-made row must not be posted by the next move of the audit list.
        audit.cancel();
        throw;
    }
}

} // namespace kestrin
