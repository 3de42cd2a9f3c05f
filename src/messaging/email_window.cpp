/*
 * Builds and drives the E-mail Correspondence dialog. The fields and both actions are created in
 * the member initializers and then laid out on one grid. Both actions run their handler through
 * runCommand with the context's message service. Send checks the fields first and puts the focus
 * on the first empty one; otherwise it hands the message to EmailService, with messages shown and
 * the Send action disabled while the message goes. Add appends a chosen file to the attachment
 * text in the "; " form that the list uses.
 */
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
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kestrin {

namespace {

// Sets the object name, tooltip and status tip in one expression, so a widget can be created and
// hinted inside the member initializer list.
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
    // The list is capped at four line heights, so the extra height goes to the body row.
    Memo_Attachments->setMaximumHeight(fontMetrics().lineSpacing() * 4);

    // One grid, so the labels of the header and of the attachments line up.
    auto* layout = new QGridLayout(this);
    // Puts the caption in column 0 as the field's buddy and the field in column 1, spanning span
    // columns.
    const auto addLabelled = [layout](int row, const QString& caption, QWidget* field, int span) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        // A one-line field's label sits level with its text; the list's with its first line.
        const bool oneLine = qobject_cast<QLineEdit*>(field) != nullptr;
        layout->addWidget(label, row, 0,
                          Qt::AlignLeft | (oneLine ? Qt::AlignVCenter : Qt::AlignTop));
        layout->addWidget(field, row, 1, 1, span);
    };
    addLabelled(0, QStringLiteral("To"), Edit_To, 2);
    addLabelled(1, QStringLiteral("Subject"), Edit_Subject, 2);
    addLabelled(2, QStringLiteral("From"), Edit_From, 2);
    // The body spans all three columns, the label column included, and the stretch on row 3 gives
    // it the spare height.
    layout->addWidget(RichEdit_Body, 3, 0, 1, 3);
    // A span of 1 leaves column 2 free for the Add button beside the list.
    addLabelled(4, QStringLiteral("Attachments"), Memo_Attachments, 1);
    layout->addWidget(btn_Add, 4, 2, Qt::AlignTop);
    layout->addWidget(btn_Send, 5, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);
    resize(640, 520);

    connect(act_Attachments, &QAction::triggered, this,
            [this] { runCommand(m_context.messages, [this] { addAttachment(); }); });
    connect(act_Send, &QAction::triggered, this,
            [this] { runCommand(m_context.messages, [this] { send(); }); });
}

void Tfrm_Email::addAttachment()
{
    // An empty path adds nothing to the list.
    const QString path = m_context.desktop.openFileName(QStringLiteral("Attachment"), {}, {});
    if (path.isEmpty())
        return;
    // Appending the path plus "; " keeps the form that splitAttachmentList reads: "a.pdf; " and
    // then "a.pdf; b.txt; ".
    Memo_Attachments->setPlainText(Memo_Attachments->toPlainText() + path + QStringLiteral("; "));
}

void Tfrm_Email::send()
{
    const EmailFields fields{Edit_To->text(), Edit_Subject->text(), Edit_From->text(),
                             RichEdit_Body->toPlainText()};
    if (const auto problem = checkEmailFields(fields)) {
        m_context.messages.warning(problem->message);
        // This array is indexed by the EmailField value, so its order must match the enum: To,
        // Subject, From, Body.
        QWidget* const focus[] = {Edit_To, Edit_Subject, Edit_From, RichEdit_Body};
        focus[int(problem->field)]->setFocus();
        return;
    }
    // Send stays disabled while sendMail runs; the result is not checked here, because with
    // showMessages set to true sendMail reports success or failure itself.
    act_Send->setEnabled(false);
    EmailService(m_context).sendMail(fields.from, fields.to, fields.subject, true,
                                     Memo_Attachments->toPlainText(), fields.body);
    act_Send->setEnabled(true);
}

} // namespace kestrin
