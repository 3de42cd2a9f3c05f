#pragma once

#include <QCoreApplication>
#include <QString>

namespace kestrin {

class DesktopServices;
class MessageService;

// The help guide, KestrinHelpFile.html: in docs/help of the source tree beside a build
// (<program folder>/../../docs/help), in share/kestrin/help of an installation, else in the
// source tree the program was built from. Empty when none of these has it.
QString helpGuidePath(const QString& programFolder = QCoreApplication::applicationDirPath());

// Opens the guide with the desktop's program for it; says so when it cannot be found.
void openHelpGuide(MessageService& messages, DesktopServices& desktop,
                   const QString& guidePath = helpGuidePath());

} // namespace kestrin
