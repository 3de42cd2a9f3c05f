#pragma once

#include "reports/engine/template.h"

#include <QStringList>

namespace kestrin::reports {

// Who a quote or invoice is addressed to: a job for the insurer named "Private" goes to
// the client (company, or surname and name; postal address, or the street address), any
// other job to its insurer.
inline const QString clientName = QStringLiteral(
    "IF(qry_Job_Card_Report.CLIENT_COMPANY = '',qry_Job_Card_Report.CLIENT_SURNAME + ', ' + "
    "qry_Job_Card_Report.CLIENT_NAME, qry_Job_Card_Report.CLIENT_COMPANY)");
inline const QString clientStreetAddress = QStringLiteral(
    "qry_Job_Card_Report.CLIENT_ADDRESS + ' ' + qry_Job_Card_Report.CLIENT_SUBURB + ' ' + "
    "qry_Job_Card_Report.CLIENT_CITY");
inline const QString billToName = QStringLiteral(
    "IF(qry_Job_Card_Report.INSURER_COMPANY = 'Private',IF(qry_Job_Card_Report.CLIENT_COMPANY "
    "= '',qry_Job_Card_Report.CLIENT_SURNAME + ', ' + qry_Job_Card_Report.CLIENT_NAME, "
    "qry_Job_Card_Report.CLIENT_COMPANY), qry_Job_Card_Report.INSURER_COMPANY)");
inline const QString billToAddress = QStringLiteral(
    "IF(qry_Job_Card_Report.INSURER_COMPANY = "
    "'Private',IF(qry_Job_Card_Report.Client_Postal_Address_String = "
    "'',qry_Job_Card_Report.CLIENT_ADDRESS + '   ' +qry_Job_Card_Report.CLIENT_SUBURB + '   ' + "
    "qry_Job_Card_Report.CLIENT_CITY, qry_Job_Card_Report.Client_Postal_Address_String), "
    "qry_Job_Card_Report.Insurer_Postal_Address_String)");
inline const QString billToTaxNumber = QStringLiteral(
    "IF(qry_Job_Card_Report.INSURER_COMPANY = 'Private',qry_Job_Card_Report.CLIENT_VAT_REG, "
    "qry_Job_Card_Report.INSURER_VAT_NO)");

// The six columns of a document's item list: code, description (stretching), quantity,
// discount, price and total, the money ones as money.
void addItemCaptions(Band& band, qreal y, const QStringList& captions);
void addItemColumns(Band& band, const QString& dataset, const QStringList& fields);

// Right-aligned captioned totals, 18 pixels apart; "Amount Due" in bold blue between
// rules. Returns the y below the last one.
struct TotalLine {
    QString caption;
    QString reference;
};
qreal addTotals(Band& band, qreal y, const QList<TotalLine>& totals, qreal step = 18);

} // namespace kestrin::reports
