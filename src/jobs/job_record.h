#pragma once

#include "jobs/rules/job_record_rules.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <stdexcept>

namespace kestrin {

class DataAccess;
class Dataset;
struct AppContext;

// The job record's work on the database, done on dt_Job_Card. The job card window calls
// these and only shows what they return.

// The next free job number. A generator left behind by imported or hand-keyed jobs is
// moved past the highest job instead of handing out a number that is taken.
qint64 drawJobNumber(DataAccess& data);
// Steps the job number generator back once: a new job that was cancelled gives its
// number back.
void giveBackJobNumber(DataAccess& data);

// Starts a new job in dt_Job_Card with a fresh number, made by the logged-in user.
// Returns the number.
qint64 beginNewJob(AppContext& context);
// Drops the pending change of the job record and everything uncommitted with it; a new
// job's number goes back to the generator.
void cancelJobRecord(DataAccess& data);

// "Q" + next quote number, "INV" + next invoice number (the settings letters). Not for
// ToJobCard, whose number is the job number.
QString drawDocumentNumber(DataAccess& data, JobConversion conversion);

int jobLineCount(DataAccess& data, const QVariant& jobCardId);
// Every line of the job delivered: the stock leaves the storeroom with the invoice.
void markJobLinesDelivered(DataAccess& data, const QVariant& jobCardId);

// Empty money boxes to 0, a missing document type to "Job Card", OPTIONS 6 unless the
// reminder box reads "0". The record must be editing.
void normaliseJobRecord(Dataset& job, const QString& reminderText);
// Writes the editing job record: booked date from the booked time, post, commit, and the
// calendar opened again (New closes it).
void storeJobRecord(DataAccess& data);

// A store the database refused, with the text the user is shown.
class JobStoreError : public std::runtime_error {
public:
    JobStoreError() : std::runtime_error(jobStoreErrorText.toStdString()) {}
};

// Save of the job record: the checks (the first failure is returned for the window to
// show and focus, nothing stored), then normalisation, the audit entry and the store.
// Throws JobStoreError when the database refuses the row; the record stays as it was.
JobCheck saveJob(AppContext& context, const JobSaveInput& input, const QString& reminderText);

// Removes the job record's job with its lines (returning delivered stock), crew and pictures, and
// commits, so a later Cancel elsewhere cannot bring half of it back. False when the
// record holds no job.
bool deleteJob(DataAccess& data);

enum class ConversionResult { Converted, Declined, NoItems, AlreadyInvoice, NoJob };
// One Convert entry on the job record's job: asks, draws the number, stores. An invoice
// also takes its lines out of stock.
ConversionResult convertJob(AppContext& context, JobConversion conversion,
                            const QDate& today = QDate::currentDate());

} // namespace kestrin
