#include "jobs/job_record.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "database/database_error.h"
#include "platform/message_service.h"
#include "shell/app_context.h"
#include "shell/audit_writer.h"
#include "shell/record_unit.h"

#include <QDateTime>

namespace kestrin {

namespace {

const QString jobGenerator = QStringLiteral("GEN_JOB_CARD_ID");

bool jobNumberTaken(DataAccess& data, qint64 number)
{
    return queryIn(data)
        .row(QStringLiteral(" SELECT 1 \n FROM TBL_JOB_CARD \n WHERE JOB_CARD_ID = :JOB_CARD_ID"),
             {{QStringLiteral("JOB_CARD_ID"), number}})
        .has_value();
}

qint64 nextAfterHighestJob(DataAccess& data)
{
    // Only asked when a number is taken, so the table is never empty here.
    return queryIn(data)
        .scalar<qint64>(
            QStringLiteral(" SELECT (MAX(Job_Card_ID) + 1) AS JOB_CARD_ID \n FROM TBL_JOB_CARD "))
        .value_or(1);
}

} // namespace

qint64 drawJobNumber(DataAccess& data)
{
    const qint64 drawn = data.generatorValue(jobGenerator, 1);
    if (!jobNumberTaken(data, drawn))
        return drawn;
    const qint64 number = nextAfterHighestJob(data);
    data.db_Kestrin.setGenerator(data.tr_Default, jobGenerator, number);
    return number;
}

bool giveBackJobNumber(DataAccess& data, qint64 number)
{
    // The test and the step in one statement, as close together as they can be; a draw
    // that still slips between them is caught by the next draw's taken-number check.
    return queryIn(data).scalar<qint64>(
               QStringLiteral(" SELECT GEN_ID(GEN_JOB_CARD_ID, "
                              "IIF(GEN_ID(GEN_JOB_CARD_ID, 0) = :NUMBER, -1, 0)) AS GEN "
                              "\n FROM RDB$DATABASE"),
               {{QStringLiteral("NUMBER"), number}}) == number - 1;
}

void beginJobEdit(DataAccess& data)
{
    if (!data.hasPendingEdit())
        data.beginPendingEdit();
}

qint64 beginNewJob(AppContext& context)
{
    Dataset& job = *context.data.dt_Job_Card;
    if (!job.isActive())
        job.open();
    beginJobEdit(context.data);
    const qint64 number = drawJobNumber(context.data);
    job.append();
    job.field(QStringLiteral("USER_NAME")).setValue(context.login.userName);
    job.field(QStringLiteral("DOC_TYPE")).setValue(jobDocJobCard);
    job.field(QStringLiteral("INVOICE_NO")).setValue(QString::number(number));
    job.field(QStringLiteral("JOB_CARD_ID")).setValue(number);
    // The time taken is worked out from the crew's times and not stored; it shows 0
    // only where the record carries it.
    if (Field* taken = job.findField(QStringLiteral("TIME_TAKEN")))
        taken->setValue(0);
    return number;
}

void cancelJobRecord(DataAccess& data)
{
    Dataset& job = *data.dt_Job_Card;
    // A line or crew row still being typed goes with the job's change.
    for (Dataset* detail : {data.dt_Job_Card_Inventory, data.dt_Job_Card_Employee})
        if (detail->isActive() && detail->isEditing())
            detail->cancel();
    const bool wasNew = job.state() == DatasetState::Insert;
    const QVariant number = wasNew ? job.field(QStringLiteral("JOB_CARD_ID")).value() : QVariant();
    if (job.isEditing())
        job.cancel();
    // Only what this edit stored goes; other windows' work was committed by their own saves.
    data.cancelPendingEdit();
    if (wasNew && !number.isNull())
        giveBackJobNumber(data, number.toLongLong());
    if (job.isActive())
        job.refresh();
    // The lines, crew and pictures may hold rows that the rollback took away.
    for (Dataset* detail : {data.dt_Job_Card_Inventory, data.dt_Job_Card_Employee, data.dt_Images})
        if (detail->isActive()) {
            detail->close();
            detail->open();
        }
    // New closed the calendar; a cancelled New stores nothing that would open it again.
    if (!data.dt_Calendar->isActive())
        data.dt_Calendar->open();
}

QString drawDocumentNumber(DataAccess& data, JobConversion conversion)
{
    const bool quote = conversion == JobConversion::ToQuote;
    const QVariant letter = data.settingsValue(quote ? QStringLiteral("QUOTE_LETTER")
                                                     : QStringLiteral("INVOICE_LETTER"));
    const qint64 number = data.generatorValue(
        quote ? QStringLiteral("GEN_QUOTE_NO") : QStringLiteral("GEN_INVOICE_NO"), 1);
    return documentNumber(letter, number);
}

int jobLineCount(DataAccess& data, const QVariant& jobCardId)
{
    return queryIn(data)
        .scalar<int>(
            QStringLiteral("SELECT COUNT(*) FROM TBL_INV_TRANS WHERE JOB_CARD_ID = :JOB_CARD_ID"),
            {{QStringLiteral("JOB_CARD_ID"), jobCardId}})
        .value_or(0);
}

void markJobLinesDelivered(DataAccess& data, const QVariant& jobCardId)
{
    queryIn(data).execute(QStringLiteral(" UPDATE TBL_INV_TRANS \n SET DELIVERED = 'Yes'\n"
                                         " WHERE JOB_CARD_ID = :JOB_CARD_ID "),
                          {{QStringLiteral("JOB_CARD_ID"), jobCardId}});
}

void normaliseJobRecord(Dataset& job, const QString& reminderText)
{
    for (const char* money : {"DISCOUNT", "EXCESS", "INSURANCE_PAYMENT", "PAYMENT_AMOUNT"}) {
        Field& field = job.field(QString::fromLatin1(money));
        if (field.isNull() || field.asString().trimmed().isEmpty())
            field.setValue(0);
    }
    Field& docType = job.field(QStringLiteral("DOC_TYPE"));
    if (docType.asString().trimmed().isEmpty())
        docType.setValue(jobDocJobCard);
    if (reminderSetsOptions(reminderText))
        job.field(QStringLiteral("OPTIONS")).setValue(jobReminderOptions);
}

QVariant firstCrewMember(DataAccess& data, const Dataset& job)
{
    const QVariant jobId = job.field(QStringLiteral("JOB_CARD_ID")).value();
    if (!job.field(QStringLiteral("EMPLOYEE_ID")).isNull() || jobId.isNull())
        return {};
    return queryIn(data).value(
        QStringLiteral("SELECT FIRST 1 EMPLOYEE_ID FROM TBL_JOB_CARD_EMPLOYEE\n"
                       "WHERE JOB_CARD_ID = :JOB_CARD_ID AND EMPLOYEE_ID IS NOT NULL\n"
                       "ORDER BY JOB_CARD_EMPLOYEE_ID"),
        {{QStringLiteral("JOB_CARD_ID"), jobId}});
}

void postJobRecord(DataAccess& data)
{
    Dataset& job = *data.dt_Job_Card;
    const QDate booked = bookedDateFrom(job.field(QStringLiteral("BOOKED_TIME")).asDateTime());
    job.field(QStringLiteral("BOOKED_DATE"))
        .setValue(booked.isValid() ? QVariant(booked) : QVariant());
    // The job's e-mail, fax and employee SMS, and the reports that join the employee, go
    // by the recorded employee: a job with a crew is never left without one.
    if (const QVariant first = firstCrewMember(data, job); !first.isNull())
        job.field(QStringLiteral("EMPLOYEE_ID")).setValue(first);
    job.post();
}

namespace {

// New closes the calendar; a stored job is back in it from here.
void reopenCalendar(DataAccess& data)
{
    data.dt_Calendar->close();
    data.dt_Calendar->open();
}

} // namespace

JobCheck saveJob(AppContext& context, const JobSaveInput& input, const QString& reminderText)
{
    const JobCheck check = checkJobForSave(input);
    if (!check.passed())
        return check;
    DataAccess& data = context.data;
    Dataset& job = *data.dt_Job_Card;
    const QString jobNumber = job.field(QStringLiteral("JOB_CARD_ID")).asString();
    const DatasetState state = job.state();
    const bool editing = state == DatasetState::Insert || state == DatasetState::Edit;
    if (editing)
        normaliseJobRecord(job, reminderText);
    // The job's date in the list and on the documents: the moment it is first stored.
    if (state == DatasetState::Insert && job.field(QStringLiteral("DATE_TIME")).isNull())
        job.field(QStringLiteral("DATE_TIME")).setValue(QDateTime::currentDateTime());
    const QString phrase =
        jobAuditPhrase(state == DatasetState::Insert ? JobRecordState::New
                       : state == DatasetState::Edit ? JobRecordState::Edited
                                                     : JobRecordState::AlreadyStored);
    const TypedRecord typed(job);
    // When the database refuses, nothing of the save stays and the record is as it was.
    auto putBack = [&] {
        try {
            if (editing) {
                typed.restore(job);
            } else {
                if (job.isEditing())
                    job.cancel();
                job.refresh();
            }
        } catch (const std::exception&) {
            // The database is failing as a whole; the first error says why.
        }
    };
    try {
        data.commitUnit([&] {
            // A job stored already by one of its lines is stored again only to record its
            // first crew member.
            if (!job.isEditing() && !firstCrewMember(data, job).isNull())
                job.edit();
            if (job.isEditing())
                postJobRecord(data);
            writeAudit(context, phrase, jobNumber);
        });
    } catch (const db::DatabaseError& error) {
        putBack();
        if (error.kind() == db::ErrorKind::ConnectionLost)
            throw; // the program offers to reconnect
        throw JobStoreError(error.kind(), error.message());
    } catch (...) {
        putBack();
        throw;
    }
    // The commit made the edit's lines, crew and pictures permanent with the job.
    data.endPendingEdit();
    reopenCalendar(data);
    return {};
}

bool deleteJob(DataAccess& data)
{
    Dataset& job = *data.dt_Job_Card;
    if (!job.isActive() || job.isEmpty())
        return false;
    const QVariant jobId = job.field(QStringLiteral("JOB_CARD_ID")).value();
    data.commitUnit([&] {
        // Its pictures go too: a later job given the same number must not inherit them.
        for (const char* table : {"TBL_INV_TRANS", "TBL_JOB_CARD_EMPLOYEE", "TBL_IMAGES"}) {
            queryIn(data).execute(
                QStringLiteral(" DELETE FROM %1 \n WHERE JOB_CARD_ID = :JOB_CARD_ID ")
                    .arg(QLatin1String(table)),
                {{QStringLiteral("JOB_CARD_ID"), jobId}});
        }
        job.deleteRecord();
    });
    return true;
}

ConversionCheck checkConversion(DataAccess& data, JobConversion conversion)
{
    const Dataset& job = *data.dt_Job_Card;
    if (!job.isActive() || job.isEmpty())
        return {.outcome = ConversionResult::NoJob};
    if (conversion == JobConversion::ToInvoice) {
        if (job.field(QStringLiteral("DOC_TYPE")).asString().trimmed() == jobDocInvoice)
            return {.outcome = ConversionResult::AlreadyInvoice};
        // No point asking about a conversion that cannot happen.
        if (jobLineCount(data, job.field(QStringLiteral("JOB_CARD_ID")).value()) == 0)
            return {.outcome = ConversionResult::NoItems, .notice = jobNoItemsMessage};
    }
    return {.question = conversionQuestion(conversion)};
}

ConversionResult convertJob(DataAccess& data, JobConversion conversion, bool agreed,
                            const QDate& today)
{
    const ConversionCheck check = checkConversion(data, conversion);
    if (!check.ready())
        return check.outcome;
    if (!agreed)
        return ConversionResult::Declined;
    Dataset& job = *data.dt_Job_Card;
    const QVariant jobId = job.field(QStringLiteral("JOB_CARD_ID")).value();
    const QString number = conversion == JobConversion::ToJobCard
                               ? job.field(QStringLiteral("JOB_CARD_ID")).asString()
                               : drawDocumentNumber(data, conversion);
    job.edit();
    job.field(QStringLiteral("INVOICE_NO")).setValue(number);
    switch (conversion) {
    case JobConversion::ToJobCard:
        job.field(QStringLiteral("DOC_TYPE")).setValue(jobDocJobCard);
        break;
    case JobConversion::ToQuote:
        job.field(QStringLiteral("DOC_TYPE")).setValue(jobDocQuote);
        job.field(QStringLiteral("QUOTE_DATE")).setValue(today);
        break;
    case JobConversion::ToInvoice:
        job.field(QStringLiteral("DOC_TYPE")).setValue(jobDocInvoice);
        job.field(QStringLiteral("INVOICE_DATE")).setValue(today);
        break;
    }
    // The document and, for an invoice, its stock leaving the storeroom are committed
    // together: an invoice whose stock stayed on the shelf would leave the figures wrong.
    try {
        data.commitUnit([&] {
            postJobRecord(data);
            if (conversion == JobConversion::ToInvoice)
                markJobLinesDelivered(data, jobId);
        });
    } catch (const db::DatabaseError& error) {
        if (job.isEditing())
            job.cancel();
        else
            job.refresh();
        if (error.kind() == db::ErrorKind::ConnectionLost)
            throw; // the program offers to reconnect
        throw JobStoreError(error.kind(), error.message());
    }
    reopenCalendar(data);
    return ConversionResult::Converted;
}

} // namespace kestrin
