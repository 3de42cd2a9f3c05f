#pragma once

#include "messaging/mail_settings.h"

#include <QString>

namespace kestrin {

struct AppContext;

// The one e-mail service of the program: sends a message by the workstation's mail
// method, straight to the SMTP server or through the workstation's own mail system (the
// "Outlook" method). A window makes one from its AppContext when it sends:
//     EmailService(context).sendMail(from, to, subject, true, attachments, body);
// A campaign passes kCampaignTimeoutMs and reads the outcome from the result.
class EmailService {
public:
    explicit EmailService(AppContext& context, int connectTimeoutMs = kSingleMessageTimeoutMs);

    // Sends one message by the mail method. With showMessages the outcome is shown (sent,
    // or the error with Help). True when the message went; the error is in lastError().
    bool sendMail(const QString& from, const QString& to, const QString& subject, bool showMessages,
                  const QString& attachmentList, const QString& body);

    // Sends by the given method and shows nothing; throws MailError. The window keeps
    // painting meanwhile.
    void send(MailMethod method, const MailMessage& message);

    // The mail method of this workstation (read at login).
    MailMethod method() const;
    const QString& lastError() const { return m_lastError; }

private:
    AppContext& m_context;
    int m_connectTimeoutMs;
    QString m_lastError;
};

} // namespace kestrin
