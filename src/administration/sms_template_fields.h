#pragma once

#include <QPlainTextEdit>
#include <QTreeWidget>

class QMimeData;

namespace kestrin {

class Dataset;

// The MIME type of a job-list field name dragged onto an SMS template.
inline const QString jobFieldMimeType = QStringLiteral("application/x-kestrin-job-field");

// The fields of the job list ("Name" is the label, "Field Name" the name a template uses);
// pressing the mouse on a line starts dragging its field name.
class JobFieldList : public QTreeWidget {
    Q_OBJECT
public:
    explicit JobFieldList(QWidget* parent = nullptr);
    // One line per field of the job list, in the list's order.
    void fill(const Dataset& jobList);

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
};

// An SMS template memo: a dropped field name is put in square brackets in place of the
// selection, or at the caret when nothing is selected.
class SmsTemplateEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SmsTemplateEdit(QWidget* parent = nullptr);
    void insertFieldName(const QString& fieldName);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace kestrin
