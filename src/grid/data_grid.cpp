/*
 * Shows a dataset in a tree view through a chain of models: the dataset model, a sort model over
 * it, and a grouping model over that. Each view row therefore maps back to a dataset row through
 * grouping and then sorting. The selection and the dataset's current row follow each other:
 * showCurrentRow() pushes the dataset row into the view under a syncing flag, and
 * currentRowSelected() moves the dataset only while that flag is clear. Column order, widths and
 * visibility live in the header. The widths of hidden columns, and the extra indent on the first
 * shown column, are kept aside so the widths reported stay the user's. The filter is kept both as
 * conditions and as SQL text, and filterChanged() carries the SQL out.
 */
#include "data_grid.h"

#include "filter_editor_dialog.h"
#include "grid_sort_model.h"
#include "grouping_model.h"

#include "dataset/dataset.h"
#include "dataset/dataset_model.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTreeView>
#include <QVBoxLayout>

namespace kestrin {

struct DataGrid::Private {
    // Sorts the dataset model. The grouping model is built on this one, so its rows are sorted
    // rows.
    GridSortModel* sorted = nullptr;
    GroupingModel* grouped = nullptr;
    // Widths of hidden columns, for when they are shown again and for the stored
    // layout.
    QHash<QString, int> hiddenWidths;
    // Grouped rows are indented inside the first column shown; that column is
    // widened by the indent meanwhile, so the user's widths (and the stored ones)
    // stay what they were.
    QString indentedField;
    // The conditions behind m_filterSql. They are empty after setFilterSql(), which sets SQL
    // without conditions.
    GridFilter filter;
    // A QPointer because the editor deletes itself on close. It then reads null again, and
    // editFilter() opens a new editor.
    QPointer<FilterEditorDialog> editor;
    // The menu also deletes itself on close; createHeaderMenu() deletes one that is still open
    // before making another.
    QPointer<QMenu> headerMenu;
    // Set while showCurrentRow() moves the selection, so that selection change is not fed back
    // into the dataset.
    bool syncing = false;
};

DataGrid::DataGrid(Dataset* dataset, const QStringList& fieldNames, QWidget* parent)
    : QWidget(parent), m_dataset(dataset), m_model(new DatasetModel(dataset, fieldNames, this)),
      m_view(new QTreeView(this)), m_footer(new QLabel(this)), d(std::make_unique<Private>())
{
    d->sorted = new GridSortModel(m_model, this);
    d->grouped = new GroupingModel(d->sorted, fieldNames, this);

    m_view->setModel(d->grouped);
    // Expanders are switched on by groupBy() and setDetailRows() once there is something to
    // expand.
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setAlternatingRowColors(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // indentOf() and updateIndentation() widen the first shown column by this amount.
    m_view->setIndentation(16);

    QHeaderView* header = m_view->header();
    header->setSectionsMovable(true);
    header->setFirstSectionMovable(true);
    // Widths are the user's; a one-column list simply fills the grid.
    header->setStretchLastSection(fieldNames.size() == 1);
    header->setSortIndicatorClearable(true);
    // Without this, switching sorting on would sort by the first column at once.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);
    // Moving a section can change which column is shown first, so the indent and the detail column
    // map are redone.
    connect(header, &QHeaderView::sectionMoved, this, &DataGrid::columnsRearranged);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& at) {
        // A click outside every section gives -1 and so an empty field name, which leaves the
        // menu's Group action disabled.
        const int column = header->logicalIndexAt(at);
        QMenu* menu =
            createHeaderMenu(column < 0 ? QString() : d->grouped->fieldNames().value(column));
        menu->popup(header->mapToGlobal(at));
    });

    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->setContentsMargins(4, 2, 4, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    // A reset collapses every row, so the headings are spanned and expanded again here.
    connect(d->grouped, &QAbstractItemModel::modelReset, this, &DataGrid::afterModelReset);
    connect(dataset, &Dataset::currentChanged, this, &DataGrid::showCurrentRow);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &DataGrid::currentRowSelected);
    // Double-clicks on headings and other rows without a dataset row are ignored.
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (datasetRow(index) >= 0)
            emit rowDoubleClicked();
    });
    afterModelReset();
}

DataGrid::~DataGrid() = default;

GroupingModel* DataGrid::viewModel() const
{
    return d->grouped;
}

const QStringList& DataGrid::fieldNames() const
{
    return d->grouped->fieldNames();
}

