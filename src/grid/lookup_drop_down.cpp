/*
 * A pick field made of a line edit and an arrow button, with a popup frame holding a tree view
 * over a chain of three models: a DatasetModel of the view's fields, a QSortFilterProxyModel that
 * filters it, and a NewEntryRowModel that adds the new-entry row in front. Only the key is stored;
 * the edit's text is always worked out again from the dataset row whose key field matches it.
 * Typing filters the list through the proxy, and choosing maps the popup row back through both
 * proxies to a dataset row. One event filter on the edit, the list and the popup routes keys
 * between them and restores the key's text whenever the popup hides.
 */
#include "lookup_drop_down.h"

#include "new_entry_model.h"

#include "dataset/dataset.h"
#include "dataset/dataset_model.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

namespace kestrin {

namespace {

// Caps the popup's height: with 30 rows only 12 rows of height are counted and the list scrolls
// the rest.
constexpr int visibleRows = 12;

} // namespace

LookupDropDown::LookupDropDown(Dataset* dataset, LookupView view, QWidget* parent)
    : QWidget(parent), m_dataset(dataset), m_view(std::move(view)), m_edit(new QLineEdit(this)),
      m_button(new QToolButton(this)), m_popup(new QFrame(this, Qt::Popup)),
      m_list(new QTreeView(m_popup))
{
    // Kept in column order: the fields feed the DatasetModel and the captions the new-entry
    // model's headers.
    QStringList fields, captions;
    for (const LookupColumn& column : std::as_const(m_view.columns)) {
        fields << column.fieldName;
        captions << column.caption;
    }
    // With no columns the display field stays empty, and displayTextOfRow then finds no field and
    // gives empty text.
    if (m_view.displayField.isEmpty() && !fields.isEmpty())
        m_view.displayField = fields.first();

    m_model = new DatasetModel(dataset, fields, this);
    m_filter = new QSortFilterProxyModel(this);
    m_filter->setSourceModel(m_model);
    // A key column of -1 makes the filter match the text in any column.
    m_filter->setFilterKeyColumn(-1);
    m_filter->setFilterCaseSensitivity(m_view.filterCase);
    m_rows = new NewEntryRowModel(m_view.newEntryText, this);
    m_rows->setSourceModel(m_filter);
    m_rows->setCaptions(captions);

    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setToolTip(tr("Show the list"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    setSizePolicy(m_edit->sizePolicy());

    m_popup->setFrameShape(QFrame::Box);
    m_popup->setLineWidth(1);
    auto* popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->addWidget(m_list);
    m_list->setModel(m_rows);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionsMovable(false);
    // A single column needs no header.
    m_list->setHeaderHidden(fields.size() < 2);

    // All three widgets share eventFilter, which tells them apart by the watched object.
    m_edit->installEventFilter(this);
    m_list->installEventFilter(this);
    m_popup->installEventFilter(this);

    connect(m_list, &QAbstractItemView::clicked, this, &LookupDropDown::choose);
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (isPopupVisible()) {
            hidePopup();
        } else {
            // The button opens the whole list, not the last typed filter.
            setFilterText({});
            showPopup();
        }
    });
    // textEdited comes only from user edits, so the setText calls in showKeyText do not filter the
    // list again.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        setFilterText(text);
        if (isPopupVisible())
            placePopup();
        else
            showPopup();
    });
    // Re-applied after resets and layout changes so the new-entry row keeps spanning all columns.
    connect(m_rows, &QAbstractItemModel::modelReset, this, &LookupDropDown::spanNewEntryRow);
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, &LookupDropDown::spanNewEntryRow);
    // A record added or renamed elsewhere shows at once.
    connect(dataset, &Dataset::structureChanged, this, [this] {
        // Only while closed, so a change elsewhere does not overwrite what the user is typing into
        // the open list.
        if (!isPopupVisible())
            showKeyText();
    });
    connect(dataset, &Dataset::rowChanged, this, [this] {
        if (!isPopupVisible())
            showKeyText();
    });
    spanNewEntryRow();
}

LookupDropDown::~LookupDropDown() = default;

QString LookupDropDown::text() const
{
    return m_edit->text();
}

void LookupDropDown::setKeyValue(const QVariant& key)
{
    m_key = key;
    showKeyText();
}

void LookupDropDown::showKeyText()
{
    // No matching row shows an empty box.
    const int row = datasetRowOfKey(m_key);
    m_edit->setText(row < 0 ? QString() : displayTextOfRow(row));
}

int LookupDropDown::datasetRowOfKey(const QVariant& key) const
{
    const Field* keyField = m_dataset->findField(m_view.keyField);
    // A null key, a missing key field or an inactive dataset all count as no row.
    if (key.isNull() || !keyField || !m_dataset->isActive())
        return -1;
    // Both sides pass through variantToText and the scan is linear; the first matching row wins.
    const QString wanted = variantToText(key);
    for (int row = 0; row < m_dataset->recordCount(); ++row)
        if (variantToText(m_dataset->rowValue(row, keyField->index())) == wanted)
            return row;
    return -1;
}

QString LookupDropDown::displayTextOfRow(int datasetRow) const
{
    const Field* field = m_dataset->findField(m_view.displayField);
    return field ? field->formatValue(m_dataset->rowValue(datasetRow, field->index())) : QString();
}

void LookupDropDown::setFilterText(const QString& text)
{
    m_filter->setFilterFixedString(text);
}

void LookupDropDown::spanNewEntryRow()
{
    m_list->setFirstColumnSpanned(0, {}, true);
}

