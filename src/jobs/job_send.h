#pragma once

#include "job_output_values.h"

namespace kestrin {

struct AppContext;

// The job card's E-mail, Fax and SMS commands on the job of the list's current row.

enum class JobSendBy { Email, Fax };

// Prepares the job's own document, asks where to save it as PDF and opens the e-mail
// window addressed to the recipient of that document (by fax: the recipient's fax number
// at the fax gateway). Nothing happens for a job of an unknown document type, or when the
// user cancels the file dialog.
void sendCurrentJob(AppContext& context, JobSendBy by);

// Opens the send-SMS window for the job's client or employee with the settings template
// merged. Refused while the job list is empty; a template naming no column of the job
// list raises, and the window is not opened.
void smsFromCurrentJob(AppContext& context, SmsRecipient recipient);

} // namespace kestrin
