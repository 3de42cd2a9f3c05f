/*
 * Parses raw message bytes with vmime into a ParsedMail. It collects the From address when that
 * header exists, each recipient's address, the subject converted to UTF-8, the body of a
 * text/plain part, and the name and decoded bytes of each attachment. The helper extracted writes
 * a content handler's decoded data through a string adapter and returns it as bytes.
 */
#include "parsed_mail.h"

#include <vmime/vmime.hpp>

namespace kestrin::test {

namespace {

QByteArray extracted(const vmime::shared_ptr<const vmime::contentHandler>& content)
{
    std::string bytes;
    vmime::utility::outputStreamStringAdapter out(bytes);
    content->extract(out);
    return QByteArray::fromStdString(bytes);
}

} // namespace

ParsedMail parseMail(const QByteArray& data)
{
    auto message = vmime::make_shared<vmime::message>();
    message->parse(data.toStdString());
    vmime::messageParser parser(message);
    ParsedMail mail;
    if (message->getHeader()->hasField(vmime::fields::FROM))
        mail.from = QString::fromStdString(parser.getExpeditor().getEmail().toString());
    const auto recipients = parser.getRecipients().toMailboxList();
    for (size_t i = 0; i < recipients->getMailboxCount(); ++i)
        mail.to << QString::fromStdString(recipients->getMailboxAt(i)->getEmail().toString());
    mail.subject =
        QString::fromStdString(parser.getSubject().getConvertedText(vmime::charsets::UTF_8));
    for (size_t i = 0; i < parser.getTextPartCount(); ++i) {
        const auto part = parser.getTextPartAt(i);
        // Each text/plain part overwrites body, so when there are several the last one is kept.
        if (part->getType().getSubType() == vmime::mediaTypes::TEXT_PLAIN)
            mail.body = QString::fromUtf8(extracted(part->getText()));
    }
    for (size_t i = 0; i < parser.getAttachmentCount(); ++i) {
        const auto attachment = parser.getAttachmentAt(i);
        mail.attachments << ParsedAttachment{
            QString::fromStdString(attachment->getName().getConvertedText(vmime::charsets::UTF_8)),
            extracted(attachment->getData())};
    }
    return mail;
}

} // namespace kestrin::test
