#include "user_rules.h"

#include "data/data_access.h"
#include "database/statement.h"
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
    return inserting || typed != previous;
}

QString storedUserName(const QString& typed, const QString& previous, bool inserting)
{
    return userNameChanged(typed, previous, inserting) ? capitalise(typed) : previous;
}

int otherAdminCount(DataAccess& data, int userId)
{
    db::Statement query(data.db_Kestrin, data.tr_Default,
                        QStringLiteral("SELECT COUNT(*) FROM TBL_USER "
                                       "WHERE USER_TYPE = :type AND USER_ID <> :id"));
    query.setParam(QStringLiteral("type"), adminUserType);
    query.setParam(QStringLiteral("id"), userId);
    query.open();
    const int count = query.fetch() ? query.value(0).toInt() : 0;
    query.close();
    return count;
}

} // namespace kestrin
