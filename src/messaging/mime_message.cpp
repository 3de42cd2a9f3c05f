/*
 * Turns a MailMessage into a vmime MIME message and turns vmime errors into MailError.
 * buildMimeMessage first makes sure the platform handler is installed and checks the recipients
 * through parseRecipients. It then adds the subject, the UTF-8 plain-text body and each attachment
 * file with its detected type, and stamps the current date. Any vmime exception raised along the
 * way is rethrown as a MailError whose text chains the causes.
 */
#include "messaging/mime_message.h"

#include <vmime/platforms/posix/posixHandler.hpp>

#include <QFileInfo>
#include <QMimeDatabase>

#include <mutex>

namespace kestrin {

namespace {

// toStdString yields UTF-8 bytes, which matches the charset every header and body part here
// declares.
vmime::string utf8(const QString& text)
{
    return text.toStdString();
}

vmime::text utf8Text(const QString& text)
{
    return vmime::text(utf8(text), vmime::charsets::UTF_8);
}

vmime::shared_ptr<vmime::attachment> fileAttachment(const QString& path)
{
    const QFileInfo file(path);
    // A missing, non-regular or unreadable file fails the whole message before anything is sent.
    if (!file.isFile() || !file.isReadable())
        throw MailError(QStringLiteral("Cannot read the attachment %1").arg(path));
    // The type is judged from the file's name and content; the attachment carries only the bare
    // file name, not the full path.
    const QString type = QMimeDatabase().mimeTypeForFile(file).name();
    auto attachment = vmime::make_shared<vmime::fileAttachment>(utf8(file.absoluteFilePath()),
                                                                vmime::mediaType(utf8(type)));
    attachment->getFileInfo().setFilename(
        vmime::word(utf8(file.fileName()), vmime::charsets::UTF_8));
    return attachment;
}

} // namespace

void initMailLibrary()
{
    // call_once installs the handler a single time, even when messages are built on several
    // threads at once.
    static std::once_flag once;
    std::call_once(once,
                   [] { vmime::platform::setHandler<vmime::platforms::posix::posixHandler>(); });
}

vmime::addressList parseRecipients(const QString& to)
{
    vmime::addressList recipients;
    recipients.parse(utf8(to));
    if (recipients.isEmpty())
        throw MailError(QStringLiteral("No recipient address"));
    // The library stands "invalid@invalid" in for an address it cannot read ("x@", "<>");
    // such a message must fail here rather than go out to nobody.
    const auto mailboxes = recipients.toMailboxList();
    for (const auto& mailbox : mailboxes->getMailboxList()) {
        const QString address = QString::fromStdString(mailbox->getEmail().toString());
        // Both halves of each address must be present, and the address must appear
        // (case-insensitively) in the original text. For example, "x@" yields an address that is
        // not found in "x@", so it is refused.
        if (mailbox->getEmail().getLocalName().isEmpty() ||
            mailbox->getEmail().getDomainName().isEmpty() ||
            !to.contains(address, Qt::CaseInsensitive))
            throw MailError(QStringLiteral("Not a valid e-mail address: %1").arg(to.trimmed()));
    }
    return recipients;
}

vmime::shared_ptr<vmime::message> buildMimeMessage(const MailMessage& message, bool withSender)
{
    initMailLibrary();
    try {
        vmime::messageBuilder builder;
        if (withSender)
            builder.setExpeditor(vmime::mailbox(utf8(message.from.trimmed())));
        builder.setRecipients(parseRecipients(message.to));
        builder.setSubject(utf8Text(message.subject));
        builder.getTextPart()->setCharset(vmime::charsets::UTF_8);
        builder.getTextPart()->setText(
            vmime::make_shared<vmime::stringContentHandler>(utf8(message.body)));
        for (const QString& path : message.attachments)
            builder.appendAttachment(fileAttachment(path));
        auto mime = builder.construct();
        // The Date header is set after construct, to the moment the message is built.
        mime->getHeader()->Date()->setValue(vmime::datetime::now());
        return mime;
    } catch (const vmime::exception& error) {
        throw MailError(vmimeErrorText(error));
    }
}

QString vmimeErrorText(const vmime::exception& error)
{
    QString text = QString::fromStdString(error.what());
    // Each nested cause is appended after ": ", and empty ones are skipped. A "connection failed"
    // error caused by "timed out" reads "connection failed: timed out".
    for (const vmime::exception* cause = error.other(); cause; cause = cause->other()) {
        const QString causeText = QString::fromStdString(cause->what());
        if (!causeText.isEmpty())
            text += QStringLiteral(": ") + causeText;
    }
    return text;
}

} // namespace kestrin
