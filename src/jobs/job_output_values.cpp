/*
 * Reads the job values used by the e-mail, fax and SMS commands: the current job record's contact
 * fields, an SMS template expanded against the job list, and a cell number. The text helper
 * returns an empty string for an inactive or empty dataset or a missing field, so an absent column
 * never raises an error here.
 */
#include "job_output_values.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "dataset/field.h"
#include "shell/message_template.h"

namespace kestrin {

namespace {

QString text(const Dataset& dataset, const char* field)
{
    if (!dataset.isActive() || dataset.isEmpty())
        return {};
    const Field* found = dataset.findField(QString::fromLatin1(field));
    return found ? found->asString() : QString();
}

} // namespace

JobContacts currentJobContacts(DataAccess& data)
{
    Dataset& job = *data.dt_Job_Card;
    // The job record is opened if it is closed; an empty record set still gives contacts that are
    // all empty.
    if (!job.isActive())
        job.open();
    return {.insurerCompany = text(job, "INSURER_COMPANY"),
            .insurerName = text(job, "INSURER_NAME"),
            .insurerEmail = text(job, "INSURER_EMAIL"),
            .insurerFax = text(job, "INSURER_FAX"),
            .clientName = text(job, "CLIENT_NAME"),
            .clientEmail = text(job, "CLIENT_EMAIL"),
            .clientFax = text(job, "CLIENT_FAX"),
            .employeeName = text(job, "EMPLOYEE_NAME"),
            .employeeEmail = text(job, "EMPLOYEE_EMAIL"),
            .employeeFax = text(job, "EMPLOYEE_FAX")};
}

QString jobSmsMessage(DataAccess& data, SmsRecipient recipient)
{
    // Another workstation may have changed the template since login.
    data.rereadSettings();
    const QString field = recipient == SmsRecipient::Client ? QStringLiteral("CLIENT_SMS")
                                                            : QStringLiteral("EMPLOYEE_SMS");
    // The template comes from the settings, but its placeholders are filled from qry_Job_Card, the
    // job list, and not from dt_Job_Card.
    return expandMessageTemplate(variantToText(data.settingsValue(field)), *data.qry_Job_Card);
}

QString jobSmsNumber(DataAccess& data, SmsRecipient recipient)
{
    return text(*data.dt_Job_Card,
                recipient == SmsRecipient::Client ? "CLIENT_CELL" : "EMPLOYEE_CELL");
}

} // namespace kestrin
