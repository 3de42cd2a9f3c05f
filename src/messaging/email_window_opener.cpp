/*
 * Opens the e-mail dialog filled from a draft, and builds that draft for a prepared message.
 */
#include "messaging/email_window_opener.h"

#include "data/data_access.h"
#include "messaging/email_rules.h"
#include "messaging/email_window.h"
#include "messaging/mail_message.h"
#include "platform/desktop_services.h"
#include "shell/app_context.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kestrin {

void showEmailWindow(AppContext& context, const EmailDraft& draft)
{
    // The window lives on the stack, so it is destroyed when execDialog returns.
    Tfrm_Email window(context);
    window.Edit_To->setText(draft.to);
    window.Edit_Subject->setText(draft.subject);
    window.Edit_From->setText(draft.from);
    window.RichEdit_Body->setPlainText(draft.body);
    window.Memo_Attachments->setPlainText(draft.attachmentList);
    context.desktop.execDialog(window);
}

void openEmailWindow(AppContext& context, const QString& to, const QString& subject,
                     const QString& body, const QString& attachmentPath)
{
    EmailDraft draft;
    draft.to = to;
    draft.subject = subject;
    // The body is signed with the name of the user who is logged in.
    draft.body = signedEmailBody(body, context.login.userName);
    // The sender comes from the settings row, not from the login.
    draft.from = context.data.settingsValue(QStringLiteral("EMAIL")).toString();
    if (!attachmentPath.isEmpty())
        draft.attachmentList = joinAttachmentList({attachmentPath});
    showEmailWindow(context, draft);
}

} // namespace kestrin
