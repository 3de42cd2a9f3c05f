/*
 * Holds the insurer rules the insurer window plugs into its MasterRecordWindow description: the
 * required-name check, the clean-up of the record's text fields before saving, the job-card lookup
 * that blocks a delete, and the wording of the reference message and the statement e-mail.
 */
#include "insurer_rules.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "dataset/dataset.h"
#include "shell/text_helpers.h"

namespace kestrin::people {

std::optional<RecordProblem> checkInsurer(const Dataset& insurer)
{
    // The problem names COMPANY so the window can put the focus on that field.
    if (isBlankField(insurer, QStringLiteral("COMPANY")))
        return RecordProblem{QStringLiteral("Please insert an insurer."),
                             QStringLiteral("COMPANY")};
    return std::nullopt;
}

void normaliseInsurer(Dataset& insurer)
{
    storeText(insurer, QStringLiteral("COMPANY"),
              trimControl(insurer.field(QStringLiteral("COMPANY")).asString()));
    for (const char* name : {"NAME", "SURNAME"})
        storeText(insurer, QLatin1String(name),
                  capitalise(insurer.field(QLatin1String(name)).asString()));
    // Telephone and fax keep only their digits, whatever separators were typed.
    for (const char* name : {"TELEPHONE", "FAX"})
        storeText(insurer, QLatin1String(name),
                  digitsOnly(insurer.field(QLatin1String(name)).asString()));
}

std::optional<int> firstJobCardOfInsurer(DataAccess& data, const QVariant& insurerId)
{
    // Any job card of the insurer is enough to block a delete; the query has no ordering, so which
    // one is reported is not fixed by it.
    return queryIn(data).scalar<int>(
        QStringLiteral("SELECT JOB_CARD_ID FROM TBL_JOB_CARD WHERE INSURER_ID = :INSURER_ID"),
        {{QStringLiteral("INSURER_ID"), insurerId}});
}

QString insurerInJobCardMessage(int jobCardId)
{
    // For job card 42 this gives "This insurer is part of job card no. 42, please delete the job
    // card first".
    return QStringLiteral("This insurer is part of job card no. ") + QString::number(jobCardId) +
           QStringLiteral(", please delete the job card first");
}

QString insurerStatementBody(const QString& contactName)
{
    // With a contact name the body reads "Dear <name>", a line feed, then the statement sentence.
    return QStringLiteral("Dear ") + contactName + u'\n' +
           QStringLiteral("Please find attached your latest statement");
}

} // namespace kestrin::people
