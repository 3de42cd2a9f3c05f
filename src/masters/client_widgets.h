#pragma once

#include <QObject>
#include <QPair>
#include <QString>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace kestrin {

struct AppContext;
class Dataset;

// Kept apart: other windows of this folder have helpers of the same names.
namespace client_ui {

// Refills a combo's items with the distinct stored values each time the focus enters it,
// so what users typed before is offered next time.
void fillOnEntry(AppContext& context, QComboBox* combo, const QString& select,
                 const QString& column);

// A required field inside a highlighted border; returns the frame to lay out in its place.
QWidget* requiredFrame(QWidget* field);
// The legend that explains the border.
QLabel* requiredLegend(QWidget* parent);

// A field with a "..." button beside it; returns the row holding both.
QWidget* withEllipsis(QWidget* field, QToolButton* button);

// Column captions of a shared dataset's lists.
void labelColumns(Dataset* dataset, const QList<QPair<QString, QString>>& labels);

// A pick list (non-editable combo) over one column of a lookup dataset that stores the
// chosen text in a field of another. The items follow the lookup dataset, so a value
// added through the "..." button is offered at once; the stored text stays selectable
// even after it was removed from the lookup list.
class PickList : public QObject {
    Q_OBJECT
public:
    PickList(QComboBox* combo, Dataset* lookup, const QString& lookupField, Dataset* target,
             const QString& targetField);
    void refill();

private:
    void showStored();

    QComboBox* m_combo;
    Dataset* m_lookup;
    QString m_lookupField;
    Dataset* m_target;
    QString m_targetField;
};

} // namespace client_ui
} // namespace kestrin
