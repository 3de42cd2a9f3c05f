#pragma once

// What the shell tests share: settings and data folders of their own, a fresh database made
// by the creation script, scripted message and desktop services, and the data module.

#include "data/data_access.h"
#include "data/workstation_settings.h"
#include "shell/app_context.h"
#include "support/scripted_services.h"
#include "support/sql.h"
#include "support/test_database.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

namespace kestrin::test {

// Call once per test program, before any settings are read.
inline void isolateUserFolders()
{
    QStandardPaths::setTestModeEnabled(true);
}

struct ShellFixture {
    ShellFixture()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folders.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folders.path());
    }

    std::unique_ptr<QSettings> settings() const
    {
        return std::unique_ptr<QSettings>(newKestrinSettings());
    }
    void store(const QString& key, const QString& value) const
    {
        auto s = settings();
        s->setValue(key, value);
        s->sync();
    }
    QString logPath() const { return folders.filePath(QStringLiteral("Kestrin_Log.txt")); }
    QStringList logLines() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Runs a statement in the data module's transaction and commits it.
    void exec(const QString& sql, const QVariantMap& params = {})
    {
        if (!data.isConnected())
            data.connectTo(file.params());
        test::sql(data).execute(sql, params);
        data.tr_Default.commitRetaining();
    }
    QVariant scalar(const QString& sql, const QVariantMap& params = {})
    {
        if (!data.isConnected())
            data.connectTo(file.params());
        return test::sql(data).value(sql, params);
    }

    QTemporaryDir folders;
    TestDatabase file;
    ScriptedMessageService messages;
    ScriptedDesktopServices desktop;
    DataAccess data;
    AppContext context{data, messages, desktop};
};

} // namespace kestrin::test
