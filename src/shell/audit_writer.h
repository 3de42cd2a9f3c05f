#pragma once

#include <QString>

namespace kestrin {

struct AppContext;

// Appends one TBL_AUDIT row (description, record text, the logged-in user) through
// dt_Audit. It commits nothing: the caller writes it inside the unit of work of the
// change it records (DataAccess::commitUnit), so the change and its row are committed
// together or not at all. A refused row raises the server's error, which undoes that
// unit. The record text is cut to the column's 50 characters, so a long name never
// stops a save.
void writeAudit(AppContext& context, const QString& description, const QString& recordText);

// The width of TBL_AUDIT.RECORD_NO.
constexpr int auditRecordTextLength = 50;

} // namespace kestrin
