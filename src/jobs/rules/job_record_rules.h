#pragma once

#include "database/database_error.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace kestrin {

// What a job record may do and must hold, kept apart from the job card's widgets so the
// window only shows the outcome.

inline const QString jobDocJobCard = QStringLiteral("Job Card");
inline const QString jobDocQuote = QStringLiteral("Quote");
inline const QString jobDocInvoice = QStringLiteral("Invoice");

enum class JobConversion { ToJobCard, ToQuote, ToInvoice };

// The Yes/No question asked before a conversion.
QString conversionQuestion(JobConversion conversion);

inline const QString jobNoItemsMessage = QStringLiteral(
    "This record has no items.  Please add at least 1 item before converting it to an invoice");

// Which Convert entries the toolbar offers for the list's current document type.
struct ConvertState {
    bool enabled = false;
    bool toJobCard = false;
    bool toQuote = false;
    bool toInvoice = false;
};
ConvertState convertStateFor(const QString& docType);

// A quote or invoice number: the settings letter (left out when null) and the drawn value.
QString documentNumber(const QVariant& letter, qint64 number);

// Opening a job for editing.
inline const QString jobInvoiceEditRefusal =
    QStringLiteral("Your account type does not allow you to edit invoices");
inline const QString jobCancelledNotice =
    QStringLiteral("Please note that this record was cancelled");
// The refusal text, or empty when the user may edit the job.
QString jobEditRefusal(const QString& userType, const QString& docType);
// Flags are compared without trailing blanks ("Yes " is Yes).
bool isYes(const QVariant& flag);
// An invoice opened by anyone but an Admin keeps its client, crew, insurer and items.
bool jobInvoiceLocked(const QString& userType, const QString& docType);

// The checks of Save, in the order the user meets them.
enum class JobField { None, Client, Insurer, JobType };
struct JobSaveInput {
    QString clientText; // what the client pick list shows
    QVariant clientId;
    QString insurerText;
    QVariant insurerId;
    QString jobTypeText;
};
struct JobCheck {
    QString warning;
    JobField field = JobField::None;
    bool passed() const { return field == JobField::None; }
};
JobCheck checkJobForSave(const JobSaveInput& input);

inline const QString jobClientMissing = QStringLiteral("Please insert a client");
inline const QString jobInsurerMissing = QStringLiteral("Please insert an Insurer");
inline const QString jobTypeMissing = QStringLiteral("Please insert a job type");

// What a store of a job the database refused tells the user, by the kind of refusal: a
// taken job number, a client, insurer or employee gone meanwhile, a job another
// workstation is changing; any other error in the server's own words.
inline const QString jobNumberUsedText = QStringLiteral(
    "This job card number has already been used.  You can restart the job card numbering at "
    "another number in Tools - Settings - Miscellaneous");
inline const QString jobReferenceGoneText = QStringLiteral(
    "The client, insurer or employee of this job card no longer exists.  Please choose "
    "another one and save again");
inline const QString jobLockedText = QStringLiteral(
    "This job card is being changed on another workstation.  Please save again once that "
    "change has been saved");
QString jobStoreErrorText(db::ErrorKind kind, const QString& serverText);
// The same for a row of the job (a line, a crew member) the database refused: a job or row
// another workstation is changing is told as for the job; anything else in the server's
// own words.
QString jobRowStoreErrorText(db::ErrorKind kind, const QString& serverText);

// The calendar reminds of a job unless the reminder box reads exactly "0".
constexpr int jobReminderOptions = 6;
bool reminderSetsOptions(const QString& reminderText);

// Money boxes left empty are stored as 0 so the totals never go blank.
QString zeroIfEmpty(const QString& text);

// The day the job is booked for, kept beside the booked time for the date filters.
QDate bookedDateFrom(const QDateTime& bookedTime);

// A job is expected to take two hours: the finish a booked time suggests (invalid for
// no booked time).
QDateTime estimatedFinishFor(const QDateTime& bookedTime);

enum class JobRecordState { New, Edited, AlreadyStored };
QString jobAuditPhrase(JobRecordState state);

} // namespace kestrin
