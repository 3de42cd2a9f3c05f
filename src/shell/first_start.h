#pragma once

#include <QString>

namespace kestrin {

class DesktopServices;
class MessageService;

// The first time Kestrin runs for this user (FirstTime/FirstTime empty) it offers the
// getting started guide, then remembers that it did.
void offerGettingStartedGuide(MessageService& messages, DesktopServices& desktop,
                              const QString& guidePath);

} // namespace kestrin
