/*
 * Declares the Qt implementation of the desktop seam, overriding each of its operations, including
 * the filtered save dialog the base class can only approximate.
 */
#pragma once

#include "desktop_services.h"

namespace kestrin {

class QtDesktopServices : public DesktopServices {
public:
    QString openFileName(const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& folder, const QString& filter,
                         const QString& defaultSuffix) override;
    QString saveFileNameWithFilter(const QString& caption, const QString& folder,
                                   const QString& filters, QString& selectedFilter) override;
    bool openExternally(const QString& fileOrUrl) override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() const override;
    void setBusy(bool busy) override;
    int execDialog(QDialog& dialog) override;

private:
    // Number of outstanding setBusy(true) calls; the wait cursor shows while it is above zero, and
    // it never drops below zero.
    int m_busyDepth = 0;
};

} // namespace kestrin
