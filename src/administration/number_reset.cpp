/*
 * Validates and applies a reset of the invoice, quote or job card number sequence. A caller parses
 * the typed text with parseResetNumber and finds the highest number already issued with
 * highestIssuedNumber. It then asks resetRefusal whether the reset would reuse a number, confirms
 * with resetQuestion, and only then calls resetNumberSequence to move the database generator.
 * Invoice and quote numbers are read as text from TBL_JOB_CARD and matched by letter prefix, while
 * job cards use the largest JOB_CARD_ID.
 */
#include "number_reset.h"

#include "data/data_access.h"
#include "data/data_query.h"

namespace kestrin {

namespace {

// A sequence's generator and its name in messages.
struct SequenceNames {
    const char* generator;
    const char* name;
};

// Any value not matched by the cases above ends with the job card names, as JobCard itself does by
// breaking out of the switch.
SequenceNames namesOf(NumberSequence sequence)
{
    switch (sequence) {
    case NumberSequence::Invoice:
        return {"GEN_INVOICE_NO", "invoice"};
    case NumberSequence::Quote:
        return {"GEN_QUOTE_NO", "quote"};
    case NumberSequence::JobCard:
        break;
    }
    return {"GEN_JOB_CARD_ID", "job card"};
}

QString generatorOf(NumberSequence sequence)
{
    return QString::fromLatin1(namesOf(sequence).generator);
}

QString nameOf(NumberSequence sequence)
{
    return QString::fromLatin1(namesOf(sequence).name);
}

QStringList issuedDocumentNumbers(DataAccess& data, const QString& docType)
{
    QStringList numbers;
    // DOC_TYPE is bound as a parameter, and only rows of that one document type are read.
    for (const QVariant& number : queryIn(data).column(
             QStringLiteral("SELECT INVOICE_NO FROM TBL_JOB_CARD WHERE DOC_TYPE = :DOC_TYPE"),
             {{QStringLiteral("DOC_TYPE"), docType}}))
        numbers << number.toString();
    return numbers;
}

qint64 highestJobNumber(DataAccess& data)
{
    // When the query yields no value, for example on an empty table, value_or gives 0, so any
    // positive reset passes the uniqueness check.
    return queryIn(data)
        .scalar<qint64>(QStringLiteral("SELECT MAX(JOB_CARD_ID) FROM TBL_JOB_CARD"))
        .value_or(0);
}

} // namespace

QString emptyResetNumberMessage(NumberSequence sequence)
{
    switch (sequence) {
    case NumberSequence::Invoice:
        return QStringLiteral("Please enter an invoice number");
    case NumberSequence::Quote:
        return QStringLiteral("Please enter an quote number");
    case NumberSequence::JobCard:
        break;
    }
    return QStringLiteral("Please enter a job card number");
}

QString resetNumberRangeMessage()
{
    return QStringLiteral("Please enter a whole number from 1 to %1").arg(maxResetNumber);
}

std::optional<qint64> parseResetNumber(const QString& text)
{
    // Ten characters at most keeps toLongLong clear of overflow. Each character is checked as a
    // digit so that a sign or a point never reaches the conversion. For example, "9999999999"
    // passes these checks but fails the range test below.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 number = text.toLongLong();
    if (number < 1 || number > maxResetNumber)
        return std::nullopt;
    return number;
}

qint64 highestNumberUnderPrefix(const QStringList& issued, const QString& prefix)
{
    qint64 highest = 0;
    for (const QString& raw : issued) {
        // Example with prefix "INV": " INV0042 " gives 42, "INV" alone and "INV12A" are skipped,
        // and "Q7" does not match. An empty prefix matches every entry, so plain all-digit numbers
        // count.
        const QString number = raw.trimmed();
        if (!number.startsWith(prefix))
            continue;
        const QString digits = number.mid(prefix.size());
        bool ok = !digits.isEmpty();
        for (const QChar c : digits)
            ok = ok && c >= u'0' && c <= u'9';
        // A digit run too long for qint64 makes toLongLong clear ok, and that entry is skipped.
        const qint64 value = ok ? digits.toLongLong(&ok) : 0;
        if (ok && value > highest)
            highest = value;
    }
    return highest;
}

qint64 highestIssuedNumber(DataAccess& data, NumberSequence sequence, const QStringList& letters)
{
    if (sequence == NumberSequence::JobCard)
        return highestJobNumber(data);
    const QStringList issued =
        issuedDocumentNumbers(data, sequence == NumberSequence::Invoice ? QStringLiteral("Invoice")
                                                                        : QStringLiteral("Quote"));
    qint64 highest = 0;
    // Every letter is scanned, so a number issued under either the stored letter or the typed one
    // blocks reuse. A repeated letter only repeats the same scan.
    for (const QString& letter : letters)
        highest = std::max(highest, highestNumberUnderPrefix(issued, letter.trimmed()));
    return highest;
}

QString resetRefusal(NumberSequence sequence, qint64 number, qint64 highestIssued)
{
    // Example: with 150 as the highest issued number, 150 and anything below are refused, and 151
    // is accepted.
    if (number > highestIssued)
        return {};
    return QStringLiteral("Numbers must be unique: %1 numbers up to %2 have already been used. "
                          "Please enter a number above %2")
        .arg(nameOf(sequence))
        .arg(highestIssued);
}

QString resetQuestion(NumberSequence sequence, qint64 number, const QString& letter)
{
    // Example: an invoice reset to 150 under letter "INV" asks about INV151, while job cards show
    // no letter.
    const QString prefix = sequence == NumberSequence::JobCard ? QString() : letter.trimmed();
    return QStringLiteral("Are you sure you want to change the %1 numbers? The next %1 will be "
                          "number %2")
        .arg(nameOf(sequence), prefix + QString::number(number + 1));
}

void resetNumberSequence(DataAccess& data, NumberSequence sequence, qint64 number)
{
    data.commitUnit(
        [&] { data.db_Kestrin.setGenerator(data.tr_Default, generatorOf(sequence), number); });
}

} // namespace kestrin
