#pragma once

#include <QString>

namespace kestrin {

struct AppContext;

// Appends one TBL_AUDIT row (description, record text, the logged-in user) through
// dt_Audit, whose post commits. Never raises and never shows anything: the caller's own
// action goes on even when the database cannot take the row.
void writeAudit(AppContext& context, const QString& description, const QString& recordText);

} // namespace kestrin
