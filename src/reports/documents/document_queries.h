#pragma once

#include "reports/engine/template.h"

namespace kestrin::reports {

// The queries the job documents and statements declare. Money that the job's stored
// total columns would give is worked out on read, the way the job list does it.

// The one settings row; the insurer statement names its columns by the table.
QueryDef& addSettingsQuery(Template& report, bool qualified = false);

// The current job with its client, employee and insurer, linked to the job list.
enum class JobReportColumns { Quote, Outsurance };
QueryDef& addJobReportQuery(Template& report, JobReportColumns columns);

// A quote over the job report's query and the settings, fitting the page's width.
Template quoteDocument(const QString& name, const QString& caption, const QString& mainDataset,
                       JobReportColumns columns);

// The job's lines under the column names the insurer's own documents print.
QueryDef& addJobLinesQuery(Template& report);

// The current client's completed, unpaid jobs.
QueryDef& addClientJobsQuery(Template& report);

// The current insurer's unpaid invoices, each once.
QueryDef& addInsurerJobsQuery(Template& report);

} // namespace kestrin::reports
