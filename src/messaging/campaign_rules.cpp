/*
 * Text and list helpers behind the campaign windows. The recipient query is kept as separate lines
 * so its criteria slot can be swapped without parsing SQL. Recipient list lines and addresses are
 * built one per client, and the count hint, the end-of-run summary and the audit entry are worded
 * here.
 */
#include "campaign_rules.h"

#include "shell/text_helpers.h"

#include <QSet>

namespace kestrin {

using namespace Qt::StringLiterals;

QStringList recipientQueryLines(CampaignKind kind, FilterBy filterBy)
{
    const bool sms = kind == CampaignKind::Sms;
    // The Jobs query can return a client once per job, hence DISTINCT, and the SMS kind adds the
    // cell column as the sixth field. Both forms leave the line at criteriaLineIndex empty.
    if (filterBy == FilterBy::Jobs)
        return {u"SELECT DISTINCT"_s,
                u"(TBL_JOB_CARD.CLIENT_ID), TBL_CLIENT.NAME, TBL_CLIENT.SURNAME, "
                u"TBL_CLIENT.COMPANY, TBL_CLIENT.EMAIL"_s +
                    (sms ? u", TBL_CLIENT.CELL"_s : QString()),
                u"FROM TBL_JOB_CARD INNER JOIN TBL_CLIENT ON TBL_JOB_CARD.CLIENT_ID = "
                u"TBL_CLIENT.CLIENT_ID INNER JOIN TBL_EMPLOYEE ON TBL_JOB_CARD.EMPLOYEE_ID = "
                u"TBL_EMPLOYEE.EMPLOYEE_ID"_s,
                QString(), u"ORDER BY TBL_CLIENT.SURNAME ASC"_s};
    return {u"SELECT"_s,
            u"CLIENT_ID, NAME, SURNAME, COMPANY, EMAIL"_s + (sms ? u", CELL"_s : QString()),
            u"FROM TBL_CLIENT"_s, QString(), u"ORDER BY SURNAME"_s};
}

QStringList recipientQueryWithCriteria(QStringList lines, const QString& condition)
{
    // A list shorter than four lines is returned as given, with the condition dropped.
    if (lines.size() > criteriaLineIndex)
        lines[criteriaLineIndex] = condition;
    return lines;
}

QString recipientLine(const QString& address, const QString& surname, const QString& name)
{
    return address + u" |- "_s + surname + u", "_s + name;
}

QString recipientAddress(CampaignKind kind, const QString& stored)
{
    // An SMS address keeps only what digitsOnly returns from the stored cell number; an e-mail
    // address only loses surrounding spaces.
    return kind == CampaignKind::Sms ? digitsOnly(stored) : stored.trimmed();
}

QList<Recipient> recipientsOf(CampaignKind kind, const QList<RecipientRow>& rows)
{
    QList<Recipient> recipients;
    QSet<QString> listed;
    for (const RecipientRow& row : rows) {
        // Clients are keyed by their id's text, so a later row with the same id is skipped even
        // when its address differs. Order of first appearance is kept.
        const QString key = row.clientId.toString();
        if (listed.contains(key))
            continue;
        listed.insert(key);
        recipients << Recipient{recipientLine(row.address, row.surname, row.name),
                                recipientAddress(kind, row.address)};
    }
    return recipients;
}

QString recordCountHint(int count)
{
    return u"Total Number of Records: "_s + QString::number(count);
}

QString campaignSummary(const CampaignCounts& counts)
{
    // The words say E-mails for SMS runs too, and counts.cancelled is not reported.
    return QString::number(counts.sent) + u" E-mails were sent, "_s +
           QString::number(counts.errors) + u" errors occurred and "_s +
           QString::number(counts.noAddress) + u" recipients had no e-mail address"_s;
}

QString campaignAuditText(CampaignKind kind, int sent)
{
    return u"sent "_s + QString::number(sent) +
           (kind == CampaignKind::Sms ? u" SMSs"_s : u" e-mails"_s);
}

} // namespace kestrin
