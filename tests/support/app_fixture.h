#pragma once

// A logged-in application for window tests: a fresh database, the data module opened the
// way the login opens it, scripted message and desktop services, and per-user settings
// in a temporary folder.

#include "data/data_access.h"
#include "dataset/field.h"
#include "shell/app_context.h"
#include "support/scripted_services.h"
#include "support/sql.h"
#include "support/test_database.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace kestrin::test {

struct AppFixture {
    QTemporaryDir settingsDir;
    TestDatabase database;
    DataAccess data;
    ScriptedMessageService messages;
    ScriptedDesktopServices desktop;
    AppContext context{data, messages, desktop, {}, false};

    explicit AppFixture(const QString& userType = QStringLiteral("Admin"))
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        data.connectTo(database.params());
        data.openAll();
        context.login.userName = QStringLiteral("Admin");
        context.login.userType = userType;
    }
    ~AppFixture() { data.shutdown(); }

    // Rows of a one-column query, as text.
    QStringList column(const QString& sql)
    {
        QStringList values;
        for (const QVariant& value : test::sql(data).column(sql))
            values << variantToText(value); // money exactly, dates as shown
        return values;
    }
};

inline db::Query sql(AppFixture& app)
{
    return sql(app.data);
}

} // namespace kestrin::test
