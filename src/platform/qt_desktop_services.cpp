/*
 * Implements DesktopServices with Qt: file dialogs parented to the active window, opening through
 * QDesktopServices, the application clipboard, a nesting wait cursor and modal dialog execution.
 * Both save dialogs are built as QFileDialog objects, not static calls, so a default suffix can be
 * set. In the filtered one, that suffix is kept in step with whichever filter the user picks.
 */
#include "qt_desktop_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace kestrin {

QString QtDesktopServices::openFileName(const QString& caption, const QString& folder,
                                        const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString QtDesktopServices::saveFileName(const QString& caption, const QString& folder,
                                        const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(QApplication::activeWindow(), caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // Cancel or an empty selection returns an empty string, the interface's signal for a cancelled
    // dialog.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// The suffix a name typed without one gets follows the filter chosen at that moment.
QString QtDesktopServices::saveFileNameWithFilter(const QString& caption, const QString& folder,
                                                  const QString& filters, QString& selectedFilter)
{
    const auto suffixOf = [](const QString& filter) {
        // Takes the first "*.x" pattern of a filter: "Rich text (*.rtf)" gives "rtf", and "Images
        // (*.png *.jpg)" gives "png". A filter without one gives an empty suffix, so no suffix is
        // added.
        static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
        return pattern.match(filter).captured(1);
    };
    QFileDialog dialog(QApplication::activeWindow(), caption, folder, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!selectedFilter.isEmpty())
        dialog.selectNameFilter(selectedFilter);
    // Set before exec for the filter shown first, because filterSelected fires only when the user
    // changes it.
    dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Written only on acceptance; on cancel the caller's preselection is left as it was passed in.
    selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}

bool QtDesktopServices::openExternally(const QString& fileOrUrl)
{
    // An existing path becomes a file URL; anything else is parsed as a typed address, such as a
    // web link.
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(fileOrUrl)
                                                  : QUrl::fromUserInput(fileOrUrl);
    return QDesktopServices::openUrl(url);
}

void QtDesktopServices::setClipboardText(const QString& text)
{
    QApplication::clipboard()->setText(text);
}

QString QtDesktopServices::clipboardText() const
{
    return QApplication::clipboard()->text();
}

void QtDesktopServices::setBusy(bool busy)
{
    if (busy) {
        // Only the 0-to-1 step sets the cursor. Two nested setBusy(true) calls leave depth 2 with
        // one override, and it is restored only when the depth returns to 0. A setBusy(false) at
        // depth 0 does nothing.
        if (m_busyDepth++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0 && --m_busyDepth == 0) {
        QApplication::restoreOverrideCursor();
    }
}

} // namespace kestrin

namespace kestrin {

int QtDesktopServices::execDialog(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace kestrin
