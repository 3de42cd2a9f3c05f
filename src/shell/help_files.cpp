/*
 * Finds the HTML help guide near the program or in the source tree and opens it externally through
 * the desktop service, warning when none was found.
 */
#include "help_files.h"

#include "platform/desktop_services.h"
#include "platform/message_service.h"

#include <QDir>
#include <QFileInfo>

namespace kestrin {

QString helpGuidePath(const QString& programFolder)
{
    const QString file = QStringLiteral("KestrinHelpFile.html");
    QStringList candidates{
        QDir(programFolder).filePath(QStringLiteral("../../docs/help/") + file),
        QDir(programFolder).filePath(QStringLiteral("../share/kestrin/help/") + file),
    };
#ifdef KESTRIN_SOURCE_DIR
    candidates << QStringLiteral(KESTRIN_SOURCE_DIR "/docs/help/") + file;
#endif
    // The candidates are tried in order (the docs folder two levels above the program, the
    // installed share folder, then the build-time source folder), and the first existing file
    // wins.
    for (const QString& candidate : std::as_const(candidates))
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
    // An empty path means the guide was not found; openHelpGuide turns that into a warning.
    return {};
}

void openHelpGuide(MessageService& messages, DesktopServices& desktop, const QString& guidePath)
{
    if (guidePath.isEmpty()) {
        messages.warning(QStringLiteral("The help file KestrinHelpFile.html could not be found"));
        return;
    }
    desktop.openExternally(guidePath);
}

} // namespace kestrin
