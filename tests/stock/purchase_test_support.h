#pragma once

// A supplier, items and locations for the purchase tests, and the purchase window driven
// through its commands and its lines grid.

#include "inventory_test_support.h"

#include "grid/editable_grid.h"
#include "stock/purchase_window.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QTableView>

namespace kestrin::test {

struct PurchaseFixture : AppFixture {
    int supplier = 0;
    int item = 0;
    int store = 0;

    // `defaultStore`: whether the one location is marked default.
    explicit PurchaseFixture(bool defaultStore = true, const QString& taxPercent = "14")
    {
        supplier = int(data.generatorValue(QStringLiteral("TBL_SUPPLIER_SUPPLIER_ID_GEN")));
        test::sql(*this).execute(
            QStringLiteral(
                "INSERT INTO TBL_SUPPLIER (SUPPLIER_ID, COMPANY, TELEPHONE, ADDRESS, "
                "SUBURB, CITY, EMAIL) VALUES (:ID, 'Pipe World', '021 555 0101', "
                "'12 Dock Road', 'Paarden Eiland', 'Cape Town', 'orders@pipeworld.test')"),
            {{"ID", supplier}});
        item = addItem(*this, "GEY150");
        store = addLocation(*this, "Main Store");
        if (defaultStore)
            test::sql(*this).execute(
                QStringLiteral("UPDATE TBL_LOCATION SET DEFAULT_LOCATION = 'Yes'"));
        test::sql(*this).execute(QStringLiteral("UPDATE TBL_SETTINGS SET TAX_PERCENTAGE = :RATE"),
                                 {{"RATE", taxPercent}});
        data.commit();
        data.rereadSettings();
        for (Dataset* dataset : {data.qry_Supplier, data.qry_Inventory, data.dt_Location})
            reopen(dataset);
    }

    QString one(const QString& sql) { return column(sql).value(0); }
};

inline void chooseSupplier(Tfrm_Purchases& w, const QString& company)
{
    w.supplierBox()->setCurrentIndex(w.supplierBox()->findText(company));
}

// A line typed into the grid: the item, then quantity, cost and discount; false when the
// line was refused.
inline bool addLine(Tfrm_Purchases& w, int item, const QString& quantity, const QString& cost,
                    const QString& discount = QStringLiteral("0"))
{
    Dataset& line = *w.lineGrid()->dataset();
    w.lineGrid()->startNewRow();
    if (line.state() != DatasetState::Insert)
        return false;
    line.field("INVENTORY_ID").setValue(item);
    line.field("QUANTITY").setAsString(quantity);
    line.field("COST_PRICE").setAsString(cost);
    line.field("ITEM_DISCOUNT").setAsString(discount);
    return w.lineGrid()->storePendingRow();
}

// Ticks or clears the Delivered box of a line as a click on it does.
inline bool tickDelivered(Tfrm_Purchases& w, int row, bool ticked)
{
    QAbstractItemModel* model = w.lineGrid()->view()->model();
    int column = -1;
    for (int c = 0; c < w.lineGrid()->columns().size(); ++c)
        if (w.lineGrid()->columns()[c].fieldName == QLatin1String("DELIVERED"))
            column = c;
    return model->setData(model->index(row, column), ticked ? Qt::Checked : Qt::Unchecked,
                          Qt::CheckStateRole);
}

} // namespace kestrin::test
