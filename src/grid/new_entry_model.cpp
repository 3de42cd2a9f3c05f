/*
 * Puts a fixed first row in front of a flat source model, so a drop-down list always opens with
 * the invitation to add a record. Source row r appears here as row r + 1. mapToSource and
 * mapFromSource do that shift, and each structural signal of the source is forwarded with the same
 * offset. The invitation row answers data itself and maps to no source index. During a source
 * layout change, persistent indexes are saved as pairs of proxy and source positions and mapped
 * again once the source has settled.
 */
#include "new_entry_model.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

namespace kestrin {

NewEntryRowModel::NewEntryRowModel(QString text, QObject* parent)
    : QAbstractProxyModel(parent), m_text(std::move(text))
{
}

void NewEntryRowModel::setSourceModel(QAbstractItemModel* source)
{
    // The reset brackets the switch, so views never count rows of the old source against the new
    // one. The disconnect stops the old source's signals from reaching this model afterwards.
    beginResetModel();
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        // Source rows sit one lower here; the invitation row never moves.
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    // Example: source rows 2 to 4 about to be inserted are announced as proxy rows
                    // 3 to 5.
                    beginInsertRows({}, first + 1, last + 1);
                });
        // endInsertRows takes no arguments, so it closes the rows begun in the matching handler
        // above.
        connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    beginRemoveRows({}, first + 1, last + 1);
                });
        connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { beginResetModel(); });
        connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        // Column changes and moves do not happen in a flat dataset list; a reset
        // covers them.
        for (auto about : {&QAbstractItemModel::columnsAboutToBeInserted,
                           &QAbstractItemModel::columnsAboutToBeRemoved})
            connect(source, about, this, [this] { beginResetModel(); });
        for (auto done :
             {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(source, done, this, [this] { endResetModel(); });
        // A layout change moves rows without inserting or removing any, so persistent indexes are
        // mapped again by the two member handlers instead of a reset.
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
                &NewEntryRowModel::sourceLayoutAboutToChange);
        connect(source, &QAbstractItemModel::layoutChanged, this,
                &NewEntryRowModel::sourceLayoutChanged);
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                       const QList<int>& roles) {
                    // Both corners shift down one row; the invitation row is never part of a
                    // source change.
                    emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
                });
        connect(source, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation, int first, int last) {
                    // Vertical headers are not forwarded, because proxy row numbers sit one off
                    // from the source's and headerData answers only horizontal sections.
                    if (orientation == Qt::Horizontal)
                        emit headerDataChanged(orientation, first, last);
                });
    }
    endResetModel();
}

void NewEntryRowModel::sourceLayoutAboutToChange()
{
    // The signal goes out before the snapshot is taken. Each persistent proxy index is paired with
    // a persistent source index, which the source keeps current while it rearranges; the
    // invitation row pairs with an invalid one.
    emit layoutAboutToBeChanged();
    m_layoutProxy.clear();
    m_layoutSource.clear();
    for (const QModelIndex& index : persistentIndexList()) {
        m_layoutProxy << index;
        m_layoutSource << QPersistentModelIndex(mapToSource(index));
    }
}

void NewEntryRowModel::sourceLayoutChanged()
{
    QModelIndexList moved;
    for (qsizetype i = 0; i < m_layoutProxy.size(); ++i)
        moved << (isNewEntryRow(m_layoutProxy[i]) ? m_layoutProxy[i]
                                                  : mapFromSource(m_layoutSource[i]));
    changePersistentIndexList(m_layoutProxy, moved);
    // Cleared so the next layout change starts from empty lists.
    m_layoutProxy.clear();
    m_layoutSource.clear();
    emit layoutChanged();
}

QModelIndex NewEntryRowModel::index(int row, int column, const QModelIndex& parent) const
{
    // Bounds are checked against this model's counts, which include the invitation row.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex NewEntryRowModel::parent(const QModelIndex&) const
{
    return {};
}

int NewEntryRowModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Example: a source with 5 rows gives 6 here; with no source, only the invitation row remains.
    return 1 + (sourceModel() ? sourceModel()->rowCount() : 0);
}

int NewEntryRowModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // The invitation needs a cell even before the dataset has shown its columns.
    return std::max(1, sourceModel() ? sourceModel()->columnCount() : 0);
}

bool NewEntryRowModel::hasChildren(const QModelIndex& parent) const
{
    // The invitation row is always there, even when typing has filtered every
    // record out.
    return !parent.isValid();
}

QVariant NewEntryRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (!isNewEntryRow(index))
        return QAbstractProxyModel::data(index, role);
    // Only column 0 carries the invitation; the other cells of that row stay blank.
    if (index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_text;
    // The row is styled like a link: italic text in the palette's link colour.
    case Qt::FontRole: {
        QFont font;
        font.setItalic(true);
        return font;
    }
    case Qt::ForegroundRole:
        return QGuiApplication::palette().brush(QPalette::Link);
    default:
        return {};
    }
}

QVariant NewEntryRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Without a source there are no headings, even for the single column columnCount still
    // reports.
    if (!sourceModel() || orientation != Qt::Horizontal)
        return {};
    // Example: with captions {"", "Qty"}, section 0 keeps the source's heading and section 1 shows
    // "Qty". Sections past the end of the list also fall back, since value() returns an empty
    // string for them.
    if (role == Qt::DisplayRole && !m_captions.value(section).isEmpty())
        return m_captions.value(section);
    return sourceModel()->headerData(section, orientation, role);
}

Qt::ItemFlags NewEntryRowModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The invitation row can be chosen but not edited, and it never takes the source's flags.
    if (isNewEntryRow(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return QAbstractProxyModel::flags(index) | Qt::ItemNeverHasChildren;
}

QModelIndex NewEntryRowModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!sourceModel() || !proxyIndex.isValid() || isNewEntryRow(proxyIndex))
        return {};
    // Proxy row 1 is source row 0.
    return sourceModel()->index(proxyIndex.row() - 1, proxyIndex.column());
}

QModelIndex NewEntryRowModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    // Goes through index(), so a source position outside this model's counts maps to an invalid
    // index.
    return index(sourceIndex.row() + 1, sourceIndex.column());
}

} // namespace kestrin
