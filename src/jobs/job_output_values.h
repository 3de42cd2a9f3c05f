#pragma once

#include "jobs/rules/job_outputs.h"

#include <QString>

namespace kestrin {

class DataAccess;

// The values the job's e-mail, fax and SMS commands read from the data module.

// The contacts of the job held by the job record.
JobContacts currentJobContacts(DataAccess& data);

enum class SmsRecipient { Client, Employee };

// The settings row's SMS template for the recipient (Client_SMS or Employee_SMS), read
// afresh and merged with the job list's current row. A placeholder naming no column of
// the job list raises the dataset's field-not-found error.
QString jobSmsMessage(DataAccess& data, SmsRecipient recipient);

// The job's cell number the SMS window starts with.
QString jobSmsNumber(DataAccess& data, SmsRecipient recipient);

} // namespace kestrin
