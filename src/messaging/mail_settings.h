#pragma once

#include "messaging/mail_transport.h"

#include <QString>

namespace kestrin {

struct AppContext;

// How long to wait for the mail server to answer: one message is sent while the user
// waits; a campaign sends many, over a line that may be slower.
constexpr int kSingleMessageTimeoutMs = 1000;
constexpr int kCampaignTimeoutMs = 10000;

// The workstation's mail method, Software\Kestrin\Email\Uses: "Outlook" (exactly) hands the
// mail to the workstation's own mail system; anything else, empty included, sends by SMTP.
enum class MailMethod { Smtp, Outlook };
MailMethod mailMethodOf(const QString& uses);

// Workstation settings under Software\Kestrin of the mail transports.
namespace mail_keys {
inline const QString sendmailPath = QStringLiteral("Email/Sendmail_Path");
inline const QString smtpPassword = QStringLiteral("Email/SMTP_Password");
inline const QString smtpCaFile = QStringLiteral("Email/SMTP_CA_File");
inline const QString smsGatewayDomain = QStringLiteral("SMS/Gateway_Domain");
} // namespace mail_keys

inline const QString kDefaultSendmailPath = QStringLiteral("/usr/sbin/sendmail");

// The outgoing server: the settings row's HOST ("host" or "host:port") and USER_ID as the
// login; the login's password is a workstation setting, since the settings row has no
// place for it.
SmtpServer smtpServerFromSettings(AppContext& context);
// Where this workstation's sendmail program is.
QString sendmailPath();

// The transport of a mail method, set up from the settings as they are now.
std::unique_ptr<MailTransport> makeTransport(AppContext& context, MailMethod method,
                                             int connectTimeoutMs);

} // namespace kestrin
