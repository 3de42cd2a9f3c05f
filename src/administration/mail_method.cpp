/*
 * Keeps the mail method in two places: the workstation settings that chooseMailMethod writes, and
 * the login values that currentMailMethod and usesOutlook read. Callers therefore see a change at
 * once.
 */
#include "mail_method.h"

#include "data/workstation_settings.h"
#include "shell/app_context.h"

#include <QSettings>

#include <memory>

namespace kestrin {

QString currentMailMethod(const AppContext& context)
{
    // Any value other than an exact, case-sensitive match of mailMethodOutlook counts as
    // mailMethodKestrin, including an empty value.
    return context.login.mailMethod == mailMethodOutlook ? mailMethodOutlook : mailMethodKestrin;
}

bool usesOutlook(const AppContext& context)
{
    return currentMailMethod(context) == mailMethodOutlook;
}

bool chooseMailMethod(AppContext& context, const QString& method)
{
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    if (!settings->isWritable())
        return false;
    settings->setValue(QStringLiteral("Email/Uses"), method);
    settings->sync();
    context.login.mailMethod = method;
    return true;
}

} // namespace kestrin
