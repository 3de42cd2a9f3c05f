#pragma once

#include "shell/outgoing_mail.h"

#include <QString>

namespace kestrin {

// Who receives a job's document by e-mail or fax, and the words that go with it. Kept
// apart from the window so the rules can be read and tested as a table.

enum class JobOutput { JobCard, Quote, TaxInvoice };

// The job record's contact values the rules choose from.
struct JobContacts {
    QString insurerCompany;
    QString insurerName;
    QString insurerEmail;
    QString insurerFax;
    QString clientName;
    QString clientEmail;
    QString clientFax;
    QString employeeName;
    QString employeeEmail;
    QString employeeFax;
};

struct JobRecipient {
    QString email;
    QString fax; // the number as stored; the gateway address is made from it
    QString greetingName;
};

// A job card goes to the employee recorded on the job; a quote or tax invoice to the
// insurer, or to the client when the insurer is "Private".
JobRecipient jobOutputRecipient(JobOutput output, const JobContacts& contacts);

OutgoingMessage jobOutputMessage(JobOutput output, const QString& greetingName);

inline const QString smsNeedsJobMessage = QStringLiteral(
    "You cannot send an SMS before entering at least 1 job. Please click new and add a job first");

} // namespace kestrin
