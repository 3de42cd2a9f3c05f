#pragma once

#include "reports/engine/template.h"

namespace kestrin::reports {

// The job documents and the two statements, each a fresh template per run.
Template jobCardTemplate();          // Tfrm_rep_Job_Card
Template quoteTemplate();            // Tfrm_rep_Quote: quote and tax invoice
Template outsuranceQuoteTemplate();  // Tfrm_rep_Outsurance_Quote
Template outsuranceReportTemplate(); // Tfrm_rep_Outsurance_Report
// With summaryOnly the detail rows collapse while the group totals still print.
Template statementTemplate(bool summaryOnly = false);        // Tfrm_rep_Statement
Template insurerStatementTemplate(bool summaryOnly = false); // Tfrm_rep_Insurer_Statement

// Items the preparing operations change.
inline const QString documentDateItem = QStringLiteral("QRDBText_Date");
inline const QString termsItem = QStringLiteral("QRDBRichText_Terms");

} // namespace kestrin::reports