QString DataGrid::footerText() const
{
    // An inactive dataset is shown as 0 records.
    return QStringLiteral("%1 Records").arg(m_dataset->isActive() ? m_dataset->recordCount() : 0);
}

void DataGrid::updateFooter()
{
    m_footer->setText(footerText());
}

// ---------------------------------------------------------------------------------------
// rows

int DataGrid::datasetRow(const QModelIndex& viewIndex) const
{
    // A negative sorted row, such as a heading's, has no dataset row.
    const int sortedRow = d->grouped->sortedRow(viewIndex);
    if (sortedRow < 0)
        return -1;
    // The sorted row is taken at column 0 and mapped to the dataset model; only its row is used.
    return d->sorted->mapToSource(d->sorted->index(sortedRow, 0)).row();
}

QModelIndex DataGrid::viewIndex(int datasetRow) const
{
    // An out-of-range row, or a model with no columns, gives an invalid index, which
    // showCurrentRow() turns into an empty selection.
    if (datasetRow < 0 || datasetRow >= m_model->rowCount() || m_model->columnCount() == 0)
        return {};
    const QModelIndex sorted = d->sorted->mapFromSource(m_model->index(datasetRow, 0));
    // The cursor sits in the first column shown, so scrolling to it keeps the
    // view still.
    int column = 0;
    // The header is scanned in visual order for the first section that is not hidden. If every
    // section is hidden, the column stays 0.
    for (int visual = 0; visual < m_view->header()->count(); ++visual) {
        const int logical = m_view->header()->logicalIndex(visual);
        if (!m_view->header()->isSectionHidden(logical)) {
            column = logical;
            break;
        }
    }
    return d->grouped->indexOfSortedRow(sorted.row(), column);
}

void DataGrid::afterModelReset()
{
    // Headings open, detail rows closed until the user opens them.
    if (d->grouped->isGrouped()) {
        for (int row = 0; row < d->grouped->rowCount(); ++row) {
            m_view->setFirstColumnSpanned(row, {}, true);
            m_view->expand(d->grouped->index(row, 0));
        }
    }
    showCurrentRow();
    updateFooter();
}

void DataGrid::showCurrentRow()
{
    // The guard resets the flag on every return, including the early one below.
    QScopedValueRollback guard(d->syncing, true);
    const QModelIndex index = m_dataset->isActive() ? viewIndex(m_dataset->recNo()) : QModelIndex();
    if (!index.isValid()) {
        m_view->selectionModel()->clear();
        return;
    }
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

void DataGrid::currentRowSelected(const QModelIndex& current)
{
    if (d->syncing)
        return;
    const int row = datasetRow(current);
    // No move happens for a heading, an inactive dataset, or the row the dataset is already on.
    if (row < 0 || !m_dataset->isActive() || row == m_dataset->recNo())
        return;
    try {
        m_dataset->moveTo(row);
    } catch (...) {
        // The dataset stayed where it was; so does the selection, and the error
        // goes on to whoever shows it.
        showCurrentRow();
        // The error is rethrown to the caller after the selection has been put back.
        throw;
    }
}

// ---------------------------------------------------------------------------------------
// columns

int DataGrid::logicalColumn(const QString& fieldName) const
{
    return d->grouped->columnOf(fieldName);
}

// Example: visual order A (hidden), B, C gives B, C, A.
QStringList DataGrid::columnOrder() const
{
    const QHeaderView* header = m_view->header();
    QStringList shown, hidden;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        (header->isSectionHidden(logical) ? hidden : shown) << fieldNames().value(logical);
    }
    return shown + hidden;
}

void DataGrid::moveColumn(const QString& fieldName, int toVisualIndex)
{
    const int logical = logicalColumn(fieldName);
    QHeaderView* header = m_view->header();
    if (logical < 0 || toVisualIndex < 0 || toVisualIndex >= header->count())
        return;
    // moveSection() works on visual indexes, so the logical column is converted first.
    header->moveSection(header->visualIndex(logical), toVisualIndex);
}

void DataGrid::setColumnWidth(const QString& fieldName, int width)
{
    const int logical = logicalColumn(fieldName);
    if (logical < 0 || width <= 0)
        return;
    // The stored widths and indentedField are keyed by the name as listed in fieldNames().
    const QString field = fieldNames().value(logical);
    if (m_view->header()->isSectionHidden(logical))
        d->hiddenWidths.insert(field, width);
    else
        m_view->header()->resizeSection(logical, width + indentOf(field));
}

