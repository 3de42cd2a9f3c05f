/*
 * Builds the SMS campaign window on top of CampaignWindow. It adds a character counter below the
 * message and, once the base window reports the message ready, sends the message's plain text as
 * SMS to each ticked client through sendCampaignSms.
 */
#include "sms_marketing_window.h"

#include "campaign_mail.h"
#include "sms_text.h"

#include "platform/message_service.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"

#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kestrin {

using namespace Qt::StringLiterals;

Tfrm_SMS_Marketing::Tfrm_SMS_Marketing(AppContext& context, QWidget* parent)
    : CampaignWindow(context, CampaignKind::Sms, tr("SMS Marketing"),
                     {.criteria = tr("Choose your criteria by which to filter"),
                      .viewClients = tr("Filter the clients according to the above criteria"),
                      .all = tr("Select all clients"),
                      .none = tr("Select none of the clients"),
                      .send = tr("Send the SMS")},
                     parent)
{
    lbl_Characters = new QLabel(tr("0 Characters"), this);
    lbl_Characters->setObjectName(u"lbl_Characters"_s);
    messageGroupLayout()->addWidget(lbl_Characters);
    // The counter updates on every text change, typed or pasted, and shows the length and the
    // number of 160-character parts.
    connect(RichEdit_Message, &QTextEdit::textChanged, this, &Tfrm_SMS_Marketing::updateCounter);
}

void Tfrm_SMS_Marketing::updateCounter()
{
    lbl_Characters->setText(smsCounterText(RichEdit_Message->toPlainText()));
}

void Tfrm_SMS_Marketing::runSend()
{
    if (!messageReady())
        return;
    const QString message = RichEdit_Message->toPlainText();
    // The message is read once, so every client gets the same text; each call receives that
    // client's number as digits.
    sendToTicked([this, &message](const QString& digits) {
        return sendCampaignSms(m_context, digits, message);
    });
}

} // namespace kestrin
