/*
 * Holds the rules for user records that the user window applies: the types it offers, whether and
 * how a typed name is stored, and the count of other Admin users that keeps at least one Admin.
 */
#include "user_rules.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "shell/text_helpers.h"

namespace kestrin {

const QStringList& userTypes()
{
    static const QStringList types{QStringLiteral("Admin"), QStringLiteral("Accounts"),
                                   QStringLiteral("User")};
    return types;
}

bool userNameChanged(const QString& typed, const QString& previous, bool inserting)
{
    // A new record always counts as changed, even when typed equals previous.
    return inserting || typed != previous;
}

QString storedUserName(const QString& typed, const QString& previous, bool inserting)
{
    return userNameChanged(typed, previous, inserting) ? capitalise(typed) : previous;
}

int otherAdminCount(DataAccess& data, int userId)
{
    return queryIn(data)
        .scalar<int>(QStringLiteral("SELECT COUNT(*) FROM TBL_USER "
                                    "WHERE USER_TYPE = :type AND USER_ID <> :id"),
                     {{QStringLiteral("type"), adminUserType}, {QStringLiteral("id"), userId}})
        .value_or(0);
}

} // namespace kestrin
