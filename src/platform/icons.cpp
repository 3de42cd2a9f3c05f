/*
 * Picks a desktop-theme icon by name, falling back to the style's standard pixmap.
 */
#include "icons.h"

#include <QApplication>

namespace kestrin {

QIcon themeIcon(const QString& name, QStyle::StandardPixmap fallback)
{
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return QApplication::style()->standardIcon(fallback);
}

} // namespace kestrin
