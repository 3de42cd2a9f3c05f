/*
 * Registers the e-mail and SMS marketing windows with the main window. Each is registered under
 * its class name, with a factory lambda that builds a new window for the given context and parent.
 */
#include "messaging/messaging_windows.h"

#include "messaging/marketing_window.h"
#include "messaging/sms_marketing_window.h"

#include "shell/main_window.h"

namespace kestrin {

void registerMessagingWindows(Tfrm_Main& mainWindow)
{
    // The registered name matches the class name of the window the factory builds.
    mainWindow.registerWindow(QStringLiteral("Tfrm_Marketing"),
                              [](AppContext& context, QWidget* parent) -> QWidget* {
                                  return new Tfrm_Marketing(context, parent);
                              });
    mainWindow.registerWindow(QStringLiteral("Tfrm_SMS_Marketing"),
                              [](AppContext& context, QWidget* parent) -> QWidget* {
                                  return new Tfrm_SMS_Marketing(context, parent);
                              });
}

} // namespace kestrin
