/*
 * Registers with ErrorReport a sender that mails each report through sendmail, whatever the
 * workstation's mail method is, with only the transport's send run off the window's thread.
 */
#include "messaging/error_report_sender.h"

#include "messaging/background_work.h"
#include "messaging/mail_settings.h"
#include "shell/error_report.h"

#include <memory>

namespace kestrin {

void installErrorReportSender()
{
    ErrorReport::setSender([](const ErrorReportMail& mail) {
        std::shared_ptr<MailTransport> transport = makeSendmailTransport(sendmailPath());
        // The sender field is left empty and there are no attachments.
        const MailMessage message{{}, mail.to, mail.subject, mail.body, {}};
        runWithoutFreezing([transport, message] { transport->send(message); });
    });
}

} // namespace kestrin
