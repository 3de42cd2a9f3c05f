/*
 * Decides what a job record may do and hold, apart from any widget: the question asked before each
 * conversion, which Convert entries the toolbar offers, how quote and invoice numbers are formed,
 * who may edit or change an invoice, the order of the Save checks, and the text shown for each
 * kind of store error. Document types are trimmed before they are compared, so "Quote " counts as
 * a quote.
 */
#include "jobs/rules/job_record_rules.h"

namespace kestrin {

QString conversionQuestion(JobConversion conversion)
{
    switch (conversion) {
    case JobConversion::ToJobCard:
        return QStringLiteral("This job will be converted to a job card, you will still be able "
                              "to make changes to it later\nAre you sure you want to continue?");
    case JobConversion::ToQuote:
        return QStringLiteral("This job will be converted to a quote and assigned a quote "
                              "number, you will still be able to make changes to it later\nAre "
                              "you sure you want to continue?");
    // ToInvoice, like any value outside the enum, falls through to the invoice question below.
    case JobConversion::ToInvoice:
        break;
    }
    return QStringLiteral("This job will be converted to an invoice, assigned an invoice number "
                          "and locked from further editing.\nAre you sure you want to continue?");
}

ConvertState convertStateFor(const QString& docType)
{
    const QString type = docType.trimmed();
    // A job card can become a quote or an invoice, and a quote can become a job card or an
    // invoice. Any other type, an invoice included, gets the default all-false state, so Convert
    // is disabled.
    if (type == jobDocJobCard)
        return {true, false, true, true};
    if (type == jobDocQuote)
        return {true, true, false, true};
    return {};
}

QString documentNumber(const QVariant& letter, qint64 number)
{
    // The letter is trimmed and the number is not padded: letter "Q " with 42 gives "Q42", and a
    // null letter gives "42".
    const QString prefix = letter.isNull() ? QString() : letter.toString().trimmed();
    return prefix + QString::number(number);
}

bool isYes(const QVariant& flag)
{
    // The comparison is case-sensitive, and leading blanks are trimmed as well: "Yes" and " Yes "
    // pass, but "yes" does not.
    return !flag.isNull() && flag.toString().trimmed() == QLatin1String("Yes");
}

QString jobEditRefusal(const QString& userType, const QString& docType)
{
    // Only the exact type "User" is refused. An invoice opened by any other non-Admin type still
    // opens, but jobInvoiceLocked keeps it locked.
    if (userType == QLatin1String("User") && docType.trimmed() == jobDocInvoice)
        return jobInvoiceEditRefusal;
    return {};
}

bool jobInvoiceLocked(const QString& userType, const QString& docType)
{
    return docType.trimmed() == jobDocInvoice && userType != QLatin1String("Admin");
}

// The first failing check is returned, in the order client, insurer, job type. The job type has no
// key, so only its text is tested.
JobCheck checkJobForSave(const JobSaveInput& input)
{
    // The pick list may show a typed name before its key is set, so either counts.
    if (input.clientText.isEmpty() && input.clientId.isNull())
        return {jobClientMissing, JobField::Client};
    if (input.insurerText.isEmpty() && input.insurerId.isNull())
        return {jobInsurerMissing, JobField::Insurer};
    if (input.jobTypeText.isEmpty())
        return {jobTypeMissing, JobField::JobType};
    return {};
}

QString jobStoreErrorText(db::ErrorKind kind, const QString& serverText)
{
    switch (kind) {
    case db::ErrorKind::UniqueKey:
        return jobNumberUsedText;
    case db::ErrorKind::ForeignKey:
        return jobReferenceGoneText;
    case db::ErrorKind::LockConflict:
        return jobLockedText;
    case db::ErrorKind::Conversion:
    case db::ErrorKind::ConnectionLost:
    // These kinds, and any value outside the enum, show the server's own text.
    case db::ErrorKind::Other:
        break;
    }
    return serverText;
}

QString jobRowStoreErrorText(db::ErrorKind kind, const QString& serverText)
{
    return kind == db::ErrorKind::LockConflict ? jobLockedText : serverText;
}

bool reminderSetsOptions(const QString& reminderText)
{
    // Only the exact text "0" turns the reminder off. An empty box or " 0" still sets the options.
    return reminderText != QLatin1String("0");
}

QString zeroIfEmpty(const QString& text)
{
    // Only a truly empty text becomes "0". Blanks are left as they are.
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QDateTime estimatedFinishFor(const QDateTime& bookedTime)
{
    // 2 * 60 * 60 is 7200 seconds: a job booked for 09:00 is expected to finish at 11:00.
    return bookedTime.isValid() ? bookedTime.addSecs(2 * 60 * 60) : QDateTime();
}

QDate bookedDateFrom(const QDateTime& bookedTime)
{
    return bookedTime.isValid() ? bookedTime.date() : QDate();
}

QString jobAuditPhrase(JobRecordState state)
{
    // Edited and AlreadyStored both give the "edited" phrase.
    return state == JobRecordState::New ? QStringLiteral("created job card")
                                        : QStringLiteral("edited job card");
}

} // namespace kestrin
