#pragma once

#include "reports/engine/document.h"

#include <QString>

namespace kestrin {
class DataAccess;
}

namespace kestrin::reports {

// The documents printed for the job current in the data module, and the statements of
// the current client and insurer. Each call builds a fresh template, reads the database
// as it stands and lays the document out. Database errors propagate as db::DatabaseError.

enum class JobDocument { None, JobCard, Quote, TaxInvoice, Outsurance };

// The document that belongs to a job: by its document type, an invoice for the insurer's
// own documents when the job's switch says so.
JobDocument jobDocumentFor(const QString& docType, const QString& outsurance);
// The same for the current job of the job list and record.
JobDocument currentJobDocument(DataAccess& data);

Document prepareJobCard(DataAccess& data);
Document prepareQuote(DataAccess& data);
// The tax invoice, or for a job with the insurer switch on, the insurer's own invoice and
// assessment report as one document.
Document prepareTaxInvoice(DataAccess& data);
Document prepareOutsuranceDocuments(DataAccess& data);
// What jobDocument says; an empty document for JobDocument::None.
Document prepareJobDocument(DataAccess& data, JobDocument document);

// The client current in the client list: completed, unpaid jobs.
Document prepareClientStatement(DataAccess& data, bool summaryOnly = false);
// The insurer current in the insurer record: unpaid invoices.
Document prepareInsurerStatement(DataAccess& data, bool summaryOnly = false);

} // namespace kestrin::reports
