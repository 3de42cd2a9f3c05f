/*
 * Builds the Send SMS dialog: an editable number box whose drop-down lists rows from a data set, a
 * message editor and a live character counter. The counter refreshes on text changes, on key
 * presses and releases in the editor, and when the window becomes active. openSendSmsWindow fills
 * the dialog with candidates, number and message and runs it modally as a stack object. Send goes
 * through runCommand to SmsService, which receives the number text as typed and shows the outcome
 * itself.
 */
#include "messaging/send_sms_window.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "dataset/field.h"
#include "messaging/sms_service.h"
#include "messaging/sms_text.h"
#include "platform/desktop_services.h"
#include "platform/icons.h"
#include "platform/window_action.h"
#include "shell/action_button.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace kestrin {

Tfrm_Send_SMS::Tfrm_Send_SMS(AppContext& context, QWidget* parent)
    : QDialog(parent), LookupComboBox_Cell(new QComboBox), memo_Message(new QPlainTextEdit),
      lbl_Characters(new QLabel(QStringLiteral("0 Characters"))),
      act_Send(addWindowAction(this, QStringLiteral("act_Send"), QStringLiteral("&Send"),
                               QStringLiteral("Send the SMS"),
                               themeIcon(QStringLiteral("mail-send"), QStyle::SP_ArrowForward))),
      btn_Send(new ActionButton(act_Send)), m_context(context)
{
    setObjectName(QStringLiteral("Tfrm_Send_SMS"));
    setWindowTitle(QStringLiteral("Send SMS"));
    setProperty("helpContext", 41);
    LookupComboBox_Cell->setObjectName(QStringLiteral("LookupComboBox_Cell"));
    // Editable with NoInsert: any number can be typed, and a typed number is never added to the
    // list.
    LookupComboBox_Cell->setEditable(true);
    LookupComboBox_Cell->setInsertPolicy(QComboBox::NoInsert);
    // A tree view without root decoration or header shows the candidates as a plain multi-column
    // table, one row per record.
    auto* list = new QTreeView;
    list->setRootIsDecorated(false);
    list->setHeaderHidden(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    LookupComboBox_Cell->setView(list);
    memo_Message->setObjectName(QStringLiteral("memo_Message"));
    const QString hint =
        QStringLiteral("The message you would like to send - set up in the settings screen");
    memo_Message->setToolTip(hint);
    memo_Message->setStatusTip(hint);
    // The filter lets key presses and releases in the editor refresh the counter; see eventFilter.
    memo_Message->installEventFilter(this);
    lbl_Characters->setObjectName(QStringLiteral("lbl_Characters"));
    btn_Send->setObjectName(QStringLiteral("btn_Send"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Cell Number"), LookupComboBox_Cell);
    form->addRow(QStringLiteral("Message"), memo_Message);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbl_Characters, 1);
    bottom->addWidget(btn_Send);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(bottom);
    resize(460, 300);

    // Pasted or set text counts too, not only typed keys.
    connect(memo_Message, &QPlainTextEdit::textChanged, this, &Tfrm_Send_SMS::updateCounter);
    connect(act_Send, &QAction::triggered, this,
            [this] { runCommand(m_context.messages, [this] { send(); }); });
}

void Tfrm_Send_SMS::setCandidates(const SmsCandidates& candidates)
{
    // The typed text is saved here because swapping the model can replace the box's text; it is
    // put back at the end.
    const QString typed = LookupComboBox_Cell->currentText();
    auto* model = new QStandardItemModel(this);
    Dataset* const dataset = m_context.data.dataset(candidates.dataSource);
    QStringList columns;
    for (const QString& column : candidates.listColumns.split(u';', Qt::SkipEmptyParts))
        columns << column.trimmed();
    // keyColumn counts among the fields actually found, not among the listed names. With "Name;
    // Cell", key "Cell" and no Name field in the data set, the fields are just [Cell] and
    // keyColumn is 0. An unmatched key also stays at 0.
    int keyColumn = 0;
    // An unknown or inactive data set leaves the model empty, so the list shows nothing.
    if (dataset && dataset->isActive()) {
        QList<const Field*> fields;
        for (const QString& column : columns)
            if (const Field* field = dataset->findField(column)) {
                if (column.compare(candidates.keyColumn, Qt::CaseInsensitive) == 0)
                    keyColumn = int(fields.size());
                fields << field;
            }
        for (int row = 0; row < dataset->recordCount(); ++row) {
            QList<QStandardItem*> items;
            for (const Field* field : fields)
                items << new QStandardItem(dataset->rowValue(row, field->index()).toString());
            // When none of the listed columns exist, no rows are added at all.
            if (!items.isEmpty())
                model->appendRow(items);
        }
    }
    LookupComboBox_Cell->setModel(model);
    // The model column decides which cell's text a picked row puts into the edit box.
    LookupComboBox_Cell->setModelColumn(keyColumn);
    auto* list = static_cast<QTreeView*>(LookupComboBox_Cell->view());
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Index -1 selects no row, so the box shows only the restored text rather than the first
    // candidate.
    LookupComboBox_Cell->setCurrentIndex(-1);
    LookupComboBox_Cell->setEditText(typed);
}

void Tfrm_Send_SMS::setCellNumber(const QString& number)
{
    LookupComboBox_Cell->setCurrentIndex(-1);
    LookupComboBox_Cell->setEditText(number);
}

void Tfrm_Send_SMS::setMessage(const QString& message)
{
    memo_Message->setPlainText(message);
}

bool Tfrm_Send_SMS::eventFilter(QObject* watched, QEvent* event)
{
    // Key events refresh the counter in addition to textChanged; the event is still passed on to
    // the base filter, which sees every event.
    if (watched == memo_Message &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        updateCounter();
    return QDialog::eventFilter(watched, event);
}

void Tfrm_Send_SMS::changeEvent(QEvent* event)
{
    // Refreshing on activation keeps the counter in step with text that was set while the window
    // was inactive.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        updateCounter();
    QDialog::changeEvent(event);
}

void Tfrm_Send_SMS::updateCounter()
{
    lbl_Characters->setText(smsCounterText(memo_Message->toPlainText()));
}

void Tfrm_Send_SMS::send()
{
    act_Send->setEnabled(false);
    // currentText is whatever sits in the edit box, typed or picked. sendSms keeps only its digits
    // and, with showMessages true, tells the user how the send went.
    SmsService(m_context).sendSms(LookupComboBox_Cell->currentText(), memo_Message->toPlainText(),
                                  true);
    act_Send->setEnabled(true);
}

void openSendSmsWindow(AppContext& context, const SmsCandidates& candidates,
                       const QString& cellNumber, const QString& message)
{
    // The dialog lives on the stack, so it is destroyed as soon as execDialog returns.
    Tfrm_Send_SMS window(context);
    window.setCandidates(candidates);
    window.setCellNumber(cellNumber);
    window.setMessage(message);
    context.desktop.execDialog(window);
}

} // namespace kestrin
