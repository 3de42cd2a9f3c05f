/*
 * Builds the subject and body of statement and purchase order e-mails. It also reads and writes
 * the fax gateway domain in the workstation settings and combines that domain with a fax number's
 * digits to form the address a fax is e-mailed to.
 */
#include "outgoing_mail.h"

#include "data/workstation_settings.h"
#include "text_helpers.h"

#include <QSettings>

#include <memory>

namespace kestrin {

namespace {
// Together these form the settings path Fax/Gateway_Domain.
const QString faxGroup = QStringLiteral("Fax");
const QString domainKey = QStringLiteral("Gateway_Domain");
} // namespace

OutgoingMessage insurerStatementMessage(const QString& contactName)
{
    return {QStringLiteral("Statement"),
            QStringLiteral("Dear ") + contactName + u'\n' +
                QStringLiteral("Please find attached your latest statement")};
}

OutgoingMessage purchaseOrderMessage(const QString& supplierCompany)
{
    return {QStringLiteral("Purchase Order"),
            QStringLiteral("Dear ") + supplierCompany + u'\n' +
                QStringLiteral("Please find attached the latest purchase order")};
}

QString faxGatewayDomain()
{
    // The settings object is owned here and deleted when the function returns.
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    return faxGatewayDomain(*settings);
}

QString faxGatewayDomain(QSettings& settings)
{
    settings.beginGroup(faxGroup);
    // Typed with or without the at sign.
    QString domain = settings.value(domainKey).toString().trimmed();
    settings.endGroup();
    // A stored "@domain" is read as "domain", so either spelling gives the same address.
    if (domain.startsWith(u'@'))
        domain.remove(0, 1);
    return domain;
}

void setFaxGatewayDomain(QSettings& settings, const QString& domain)
{
    settings.beginGroup(faxGroup);
    // Only trimmed on write; a leading "@" is kept as typed and removed when read.
    settings.setValue(domainKey, domain.trimmed());
    settings.endGroup();
}

QString faxAddress(const QString& faxNumber, const QString& domain)
{
    // A number such as "(02) 9555 1234" gives "0295551234" followed by "@" and the domain.
    const QString digits = digitsOnly(faxNumber);
    if (digits.isEmpty())
        return {};
    // The domain is used as given, so an empty domain leaves the address ending in "@".
    return digits + u'@' + domain;
}

} // namespace kestrin