int DataGrid::columnWidth(const QString& fieldName) const
{
    const int logical = logicalColumn(fieldName);
    if (logical < 0)
        return 0;
    const QString field = fieldNames().value(logical);
    const QHeaderView* header = m_view->header();
    if (header->isSectionHidden(logical))
        return d->hiddenWidths.value(field, header->defaultSectionSize());
    return header->sectionSize(logical) - indentOf(field);
}

int DataGrid::indentOf(const QString& field) const
{
    return field == d->indentedField ? m_view->indentation() : 0;
}

void DataGrid::columnsRearranged()
{
    updateIndentation();
    updateDetailColumns();
}

// Detail rows fill the columns shown from the left, so moving or hiding a column
// never hides a detail value.
void DataGrid::updateDetailColumns()
{
    if (!d->grouped->hasDetailRows())
        return;
    const QHeaderView* header = m_view->header();
    // The map is indexed by logical column, with -1 for hidden columns. Example: logical A=0, B=1,
    // C=2 shown as C, A (hidden), B gives [-1, 1, 0].
    std::vector<int> detailOf(size_t(header->count()), -1);
    int next = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            detailOf[size_t(logical)] = next++;
    }
    d->grouped->setDetailColumns(std::move(detailOf));
    // Repaints so the detail rows are drawn with the new map.
    m_view->viewport()->update();
}

void DataGrid::updateIndentation()
{
    QString first;
    // Rows under a heading or with an expander are indented.
    if (d->grouped->isGrouped() || d->grouped->hasDetailRows()) {
        const QStringList shown = columnOrder();
        // columnOrder() puts hidden columns last, so its first entry is hidden only when no column
        // is shown; then nothing is indented.
        if (!shown.isEmpty() && isColumnVisible(shown.first()))
            first = shown.first();
    }
    // When the indented column is unchanged, the widths are left alone so the indent is never
    // added twice.
    if (first == d->indentedField)
        return;
    QHeaderView* header = m_view->header();
    const int indent = m_view->indentation();
    const int old = logicalColumn(d->indentedField);
    // The indent is taken off the old column, leaving it at least 1 pixel wide.
    if (old >= 0 && !header->isSectionHidden(old))
        header->resizeSection(old, std::max(1, header->sectionSize(old) - indent));
    d->indentedField = first;
    const int now = logicalColumn(first);
    if (now >= 0)
        header->resizeSection(now, header->sectionSize(now) + indent);
}

void DataGrid::setColumnVisible(const QString& fieldName, bool visible)
{
    const int logical = logicalColumn(fieldName);
    QHeaderView* header = m_view->header();
    // Nothing happens for an unknown field or a column already in the asked state.
    if (logical < 0 || header->isSectionHidden(logical) == !visible)
        return;
    const QString field = fieldNames().value(logical);
    if (visible) {
        header->showSection(logical);
        // The width saved when the column was hidden is restored and dropped from the hash.
        if (d->hiddenWidths.contains(field))
            header->resizeSection(logical, d->hiddenWidths.take(field));
    } else {
        // The saved width already excludes the indent. The indent is therefore forgotten rather
        // than taken off, and columnsRearranged() then widens the new first column.
        d->hiddenWidths.insert(field, columnWidth(field));
        if (field == d->indentedField)
            d->indentedField.clear();
        header->hideSection(logical);
    }
    columnsRearranged();
    // The current index may have sat in the column just hidden, so it is placed again.
    showCurrentRow();
}

bool DataGrid::isColumnVisible(const QString& fieldName) const
{
    const int logical = logicalColumn(fieldName);
    return logical >= 0 && !m_view->header()->isSectionHidden(logical);
}

// ---------------------------------------------------------------------------------------
// sorting and grouping

void DataGrid::sortBy(const QString& fieldName, Qt::SortOrder order)
{
    // Through the header, so the indicator and a later click agree with it.
    m_view->header()->setSortIndicator(logicalColumn(fieldName), order);
}

QString DataGrid::sortField() const
{
    // With no sort indicator the section is -1, and value() gives an empty name.
    return fieldNames().value(m_view->header()->sortIndicatorSection());
}

Qt::SortOrder DataGrid::sortOrder() const
{
    return m_view->header()->sortIndicatorOrder();
}

void DataGrid::groupBy(const QString& fieldName)
{
    d->grouped->setGroupField(fieldName);
    // Expanders are shown when there are headings or detail rows to open.
    m_view->setRootIsDecorated(d->grouped->isGrouped() || d->grouped->hasDetailRows());
    updateIndentation();
}

