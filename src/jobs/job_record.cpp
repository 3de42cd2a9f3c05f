#include "jobs/job_record.h"

#include "data/data_access.h"
#include "database/database_error.h"
#include "database/statement.h"
#include "platform/message_service.h"
#include "shell/app_context.h"
#include "shell/audit_writer.h"

#include <QDateTime>

namespace kestrin {

namespace {

const QString jobGenerator = QStringLiteral("GEN_JOB_CARD_ID");

bool jobNumberTaken(DataAccess& data, qint64 number)
{
    db::Statement s(
        data.db_Kestrin, data.tr_Default,
        QStringLiteral(" SELECT 1 \n FROM TBL_JOB_CARD \n WHERE JOB_CARD_ID = :JOB_CARD_ID"));
    s.setParam(QStringLiteral("JOB_CARD_ID"), number);
    s.open();
    return s.fetch();
}

qint64 nextAfterHighestJob(DataAccess& data)
{
    db::Statement s(
        data.db_Kestrin, data.tr_Default,
        QStringLiteral(" SELECT (MAX(Job_Card_ID) + 1) AS JOB_CARD_ID \n FROM TBL_JOB_CARD "));
    s.open();
    // Only asked when a number is taken, so the table is never empty here.
    return s.fetch() ? s.value(0).toLongLong() : 1;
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

void giveBackJobNumber(DataAccess& data)
{
    data.generatorValue(jobGenerator, -1);
}

qint64 beginNewJob(AppContext& context)
{
    Dataset& job = *context.data.dt_Job_Card;
    if (!job.isActive())
        job.open();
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
    if (job.state() == DatasetState::Insert)
        giveBackJobNumber(data);
    if (job.isEditing())
        job.cancel();
    data.tr_Default.rollbackRetaining();
    if (job.isActive())
        job.refresh();
    // The lines and crew may hold rows that the rollback took away.
    for (Dataset* detail : {data.dt_Job_Card_Inventory, data.dt_Job_Card_Employee})
        if (detail->isActive()) {
            detail->close();
            detail->open();
        }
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
    db::Statement s(
        data.db_Kestrin, data.tr_Default,
        QStringLiteral("SELECT COUNT(*) FROM TBL_INV_TRANS WHERE JOB_CARD_ID = :JOB_CARD_ID"));
    s.setParam(QStringLiteral("JOB_CARD_ID"), jobCardId);
    s.open();
    return s.fetch() ? s.value(0).toInt() : 0;
}

void markJobLinesDelivered(DataAccess& data, const QVariant& jobCardId)
{
    db::Statement s(data.db_Kestrin, data.tr_Default,
                    QStringLiteral(" UPDATE TBL_INV_TRANS \n SET DELIVERED = 'Yes'\n"
                                   " WHERE JOB_CARD_ID = :JOB_CARD_ID "));
    s.setParam(QStringLiteral("JOB_CARD_ID"), jobCardId);
    s.execute();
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

void storeJobRecord(DataAccess& data)
{
    Dataset& job = *data.dt_Job_Card;
    const QDate booked = bookedDateFrom(job.field(QStringLiteral("BOOKED_TIME")).asDateTime());
    job.field(QStringLiteral("BOOKED_DATE"))
        .setValue(booked.isValid() ? QVariant(booked) : QVariant());
    job.post();
    data.commit();
    // New closes the calendar; a stored job is back in it from here.
    data.dt_Calendar->close();
    data.dt_Calendar->open();
}

JobCheck saveJob(AppContext& context, const JobSaveInput& input, const QString& reminderText)
{
    const JobCheck check = checkJobForSave(input);
    if (!check.passed())
        return check;
    Dataset& job = *context.data.dt_Job_Card;
    const QString jobNumber = job.field(QStringLiteral("JOB_CARD_ID")).asString();
    const DatasetState state = job.state();
    if (state == DatasetState::Insert || state == DatasetState::Edit)
        normaliseJobRecord(job, reminderText);
    // The job's date in the list and on the documents: the moment it is first stored.
    if (state == DatasetState::Insert && job.field(QStringLiteral("DATE_TIME")).isNull())
        job.field(QStringLiteral("DATE_TIME")).setValue(QDateTime::currentDateTime());
    // A job stored already by one of its lines only gets its audit entry.
    writeAudit(context,
               jobAuditPhrase(state == DatasetState::Insert ? JobRecordState::New
                              : state == DatasetState::Edit ? JobRecordState::Edited
                                                            : JobRecordState::AlreadyStored),
               jobNumber);
    if (state == DatasetState::Insert || state == DatasetState::Edit) {
        try {
            storeJobRecord(context.data);
        } catch (const db::DatabaseError&) {
            throw JobStoreError();
        }
    }
    return {};
}

bool deleteJob(DataAccess& data)
{
    Dataset& job = *data.dt_Job_Card;
    if (!job.isActive() || job.isEmpty())
        return false;
    const QVariant jobId = job.field(QStringLiteral("JOB_CARD_ID")).value();
    // Its pictures go too: a later job given the same number must not inherit them.
    for (const char* table : {"TBL_INV_TRANS", "TBL_JOB_CARD_EMPLOYEE", "TBL_IMAGES"}) {
        db::Statement s(data.db_Kestrin, data.tr_Default,
                        QStringLiteral(" DELETE FROM %1 \n WHERE JOB_CARD_ID = :JOB_CARD_ID ")
                            .arg(QLatin1String(table)));
        s.setParam(QStringLiteral("JOB_CARD_ID"), jobId);
        s.execute();
    }
    job.deleteRecord();
    data.commit();
    return true;
}

ConversionResult convertJob(AppContext& context, JobConversion conversion, const QDate& today)
{
    DataAccess& data = context.data;
    Dataset& job = *data.dt_Job_Card;
    if (!job.isActive() || job.isEmpty())
        return ConversionResult::NoJob;
    const QVariant jobId = job.field(QStringLiteral("JOB_CARD_ID")).value();
    if (conversion == JobConversion::ToInvoice) {
        if (job.field(QStringLiteral("DOC_TYPE")).asString().trimmed() == jobDocInvoice)
            return ConversionResult::AlreadyInvoice;
        // No point asking about a conversion that cannot happen.
        if (jobLineCount(data, jobId) == 0) {
            context.messages.information(jobNoItemsMessage);
            return ConversionResult::NoItems;
        }
    }
    if (!context.messages.confirm(conversionQuestion(conversion)))
        return ConversionResult::Declined;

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
    try {
        storeJobRecord(data);
    } catch (const db::DatabaseError&) {
        job.cancel();
        throw JobStoreError();
    }
    if (conversion == JobConversion::ToInvoice) {
        markJobLinesDelivered(data, jobId);
        // Committed at once: an invoice whose stock stayed on the shelf after a later
        // rollback would leave the stock figures wrong.
        data.commit();
    }
    return ConversionResult::Converted;
}

} // namespace kestrin
