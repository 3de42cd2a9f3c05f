#pragma once

#include <QIcon>
#include <QStyle>

namespace kestrin {

// An icon of the freedesktop theme, or the style's standard icon when the theme lacks it.
QIcon themeIcon(const QString& name, QStyle::StandardPixmap fallback);

} // namespace kestrin
