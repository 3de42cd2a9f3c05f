#include "messaging/email_window.h"

#include "messaging/email_rules.h"
#include "messaging/email_service.h"
#include "platform/desktop_services.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/window_action.h"
#include "shell/action_button.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kestrin {

namespace {

template <typename W> W* hinted(W* widget, const char* name, const QString& hint)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
    return widget;
}

} // namespace

Tfrm_Email::Tfrm_Email(AppContext& context, QWidget* parent)
    : QDialog(parent),
      Edit_To(hinted(new QLineEdit, "Edit_To",
                     QStringLiteral("E-mail address of whom the e-mail is to be sent to"))),
      Edit_Subject(
          hinted(new QLineEdit, "Edit_Subject", QStringLiteral("The subject of the e-mail"))),
      Edit_From(hinted(new QLineEdit, "Edit_From", QStringLiteral("The return e-mail address"))),
      RichEdit_Body(hinted(new QTextEdit, "RichEdit_Body", QStringLiteral("The message"))),
      Memo_Attachments(hinted(new QPlainTextEdit, "Memo_Attachments",
                              QStringLiteral("The list of attachments"))),
      act_Attachments(addWindowAction(
          this, QStringLiteral("act_Attachments"), QStringLiteral("&Add"),
          QStringLiteral("Click to add an attachment"),
          themeIcon(QStringLiteral("mail-attachment"), QStyle::SP_FileDialogNewFolder))),
      act_Send(addWindowAction(this, QStringLiteral("act_Send"), QStringLiteral("&Send"),
                               QStringLiteral("Send the e-mail"),
                               themeIcon(QStringLiteral("mail-send"), QStyle::SP_ArrowForward))),
      btn_Add(new ActionButton(act_Attachments)), btn_Send(new ActionButton(act_Send)),
      m_context(context)
{
    setObjectName(QStringLiteral("Tfrm_Email"));
    setWindowTitle(QStringLiteral("E-mail Correspondence"));
    setProperty("helpContext", 48);
    btn_Add->setObjectName(QStringLiteral("btn_Add"));
    btn_Send->setObjectName(QStringLiteral("btn_Send"));
    RichEdit_Body->setAcceptRichText(false);
    Memo_Attachments->setMaximumHeight(fontMetrics().lineSpacing() * 4);

    auto* header = new QFormLayout;
    header->addRow(QStringLiteral("To"), Edit_To);
    header->addRow(QStringLiteral("Subject"), Edit_Subject);
    header->addRow(QStringLiteral("From"), Edit_From);

    auto* attachments = new QHBoxLayout;
    attachments->addWidget(Memo_Attachments, 1);
    attachments->addWidget(btn_Add, 0, Qt::AlignTop);
    auto* attachmentRow = new QFormLayout;
    attachmentRow->addRow(QStringLiteral("Attachments"), attachments);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_Send);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(RichEdit_Body, 1);
    layout->addLayout(attachmentRow);
    layout->addLayout(buttons);
    resize(640, 520);

    connect(act_Attachments, &QAction::triggered, this,
            [this] { runCommand(m_context.messages, [this] { addAttachment(); }); });
    connect(act_Send, &QAction::triggered, this,
            [this] { runCommand(m_context.messages, [this] { send(); }); });
}

void Tfrm_Email::addAttachment()
{
    const QString path = m_context.desktop.openFileName(QStringLiteral("Attachment"), {}, {});
    if (path.isEmpty())
        return;
    Memo_Attachments->setPlainText(Memo_Attachments->toPlainText() + path + QStringLiteral("; "));
}

void Tfrm_Email::send()
{
    const EmailFields fields{Edit_To->text(), Edit_Subject->text(), Edit_From->text(),
                             RichEdit_Body->toPlainText()};
    if (const auto problem = checkEmailFields(fields)) {
        m_context.messages.warning(problem->message);
        QWidget* const focus[] = {Edit_To, Edit_Subject, Edit_From, RichEdit_Body};
        focus[int(problem->field)]->setFocus();
        return;
    }
    act_Send->setEnabled(false);
    EmailService(m_context).sendMail(fields.from, fields.to, fields.subject, true,
                                     Memo_Attachments->toPlainText(), fields.body);
    act_Send->setEnabled(true);
}

} // namespace kestrin
