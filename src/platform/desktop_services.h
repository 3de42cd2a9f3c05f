#pragma once

#include <QString>

class QDialog;

namespace kestrin {

// File dialogs, the desktop's associated programs, the busy cursor and the clipboard,
// behind one seam so that windows can be driven by tests.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Empty when the user cancels. The filter is in Qt's form ("Firebird Files (*.GDB)").
    virtual QString openFileName(const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& folder,
                                 const QString& filter, const QString& defaultSuffix) = 0;
    // A save dialog offering several formats ("Text (*.txt);;Rich text (*.rtf)"): also says
    // which filter the user chose, which also preselects one on the way in. A desktop that
    // cannot tell leaves it empty, and the caller goes by the file's suffix.
    virtual QString saveFileNameWithFilter(const QString& caption, const QString& folder,
                                           const QString& filters, QString& selectedFilter)
    {
        const QString fileName = saveFileName(caption, folder, filters, QString());
        selectedFilter.clear();
        return fileName;
    }
    // Opens a file, folder or address with the program the desktop associates with it.
    virtual bool openExternally(const QString& fileOrUrl) = 0;
    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() const = 0;
    virtual void setBusy(bool busy) = 0;
    // Runs a dialog modally and returns its result (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog& dialog) = 0;
};

// Shows the busy cursor for as long as it lives.
class BusyCursor {
public:
    explicit BusyCursor(DesktopServices& desktop) : m_desktop(desktop) { m_desktop.setBusy(true); }
    ~BusyCursor() { m_desktop.setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    DesktopServices& m_desktop;
};

} // namespace kestrin
