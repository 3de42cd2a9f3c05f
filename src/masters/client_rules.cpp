#include "client_rules.h"

#include "data/data_access.h"
#include "data/data_query.h"
#include "shell/text_helpers.h"

namespace kestrin {

// Runs the Save checks in order and returns the first one that fails, with the field that gets the
// focus. For example, a record with a name but no phone fails on the contact number, even if its
// address is empty too.
std::optional<ClientProblem> checkClient(const ClientTexts& c)
{
    if (c.name.isEmpty() && c.surname.isEmpty() && c.company.isEmpty())
        return ClientProblem{QStringLiteral("Please insert a name, surname or company name"),
                             ClientField::Name};
    // The fax is no way to reach a client about a job.
    if (c.telephoneHome.isEmpty() && c.telephoneWork.isEmpty() && c.cell.isEmpty())
        return ClientProblem{QStringLiteral("Please insert a contact number (home, work or cell)"),
                             ClientField::TelephoneHome};
    if (c.address.isEmpty())
        return ClientProblem{QStringLiteral("Please insert an address"), ClientField::Address};
    if (c.suburb.isEmpty())
        return ClientProblem{QStringLiteral("Please insert a suburb"), ClientField::Suburb};
    if (c.city.isEmpty())
        return ClientProblem{QStringLiteral("Please insert a city"), ClientField::City};
    return std::nullopt;
}

void normaliseClient(ClientTexts& c)
{
    // Only the fields the Save path changes are rewritten here. Suburb and city are left as they
    // stand in the fields.
    c.name = capitalise(c.name);
    c.surname = capitalise(c.surname);
    c.address = capitalise(c.address);
    c.company = trimControl(c.company);
    c.email = c.email.toLower();
    // The fax is normalised like the other phones even though checkClient ignores it.
    for (QString* phone : {&c.telephoneHome, &c.telephoneWork, &c.fax, &c.cell})
        *phone = digitsOnly(*phone);
}

QString clientAuditText(const QString& name, const QString& surname)
{
    // An empty surname still leaves the blank: "Ann" and "" give "Ann ".
    return name + u' ' + surname;
}

QString copiedPostalAddress(const QString& address, const QString& suburb, const QString& city,
                            const QString& postalCode)
{
    // The join keeps empty parts as empty lines: "1 Main Rd", "", "Town" and "1234" give "1 Main
    // Rd\n\nTown\n1234".
    return QStringList{address, suburb, city, postalCode}.join(u'\n');
}

std::optional<int> jobCardOfClient(DataAccess& data, int clientId)
{
    // FIRST 1 with ORDER BY JOB_CARD_ID picks the job card with the lowest id that refers to the
    // client.
    return queryIn(data).scalar<int>(
        QStringLiteral("SELECT FIRST 1 JOB_CARD_ID FROM TBL_JOB_CARD "
                       "WHERE CLIENT_ID = :CLIENT_ID ORDER BY JOB_CARD_ID"),
        {{QStringLiteral("CLIENT_ID"), clientId}});
}

QString clientInUseMessage(int jobCardId)
{
    // With 17, this gives "This client is part of job card no. 17, please delete the job card
    // first".
    return QStringLiteral("This client is part of job card no. ") + QString::number(jobCardId) +
           QStringLiteral(", please delete the job card first");
}

void deleteClientGeysers(DataAccess& data, int clientId)
{
    // Every geyser row with this CLIENT_ID is deleted. The id is passed as a bound parameter, not
    // spliced into the SQL.
    queryIn(data).execute(QStringLiteral("DELETE FROM TBL_GEYSER WHERE CLIENT_ID = :CLIENT_ID"),
                          {{QStringLiteral("CLIENT_ID"), clientId}});
}

const QStringList& clientListColumns()
{
    // The list is built once on the first call. The same instance is returned afterwards, so
    // callers get a stable reference.
    static const QStringList columns = {
        "ADDRESS", "SUBURB",      "CITY",    "TELEPHONE_HOME", "TELEPHONE_WORK", "FAX",
        "CELL",    "NAME",        "SURNAME", "COMPANY",        "EMAIL",          "ID_NO",
        "VAT_REG", "POSTAL_CODE", "TITLE",   "PROVINCE",       "CLIENT_ID"};
    return columns;
}

const QStringList& clientJobColumns()
{
    static const QStringList columns = {
        "CLIENT_ID", "JOB_TYPE",  "PAYMENT_TYPE",   "INVOICE_NO",       "PAID",      "CANCELLED",
        "COMPLETED", "COMPLAINT", "CAST_DATE_TIME", "CAST_BOOKED_TIME", "AMOUNT_DUE"};
    return columns;
}

} // namespace kestrin
