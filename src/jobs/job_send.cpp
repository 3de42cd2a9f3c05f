/*
 * Carries out the job card's e-mail, fax and SMS commands on the current job. sendCurrentJob maps
 * the job's document type to an output kind, picks the recipient and wording with
 * jobOutputRecipient and jobOutputMessage, prepares the report under a busy cursor and hands it to
 * emailDocumentAsPdf. smsFromCurrentJob builds the message text and opens the SMS window with the
 * data source to pick numbers from.
 */
#include "job_send.h"

#include "data/data_access.h"
#include "dataset/dataset.h"
#include "messaging/pdf_email.h"
#include "messaging/send_sms_window.h"
#include "platform/desktop_services.h"
#include "platform/message_service.h"
#include "reports/documents/job_documents.h"
#include "shell/app_context.h"
#include "shell/outgoing_mail.h"

namespace kestrin {

using reports::JobDocument;

namespace {

JobOutput outputFor(JobDocument document)
{
    // JobCard and Quote keep their own kind; every other document type is sent as a tax invoice.
    switch (document) {
    case JobDocument::JobCard:
        return JobOutput::JobCard;
    case JobDocument::Quote:
        return JobOutput::Quote;
    default:
        return JobOutput::TaxInvoice;
    }
}

} // namespace

void sendCurrentJob(AppContext& context, JobSendBy by)
{
    DataAccess& data = context.data;
    const JobDocument document = reports::currentJobDocument(data);
    // A job with no known document type ends the command here without a message.
    if (document == JobDocument::None)
        return;
    const JobOutput output = outputFor(document);
    const JobRecipient recipient = jobOutputRecipient(output, currentJobContacts(data));
    // By fax the message still goes as e-mail, to an address built from the recipient's fax number
    // and the gateway domain; subject and body are the same either way.
    const QString to =
        by == JobSendBy::Email ? recipient.email : faxAddress(recipient.fax, faxGatewayDomain());
    const OutgoingMessage message = jobOutputMessage(output, recipient.greetingName);
    reports::Document prepared;
    {
        BusyCursor busy(context.desktop);
        prepared = reports::prepareJobDocument(data, document);
    }
    emailDocumentAsPdf(context, prepared, to, message.subject, message.body);
}

void smsFromCurrentJob(AppContext& context, SmsRecipient recipient)
{
    DataAccess& data = context.data;
    const Dataset& jobs = *data.qry_Job_Card;
    // An inactive or empty list has no current job, so the user is told and no window opens.
    if (!jobs.isActive() || jobs.isEmpty()) {
        context.messages.information(smsNeedsJobMessage);
        return;
    }
    const QString message = jobSmsMessage(data, recipient);
    // Client numbers come from the job list's data source, employee numbers from the employee
    // query's, each with its own column names.
    const SmsCandidates candidates =
        recipient == SmsRecipient::Client
            ? SmsCandidates{QStringLiteral("ds_Job_Card"), QStringLiteral("Client_Cell; Full_Name"),
                            QStringLiteral("Client_Cell")}
            : SmsCandidates{QStringLiteral("ds_qry_Employee"), QStringLiteral("Cell; Full_Name"),
                            QStringLiteral("Cell")};
    openSendSmsWindow(context, candidates, jobSmsNumber(data, recipient), message);
}

} // namespace kestrin
