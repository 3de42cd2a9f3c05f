#pragma once

// Lists over the real schema for the grid tests: a data module on a fresh
// database, a few clients, and reading back what a view shows.

#include "data/data_test_support.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

namespace kestrin::test {

inline int addClient(DataAccess& data, const QString& surname, const QString& name,
                     const QVariant& city)
{
    return insertRow(data, "TBL_CLIENT", "CLIENT_ID", "GEN_CLIENT_ID",
                     {{"SURNAME", surname}, {"NAME", name}, {"CITY", city}});
}

inline int clientCount(DataAccess& data)
{
    return test::sql(data).value("SELECT COUNT(*) FROM TBL_CLIENT").toInt();
}

// The texts of one column, top to bottom; group headings as "[heading]"
// followed by their rows.
inline QStringList shownTexts(const QAbstractItemModel& model, int column,
                              const QModelIndex& parent = {})
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, column, parent);
        if (model.rowCount(model.index(row, 0, parent)) > 0) {
            texts << u'[' + model.index(row, 0, parent).data().toString() + u']';
            texts << shownTexts(model, column, model.index(row, 0, parent));
        } else {
            texts << index.data().toString();
        }
    }
    return texts;
}

inline void clickHeader(QTreeView& view, int logicalColumn)
{
    QHeaderView* header = view.header();
    const int x =
        header->sectionViewportPosition(logicalColumn) + header->sectionSize(logicalColumn) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

inline void clickRow(QTreeView& view, const QModelIndex& index)
{
    view.scrollTo(index);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
}

} // namespace kestrin::test