void DataGrid::setRowForeground(std::function<QVariant(int datasetRow)> colourOf)
{
    d->grouped->setRowForeground(std::move(colourOf));
}

void DataGrid::setDetailRows(Dataset* detail, const QString& linkField,
                             const QStringList& detailFields)
{
    d->grouped->setDetailRows(detail, linkField, detailFields);
    m_view->setRootIsDecorated(d->grouped->isGrouped() || d->grouped->hasDetailRows());
    updateIndentation();
    updateDetailColumns();
}

QString DataGrid::groupField() const
{
    return d->grouped->groupField();
}

QMenu* DataGrid::createHeaderMenu(const QString& fieldName)
{
    // Only one header menu exists at a time.
    delete d->headerMenu;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    d->headerMenu = menu;

    const QHeaderView* header = m_view->header();
    int shown = 0;
    // Counts the shown columns, so the last one cannot be unticked.
    for (int logical = 0; logical < header->count(); ++logical)
        shown += header->isSectionHidden(logical) ? 0 : 1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const QString field = fieldNames().value(logical);
        QAction* tick = menu->addAction(d->grouped->headerData(logical, Qt::Horizontal).toString());
        tick->setCheckable(true);
        tick->setChecked(!header->isSectionHidden(logical));
        // The last column shown stays: a list without columns cannot be clicked on.
        tick->setEnabled(!tick->isChecked() || shown > 1);
        connect(tick, &QAction::toggled, this,
                [this, field](bool on) { setColumnVisible(field, on); });
    }
    menu->addSeparator();
    QAction* group = menu->addAction(tr("Group by this column"));
    // Disabled for a click outside the columns, or on the column already grouped by (compared
    // case-insensitively).
    group->setEnabled(logicalColumn(fieldName) >= 0 &&
                      groupField().compare(fieldName, Qt::CaseInsensitive) != 0);
    connect(group, &QAction::triggered, this, [this, fieldName] { groupBy(fieldName); });
    QAction* ungroup = menu->addAction(tr("Ungroup"));
    ungroup->setEnabled(d->grouped->isGrouped());
    connect(ungroup, &QAction::triggered, this, [this] { groupBy({}); });
    return menu;
}

// ---------------------------------------------------------------------------------------
// filter

void DataGrid::setFilterSql(const QString& sql)
{
    // SQL set directly carries no conditions, so the editor starts empty and storeLayout() keeps
    // no filter.
    d->filter = {};
    m_filterSql = sql;
}

const GridFilter& DataGrid::filter() const
{
    return d->filter;
}

void DataGrid::setFilter(const GridFilter& filter)
{
    // The SQL is written first so a FilterError leaves both the conditions and the SQL unchanged.
    // No filterChanged() is emitted here.
    const QString sql = filter.toSql(filterColumns());
    d->filter = filter;
    m_filterSql = sql;
}

QList<FilterColumn> DataGrid::filterColumns() const
{
    return kestrin::filterColumns(*m_dataset, fieldNames());
}

void DataGrid::editFilter()
{
    // Only one editor exists at a time; a second call brings it to the front.
    if (d->editor) {
        d->editor->raise();
        return;
    }
    // The editor starts from the current conditions, not from m_filterSql.
    auto* editor = new FilterEditorDialog(filterColumns(), d->filter, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    d->editor = editor;
    // Only OK applies the filter, and filterChanged() is emitted even when the SQL is unchanged.
    connect(editor, &QDialog::accepted, this, [this, editor] {
        d->filter = editor->filter();
        m_filterSql = editor->filterSql();
        emit filterChanged(m_filterSql);
    });
    // open() shows the dialog window-modal and returns at once; the result arrives through
    // accepted().
    editor->open();
}

FilterEditorDialog* DataGrid::filterEditor() const
{
    return d->editor;
}

void DataGrid::clearFilter()
{
    // filterChanged() is emitted even when the list was already unfiltered.
    d->filter = {};
    m_filterSql.clear();
    emit filterChanged(m_filterSql);
}

void DataGrid::applyFilter(const GridFilter& filter, const QString& sql)
{
    // Unlike clearFilter(), this emits only when the SQL text actually differs.
    const bool changed = sql != m_filterSql;
    d->filter = filter;
    m_filterSql = sql;
    if (changed)
        emit filterChanged(m_filterSql);
}

} // namespace kestrin
