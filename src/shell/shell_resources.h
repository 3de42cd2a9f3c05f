#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace kestrin {

// Registers the shell's pictures (background, logo); call once after the application
// object exists. Harmless when the pictures are not built in.
void initShellResources();

// A shipped picture by file name ("main_background.png"); null when it is not built in.
QPixmap shellPixmap(const QString& name);

// An icon of the desktop's theme, else the given standard icon of the style.
QIcon themeIcon(const QString& name, int standardPixmap = -1);

} // namespace kestrin