bool LookupDropDown::isPopupVisible() const
{
    return m_popup->isVisible();
}

void LookupDropDown::showPopup()
{
    for (int c = 0; c < m_rows->columnCount(); ++c) {
        // A configured width above zero is used as it is; zero, negative, or a column past the
        // view's columns is sized to its contents.
        const int width = c < m_view.columns.size() ? m_view.columns[c].width : 0;
        if (width > 0)
            m_list->setColumnWidth(c, width);
        else
            m_list->resizeColumnToContents(c);
    }
    spanNewEntryRow();

    // The chosen record is where the list opens; otherwise the first record.
    const int keyRow = datasetRowOfKey(m_key);
    // The key row is mapped through both proxies; if the filter hides it, the index is invalid and
    // the fallback applies.
    QModelIndex current;
    if (keyRow >= 0)
        current = m_rows->mapFromSource(m_filter->mapFromSource(m_model->index(keyRow, 0)));
    if (!current.isValid())
        current = m_rows->index(m_rows->rowCount() > 1 ? 1 : 0, 0);
    m_list->setCurrentIndex(current);
    m_list->scrollTo(current);

    placePopup();
    m_popup->show();
    m_list->setFocus();
}

void LookupDropDown::placePopup()
{
    // Both frame sides, the scrollbar and 2 pixels of slack, plus every column: frame 1, scrollbar
    // 16 and columns 80 and 120 give 2+16+2+200 = 220, widened to the widget's own width if that
    // is larger.
    int width = 2 * m_popup->frameWidth() +
                m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list) + 2;
    for (int c = 0; c < m_rows->columnCount(); ++c)
        width += m_list->columnWidth(c);
    width = std::max(width, this->width());

    const int rowHeight = std::max(m_list->sizeHintForRow(0), fontMetrics().height() + 4);
    // Height grows with the row count up to visibleRows, then stops.
    const int rows = std::min(m_rows->rowCount(), visibleRows);
    const int header = m_list->isHeaderHidden() ? 0 : m_list->header()->sizeHint().height();
    const int height = 2 * m_popup->frameWidth() + header + rows * rowHeight + 4;

    // Opens below the widget; it flips above only when it would cross the screen's bottom and fits
    // above the top.
    QPoint at = mapToGlobal(QPoint(0, this->height()));
    if (const QScreen* screen = this->screen()) {
        const QRect space = screen->availableGeometry();
        if (at.y() + height > space.bottom() &&
            mapToGlobal(QPoint(0, 0)).y() - height >= space.top())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - height);
        // Pulled left so its right edge stays on screen, but never past the screen's left edge.
        at.setX(std::max(space.left(), std::min(at.x(), space.right() - width)));
    }
    m_popup->setGeometry(at.x(), at.y(), width, height);
}

void LookupDropDown::hidePopup()
{
    m_popup->hide();
}

void LookupDropDown::choosePopupRow(int row)
{
    choose(m_rows->index(row, 0));
}

void LookupDropDown::choose(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    if (NewEntryRowModel::isNewEntryRow(index)) {
        requestNewEntry();
        return;
    }
    const Field* keyField = m_dataset->findField(m_view.keyField);
    // Maps back through both proxies to the dataset row.
    const int row = m_filter->mapToSource(m_rows->mapToSource(index)).row();
    if (!keyField || row < 0)
        return;
    m_key = m_dataset->rowValue(row, keyField->index());
    // m_key is set first because hiding runs the Hide branch of eventFilter, which shows the key's
    // text.
    hidePopup();
    showKeyText();
    emit keyChosen(m_key, m_edit->text());
}

void LookupDropDown::requestNewEntry()
{
    // Closed before the signal so a window opened by the listener does not sit under the popup;
    // exceptions from listeners are logged, not passed on.
    hidePopup();
    try {
        emit newEntryRequested();
    } catch (const std::exception& error) {
        qWarning("Adding a new entry from the drop-down failed: %s", error.what());
    } catch (...) {
        qWarning("Adding a new entry from the drop-down failed");
    }
}

bool LookupDropDown::eventFilter(QObject* watched, QEvent* event)
{
    // Returns false so the popup still hides.
    if (watched == m_popup && event->type() == QEvent::Hide) {
        // Leaving the list without a choice puts the chosen record's text back.
        setFilterText({});
        showKeyText();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);

    if (watched == m_edit) {
        // F4 or Down opens a closed list; any other key, or these with the list open, goes to the
        // edit as normal.
        const bool opens = key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down);
        if (opens && !isPopupVisible()) {
            setFilterText({});
            showPopup();
            return true;
        }
        return false;
    }
    if (watched == m_list) {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose(m_list->currentIndex());
            return true;
        case Qt::Key_Escape:
        case Qt::Key_F4:
            hidePopup();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Navigation keys are left to the tree view itself.
            return false;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            // Tab takes the highlighted record as Enter does (the new-entry row only
            // closes the list), then moves on as Tab does from the box.
            const QModelIndex highlighted = m_list->currentIndex();
            // choose emits keyChosen, and a listener may delete this widget; the guard keeps
            // sendEvent off a freed edit.
            const QPointer<LookupDropDown> self(this);
            if (highlighted.isValid() && !NewEntryRowModel::isNewEntryRow(highlighted))
                choose(highlighted);
            else
                hidePopup();
            if (self)
                QApplication::sendEvent(m_edit, event);
            return true;
        }
        default:
            // Typing goes on in the box while the list is open, filtering as it goes.
            QApplication::sendEvent(m_edit, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrin
