/*
 * Builds the e-mail campaign window on top of CampaignWindow. The constructor adds a subject box
 * and an attachment list with an Add action, and places both in the message column. addAttachment
 * appends each chosen file path to the list as text. runSend checks the subject and the base
 * window's own readiness. It then hands each ticked address to sendCampaignMail, with the same
 * subject, attachment text and plain-text body for every address.
 */
#include "marketing_window.h"

#include "campaign_mail.h"

#include "platform/desktop_services.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/action_button.h"
#include "shell/app_context.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kestrin {

using namespace Qt::StringLiterals;

namespace {

// One hint text serves both as the tooltip on hover and as the status-bar text.
void setHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

} // namespace

Tfrm_Marketing::Tfrm_Marketing(AppContext& context, QWidget* parent)
    : CampaignWindow(context, CampaignKind::Email, tr("E-Mail Marketing"),
                     {.criteria = tr("Select the criteria you want to filer by"),
                      .viewClients = tr("Filter the records by the specified criteria"),
                      .send = tr("Sned to the selected recipients")},
                     parent)
{
    auto* subjectGroup = new QGroupBox(tr("Subject"), this);
    Edit_Subject1 = new QLineEdit(subjectGroup);
    Edit_Subject1->setObjectName(u"Edit_Subject1"_s);
    setHint(Edit_Subject1, tr("The subject of the message"));
    auto* subjectLayout = new QVBoxLayout(subjectGroup);
    subjectLayout->addWidget(Edit_Subject1);

    act_Attachments =
        addWindowAction(this, u"act_Attachments"_s, tr("&Add"), tr("Click to add an attachment"),
                        themeIcon(u"mail-attachment"_s, QStyle::SP_FileIcon));
    connect(act_Attachments, &QAction::triggered, this, &Tfrm_Marketing::addAttachment);
    auto* attachmentsGroup = new QGroupBox(tr("Attachments"), this);
    Memo_Attachments1 = new QPlainTextEdit(attachmentsGroup);
    Memo_Attachments1->setObjectName(u"Memo_Attachments1"_s);
    setHint(Memo_Attachments1, tr("The list of attachments"));
    // The box is four lines tall, measured from the widget's own font, so its height follows the
    // font size.
    Memo_Attachments1->setFixedHeight(Memo_Attachments1->fontMetrics().lineSpacing() * 4);
    auto* attachmentsLayout = new QHBoxLayout(attachmentsGroup);
    attachmentsLayout->addWidget(Memo_Attachments1, 1);
    attachmentsLayout->addWidget(new ActionButton(act_Attachments, attachmentsGroup), 0,
                                 Qt::AlignTop);

    // The subject group goes first in the message column and the attachments group second.
    insertMessageColumnWidget(0, subjectGroup);
    insertMessageColumnWidget(1, attachmentsGroup);
}

void Tfrm_Marketing::addAttachment()
{
    const QString fileName =
        m_context.desktop.openFileName(tr("Add an attachment"), QString(), QString());
    if (fileName.isEmpty())
        return;
    // Paths build up as one text, each followed by "; ". Picking a.pdf and then b.pdf gives
    // "a.pdf; b.pdf; ", and the campaign mail receives that text as it stands.
    Memo_Attachments1->setPlainText(Memo_Attachments1->toPlainText() + fileName + u"; "_s);
}

void Tfrm_Marketing::runSend()
{
    // A blank or whitespace-only subject stops the send before messageReady is checked, and focus
    // returns to the subject box.
    if (Edit_Subject1->text().trimmed().isEmpty()) {
        m_context.messages.warning(tr("Please insert a subject"));
        Edit_Subject1->setFocus();
        return;
    }
    if (!messageReady())
        return;
    // Subject, attachments and body are read once, before sending, so every ticked client gets
    // identical text; toPlainText drops any formatting in the message editor.
    const QString subject = Edit_Subject1->text();
    const QString attachments = Memo_Attachments1->toPlainText();
    const QString body = RichEdit_Message->toPlainText();
    sendToTicked([&](const QString& address) {
        return sendCampaignMail(m_context, address, subject, attachments, body);
    });
}

} // namespace kestrin
