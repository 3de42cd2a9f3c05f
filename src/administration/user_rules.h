#pragma once

#include <QString>
#include <QStringList>

namespace kestrin {

class DataAccess;

// The stock movements record who made them in 20 characters, so a longer user name
// would not fit there.
constexpr int userNameLength = 20;

// The types the user window offers; only "Admin" reaches the Tools menu.
const QStringList& userTypes();
inline const QString adminUserType = QStringLiteral("Admin");

// The name to store: trimmed and capitalised when the name is new or was changed, and
// left exactly as stored otherwise. The login compares names exactly, so capitalising a
// kept name again ("JP" becomes "Jp") would lock its user out.
QString storedUserName(const QString& typed, const QString& previous, bool inserting);

// True when the name is new or differs from the stored one.
bool userNameChanged(const QString& typed, const QString& previous, bool inserting);

// Users of type "Admin" other than the given one (0 for none), read from the database.
int otherAdminCount(DataAccess& data, int userId);

} // namespace kestrin
