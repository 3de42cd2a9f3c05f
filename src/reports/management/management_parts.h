#pragma once

#include "reports/engine/template.h"

#include <QList>

namespace kestrin::reports {

// The frame every management report shares: A4 with 10 mm margins, the title in 20 point
// centred, sky-blue column captions in bold, detail rows in 10 point, counts and totals in
// bold italic, and the date and page number in the page footer.

inline const QString jobsDataset = QStringLiteral("qry_Job_Card");
inline const QColor captionSkyBlue = QColor(135, 206, 250);
inline const QColor groupSkyBlue = QColor(0, 191, 255);
inline const QColor groupGrey = QColor(128, 128, 128);

inline constexpr qreal portraitWidth = 718;   // 190 mm at 96 dpi
inline constexpr qreal landscapeWidth = 1046; // 277 mm

// Sums that print no digit before the point for amounts below one.
inline const QString sumMask = QStringLiteral("######################.00");

// One column: its caption (a second line under it when given) and what the detail row
// prints, a field "qry_Job_Card.FIELD" or an expression.
struct Column {
    QString caption;
    QString value;
    qreal x = 0;
    qreal width = 80;
    bool right = false;
    QString mask = {};
    QString captionBelow = {};
    bool stretch = false;
    ValueFormat format = ValueFormat::Auto;
};

// A total printed in a group footer or the summary at the given place.
struct Total {
    QString expression;
    qreal x = 0;
    qreal width = 100;
    QString mask = sumMask;
};

// A portrait or landscape report over qry_Job_Card with the report title band.
Template managementReport(const QString& name, const QString& title,
                          Orientation orientation = Orientation::Portrait, bool withTitle = true);
Band& addCaptions(Template& report, const QList<Column>& columns);
// The detail row; unless it always prints, it collapses while the summary flag is "Yes".
Band& addDetailRow(Template& report, const QList<Column>& columns, bool alwaysPrints = false);
// A group header printing its heading expression in bold italic of the given colour.
Band& addGroupHeading(Template& report, const QString& group, const QString& groupBy,
                      const QString& heading, const QColor& colour, bool italic = true);
// The count of rows ("3 Jobs") at the left and the totals, in bold (italic in groups).
Band& addGroupTotals(Template& report, const QString& group, const QList<Total>& totals,
                     const QColor& colour);
Band& addReportTotals(Template& report, const QList<Total>& totals);
// Date and time at the left, "Page No." and the page number at the right.
Band& addManagementFooter(Template& report);

bool isFieldReference(const QString& value);

} // namespace kestrin::reports
