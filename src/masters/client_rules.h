#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kestrin {

class DataAccess;

// The client texts that Save checks and normalises, as they stand in the fields.
struct ClientTexts {
    QString name, surname, company;
    QString telephoneHome, telephoneWork, fax, cell;
    QString address, suburb, city;
    QString email;
};

// The field a failed check sends the focus to.
enum class ClientField { Name, TelephoneHome, Address, Suburb, City };

struct ClientProblem {
    QString warning;
    ClientField field;
};

// The Save checks in their order. Blanks count as text here: a name of blanks passes and
// is stored empty once trimmed.
std::optional<ClientProblem> checkClient(const ClientTexts& client);

// Names and address capitalised, company trimmed, e-mail lower case, phones digits only.
void normaliseClient(ClientTexts& client);

// The audit record text: name, one blank, surname.
QString clientAuditText(const QString& name, const QString& surname);

// What the Copy command writes into Postal Address: four lines, an empty field giving an
// empty line.
QString copiedPostalAddress(const QString& address, const QString& suburb, const QString& city,
                            const QString& postalCode);

// The first job card that uses the client, if any.
std::optional<int> jobCardOfClient(DataAccess& data, int clientId);
QString clientInUseMessage(int jobCardId);

// A client's geysers go with it; they are removed just before the client row.
void deleteClientGeysers(DataAccess& data, int clientId);

// Drop-downs refilled from what users have typed before.
inline const QString provinceValues =
    QStringLiteral("SELECT DISTINCT(PROVINCE) FROM TBL_CLIENT ORDER BY PROVINCE");
inline const QString postalCodeValues =
    QStringLiteral("SELECT DISTINCT(POSTAL_CODE) FROM TBL_CLIENT ORDER BY POSTAL_CODE");

// Columns of the client list, its jobs and its geysers, in the order shown.
const QStringList& clientListColumns();
const QStringList& clientJobColumns();

} // namespace kestrin
