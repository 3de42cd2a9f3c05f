/*
 * Builds the Inventory Per Location report. One query sums each stock item's delivered movements
 * per location, limited by the FILTER pattern on the location name, and the bands print the
 * results under a heading for each location. Bands are added in print order: captions, the
 * location group header, the detail row and the page footer. No totals band is added, so no row
 * count is printed.
 */
#include "reports/management/management_parts.h"
#include "reports/management/management_templates.h"

namespace kestrin::reports {

using namespace Qt::StringLiterals;

Template inventoryPerLocationTemplate()
{
    Template t = managementReport(u"Tfrm_rep_Inv_Per_Loc"_s, u"Inventory Per Location"_s);
    // Stock on hand from the delivered movements only: "In" adds, "Out" takes away.
    t.addQuery(jobsDataset)
        .lines({u"SELECT"_s,
                u"  Coalesce(SUM(CASE IN_OUT WHEN 'In' THEN QUANTITY WHEN 'Out' THEN QUANTITY "
                u"*-1 END),0) AS ACTUAL_QOH,"_s,
                u"  TBL_LOCATION.LOCATION,"_s, u"  TBL_INVENTORY.STOCK_CODE,"_s,
                u"  TBL_INVENTORY.DESCRIPTION"_s, u"FROM TBL_INV_TRANS"_s,
                u"INNER JOIN TBL_LOCATION ON (TBL_INV_TRANS.LOCATION_ID = "
                u"TBL_LOCATION.LOCATION_ID)"_s,
                u"INNER JOIN TBL_INVENTORY ON (TBL_INV_TRANS.INVENTORY_ID = "
                u"TBL_INVENTORY.INVENTORY_ID)"_s,
                u"WHERE"_s, u"  TBL_INV_TRANS.DELIVERED = 'Yes' AND"_s,
                u"  TBL_LOCATION.LOCATION LIKE :FILTER"_s,
                u"GROUP BY TBL_LOCATION.LOCATION, TBL_INVENTORY.STOCK_CODE, "
                u"TBL_INVENTORY.DESCRIPTION"_s,
                u"ORDER BY TBL_LOCATION.LOCATION, TBL_INVENTORY.STOCK_CODE, "
                u"TBL_INVENTORY.DESCRIPTION"_s})
        .parameter(u"FILTER"_s);
    // ACTUAL_QOH nets the movements: In 10 and Out 3 give 7. An IN_OUT of any other value adds
    // nothing, and Coalesce turns an all-null sum into 0. The Quantity column prints it with
    // ValueFormat::Plain instead of the Auto default.
    const QList<Column> columns = {
        {.caption = u"Stock Code"_s, .value = u"qry_Job_Card.STOCK_CODE"_s, .x = 0, .width = 120},
        {.caption = u"Description"_s,
         .value = u"qry_Job_Card.DESCRIPTION"_s,
         .x = 124,
         .width = 450,
         .stretch = true},
        {.caption = u"Quantity"_s,
         .value = u"qry_Job_Card.ACTUAL_QOH"_s,
         .x = 578,
         .width = 140,
         .right = true,
         .format = ValueFormat::Plain},
    };
    addCaptions(t, columns);
    // The location is both the group break and the printed heading. The query orders by location
    // first, so each location's rows arrive together.
    addGroupHeading(t, u"Location"_s, u"qry_Job_Card.LOCATION"_s, u"qry_Job_Card.LOCATION"_s,
                    groupSkyBlue);
    addDetailRow(t, columns, true); // stock lines print whatever the summary flag says
    addManagementFooter(t);
    return t;
}

} // namespace kestrin::reports
