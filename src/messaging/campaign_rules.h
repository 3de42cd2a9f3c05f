#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kestrin {

// The two campaign windows: one e-mail per client, or one SMS per client.
enum class CampaignKind { Email, Sms };

// Which clients the criteria pick from: those who have had jobs done, or all clients.
enum class FilterBy { Jobs, Clients };

// The recipient query of a window for a Filter By choice, as its five lines; the fourth
// (criteriaLineIndex) is empty and takes the criteria.
QStringList recipientQueryLines(CampaignKind kind, FilterBy filterBy);
constexpr int criteriaLineIndex = 3;

// The query with its criteria line set to the given condition ("WHERE (...)"), or emptied
// when there is none, so that clearing the criteria lists every client again.
QStringList recipientQueryWithCriteria(QStringList lines, const QString& condition);

// One client as the recipient query returns it.
struct RecipientRow {
    QVariant clientId;
    QString address; // EMAIL or CELL as stored
    QString surname;
    QString name;
};

// A line of the recipient list and the address it stands for.
struct Recipient {
    QString line;    // "addr |- Surname, Name"
    QString address; // where the message goes; empty when the client has none

    friend bool operator==(const Recipient&, const Recipient&) = default;
};

// "addr |- Surname, Name".
QString recipientLine(const QString& address, const QString& surname, const QString& name);

// The address a message goes to: the e-mail address trimmed, or the cell number's digits.
QString recipientAddress(CampaignKind kind, const QString& stored);

// The list lines for the query's rows, one per client: a client the query returns again is
// listed only the first time.
QList<Recipient> recipientsOf(CampaignKind kind, const QList<RecipientRow>& rows);

// "Total Number of Records: N".
QString recordCountHint(int count);

// The counters of a campaign run.
struct CampaignCounts {
    int sent = 0;      // e-mails, or SMS messages of up to 160 characters
    int errors = 0;    // recipients whose send failed
    int noAddress = 0; // ticked clients without an address
    bool cancelled = false;

    friend bool operator==(const CampaignCounts&, const CampaignCounts&) = default;
};

// The information shown at the end of a campaign (the same words for SMS).
QString campaignSummary(const CampaignCounts& counts);

// The audit description: "sent N e-mails" or "sent N SMSs".
QString campaignAuditText(CampaignKind kind, int sent);

} // namespace kestrin
