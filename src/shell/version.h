#pragma once

#include <QString>

namespace kestrin {

// The version text of the login window and the About box.
inline QString versionText()
{
    return QStringLiteral("Version 2.4.5.2.");
}

} // namespace kestrin
