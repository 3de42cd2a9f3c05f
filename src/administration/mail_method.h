#pragma once

#include <QString>

namespace kestrin {

struct AppContext;

// The workstation's choice of mail transport, kept per user under Software\Kestrin\Email
// (value Uses) and held for the run in the login values.
inline const QString mailMethodOutlook = QStringLiteral("Outlook");
inline const QString mailMethodKestrin = QStringLiteral("Kestrin");

// The process-wide mail method: "Outlook" when the login values say so, else "Kestrin".
QString currentMailMethod(const AppContext& context);
bool usesOutlook(const AppContext& context);

// Stores the method for this workstation and makes it the process-wide one, so the next
// message goes out the new way without a restart. When the key cannot be opened for
// writing nothing changes and false is returned; a failure while writing is ignored.
bool chooseMailMethod(AppContext& context, const QString& method);

} // namespace kestrin
