/*
 * Shows the first-run offer of the getting started guide, then records in the Kestrin settings
 * that the offer was made.
 */
#include "first_start.h"

#include "data/workstation_settings.h"
#include "help_files.h"
#include "platform/message_service.h"

#include <QSettings>

#include <memory>

namespace kestrin {

void offerGettingStartedGuide(MessageService& messages, DesktopServices& desktop,
                              const QString& guidePath)
{
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    const QString key = QStringLiteral("FirstTime/FirstTime");
    const QString firstTime = settings->value(key).toString();
    // On a read failure it returns before writing the flag, so the offer comes again at the next
    // start.
    if (settings->status() != QSettings::NoError) {
        messages.error(QStringLiteral("Could not read from the registry"));
        return;
    }
    // Any non-empty value counts as already offered.
    if (firstTime.isEmpty()) {
        if (messages.confirm(QStringLiteral("Since this is the first time you are using Kestrin it "
                                            "is recommended that you view the getting started "
                                            "guide\nWould you like to do that now?")))
            openHelpGuide(messages, desktop, guidePath);
        else
            messages.information(
                QStringLiteral("You can view the getting started guide and help file at any time "
                               "by selecting Help - Help in Kestrin or by pressing F1"));
    }
    // The flag is written whether the user accepted or declined, and again on every later run;
    // QSettings stores it when the settings object is destroyed.
    settings->setValue(key, QStringLiteral("1"));
}

} // namespace kestrin
