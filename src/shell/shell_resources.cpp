/*
 * Registers the shell's compiled resources, and looks up its pixmaps and themed icons.
 */
#include "shell_resources.h"

#include <QApplication>
#include <QStyle>

// Q_INIT_RESOURCE has to run outside any namespace.
static void initKestrinShellQrc()
{
#ifdef KESTRIN_SHELL_RESOURCES
    // Registered only when the build defines KESTRIN_SHELL_RESOURCES.
    Q_INIT_RESOURCE(kestrin_shell);
#endif
}

namespace kestrin {

void initShellResources()
{
    initKestrinShellQrc();
}

QPixmap shellPixmap(const QString& name)
{
    // For example, "logo.png" is loaded from ":/kestrin/logo.png".
    return QPixmap(QStringLiteral(":/kestrin/") + name);
}

QIcon themeIcon(const QString& name, int standardPixmap)
{
    QIcon fallback;
    // A negative value means no fallback, so an icon missing from the theme gives an empty icon.
    if (standardPixmap >= 0)
        fallback = QApplication::style()->standardIcon(QStyle::StandardPixmap(standardPixmap));
    return QIcon::fromTheme(name, fallback);
}

} // namespace kestrin
