#pragma once

#include "reports/engine/template.h"

namespace kestrin::reports {

// A job report's query: its select list, its FROM and JOIN lines, the column the filter
// box matches and the order. The WHERE clause is the same for every job report: the word
// alone on its line, then one condition per line, so the Show condition can take the
// WHERE line's place.
struct JobQuery {
    QStringList columns; // select items without their commas
    QStringList from;    // "FROM TBL_JOB_CARD", then the joins
    QString filterColumn;
    QString orderBy;
};

QueryDef& addJobQuery(Template& report, const JobQuery& query);

// The job list's columns: the job, its client (CLIENT_x), its employee, advert, insurer
// company and the job's other columns, but not its notes: a blob is read row by row, so
// only the notes report asks for it. The job's money is worked out from its lines
// (MATERIALS, LABOUR, CALLOUT, INVOICE_PRICE_EXCL and the tax rate here, the rest by
// addJobMoney), never read from the stored totals.
QStringList jobListColumns();

// INVOICE_PRICE (the lines' total less the job discount), VAT (also as TAX), INVOICE_PRICE_INCL and
// AMOUNT_DUE, each row worked out from INVOICE_PRICE_EXCL, DISCOUNT, TAX_PERCENTAGE,
// EXCESS and INSURANCE_PAYMENT. A row whose line total is null has none of them.
void addJobMoney(QueryDef& query);

// The common joins of the job list: client and insurer inner, the job's employee outer.
QStringList jobListJoins();

} // namespace kestrin::reports
