/*
 * Supports dragging job-list field names into SMS templates. JobFieldList shows one line per
 * dataset field with its label and name. When a line is dragged, it packages that field's name
 * under jobFieldMimeType. SmsTemplateEdit accepts that MIME type and inserts the name in square
 * brackets at its own caret. It passes every other drag to the ordinary plain text edit.
 */
#include "sms_template_fields.h"

#include "dataset/dataset.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>

namespace kestrin {

JobFieldList::JobFieldList(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Field Name")});
    setRootIsDecorated(false);
    setDragEnabled(true);
    // With DragOnly the list is a drag source only and never accepts drops itself.
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setMinimumWidth(300);
}

void JobFieldList::fill(const Dataset& jobList)
{
    // Refilling replaces the earlier lines instead of adding to them.
    clear();
    for (int i = 0; i < jobList.fieldCount(); ++i) {
        const Field& field = jobList.fieldAt(i);
        auto* item = new QTreeWidgetItem(this, {field.label(), field.name()});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
}

QStringList JobFieldList::mimeTypes() const
{
    return {jobFieldMimeType};
}

QMimeData* JobFieldList::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    // With no items there is nothing to drag, so no MIME data is produced.
    if (items.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // Only the first item is used, and single selection allows only one anyway. Column 1 holds the
    // field name, not the label; it is encoded as UTF-8 and decoded the same way in dropEvent.
    data->setData(jobFieldMimeType, items.first()->text(1).toUtf8());
    return data;
}

SmsTemplateEdit::SmsTemplateEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setAcceptDrops(true);
}

void SmsTemplateEdit::insertFieldName(const QString& fieldName)
{
    setFocus(Qt::OtherFocusReason);
    // The caret and selection stay where the user left them; the drop point does not move them.
    QTextCursor cursor = textCursor();
    // For example, dropping CUSTOMER inserts "[CUSTOMER]" at the caret or in place of any selected
    // text.
    cursor.insertText(QStringLiteral("[") + fieldName + QStringLiteral("]"));
    setTextCursor(cursor);
}

void SmsTemplateEdit::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepting the field type here and in dragMoveEvent keeps the drop allowed across the whole
    // editor.
    if (event->mimeData()->hasFormat(jobFieldMimeType))
        event->acceptProposedAction();
    else
        QPlainTextEdit::dragEnterEvent(event);
}

void SmsTemplateEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(jobFieldMimeType))
        event->acceptProposedAction();
    else
        QPlainTextEdit::dragMoveEvent(event);
}

void SmsTemplateEdit::dropEvent(QDropEvent* event)
{
    // Drags of any other format, such as plain text, get the default drop behaviour.
    if (!event->mimeData()->hasFormat(jobFieldMimeType)) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    insertFieldName(QString::fromUtf8(event->mimeData()->data(jobFieldMimeType)));
    event->acceptProposedAction();
}

} // namespace kestrin
