#pragma once

#include <QAbstractProxyModel>
#include <QPersistentModelIndex>
#include <QStringList>

namespace kestrin {

// A flat list with one extra first row inviting the user to add a new record
// ("Add a new row"); the source's rows follow it.
class NewEntryRowModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit NewEntryRowModel(QString text, QObject* parent = nullptr);

    const QString& newEntryText() const { return m_text; }
    // Column headings to show instead of the source's; an empty one keeps the
    // source's.
    void setCaptions(const QStringList& captions) { m_captions = captions; }
    static bool isNewEntryRow(const QModelIndex& index)
    {
        return index.isValid() && index.row() == 0;
    }

    void setSourceModel(QAbstractItemModel* source) override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

private:
    void sourceLayoutAboutToChange();
    void sourceLayoutChanged();

    QString m_text;
    QStringList m_captions;
    QModelIndexList m_layoutProxy;
    QList<QPersistentModelIndex> m_layoutSource;
};

} // namespace kestrin
