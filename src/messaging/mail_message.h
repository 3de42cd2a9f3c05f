#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace kestrin {

// One e-mail as the transports take it. The sender is left out by the workstation's mail
// system, which sends from its own account.
struct MailMessage {
    QString from;
    QString to; // one or more addresses separated by commas
    QString subject;
    QString body;            // plain text
    QStringList attachments; // file paths, in order
};

// A failed send; the text is what the user is shown after "The following error occurred: ".
class MailError : public std::runtime_error {
public:
    explicit MailError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text)
    {
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The file paths of an attachment list: each path is followed by "; ". Text after the last
// semicolon is not a path (a list without its closing semicolon loses its last entry).
QStringList splitAttachmentList(const QString& list);

// The attachment list for these paths, each followed by "; ".
QString joinAttachmentList(const QStringList& paths);

} // namespace kestrin
