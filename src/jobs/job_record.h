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
// A new job that was cancelled gives its number back by stepping the generator down,
// but only while the generator still stands at that number: once another workstation has
// drawn a number since, the gap stays. True when the number went back.
bool giveBackJobNumber(DataAccess& data, qint64 number);

// Starts a new job in dt_Job_Card with a fresh number, made by the logged-in user.
// Returns the number.
qint64 beginNewJob(AppContext& context);
// An edit of the job (New or Edit) begins: from here on its lines, crew, pictures and
// base rows are stored without a commit, so Cancel can take them back.
void beginJobEdit(DataAccess& data);
// Drops the pending change of the job record and what the edit stored (its lines, crew,
// pictures and base rows), nothing else; a new job's number goes back to the generator.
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
// Writes the editing job record without committing it: booked date from the booked time,
// the first crew member recorded when the job has no employee yet, post. Whoever started
// the work commits it (Save, a conversion) or takes it back (Cancel).
void postJobRecord(DataAccess& data);
// The job's recorded employee when it has none yet: its first crew member (the oldest
// assignment row). Null when the job has a recorded employee or no crew.
QVariant firstCrewMember(DataAccess& data, const Dataset& job);

// A store the database refused, with the text the user is shown.
class JobStoreError : public std::runtime_error {
public:
    JobStoreError(db::ErrorKind kind, const QString& serverText)
        : std::runtime_error(jobStoreErrorText(kind, serverText).toStdString())
    {
    }
};

// Save of the job record: the checks (the first failure is returned for the window to
// show and focus, nothing stored), then normalisation, the store, the audit entry and one
// commit of all of it with the lines, crew and pictures the edit stored. Throws
// JobStoreError when the database refuses the row or its audit entry; then nothing is
// committed and the record is still in its edit.
JobCheck saveJob(AppContext& context, const JobSaveInput& input, const QString& reminderText);

// Removes the job record's job with its lines (returning delivered stock), crew and
// pictures in one commit, so a later Cancel elsewhere cannot bring half of it back. False
// when the record holds no job.
bool deleteJob(DataAccess& data);

enum class ConversionResult { Converted, Declined, NoItems, AlreadyInvoice, NoJob };

// What stands before a Convert entry on the job record's job. Ready: the user is asked
// the question, and the conversion goes ahead on Yes. Otherwise the outcome says why not,
// with the notice the user is shown (none when the job is silently left alone).
struct ConversionCheck {
    ConversionResult outcome = ConversionResult::Converted;
    QString notice;
    QString question;
    bool ready() const { return outcome == ConversionResult::Converted; }
};
ConversionCheck checkConversion(DataAccess& data, JobConversion conversion);

// The conversion itself, given the user's answer to the check's question: draws the
// number and stores; an invoice also takes its lines out of stock. The check runs again,
// so a job that may not be converted is left as it is.
ConversionResult convertJob(DataAccess& data, JobConversion conversion, bool agreed,
                            const QDate& today = QDate::currentDate());

} // namespace kestrin
