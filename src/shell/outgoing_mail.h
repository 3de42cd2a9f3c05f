#pragma once

#include <QString>

class QSettings;

namespace kestrin {

// What a window hands to the e-mail window: the subject and the body, lines joined by "\n".
struct OutgoingMessage {
    QString subject;
    QString body;
};

// The insurer's statement, addressed to the insurer's contact.
OutgoingMessage insurerStatementMessage(const QString& contactName);
// The purchase order, addressed to the supplier's company.
OutgoingMessage purchaseOrderMessage(const QString& supplierCompany);

// A fax goes out as an e-mail to the number at the domain of the e-mail-to-fax service the
// business subscribes to. The domain belongs to the installation, so it is kept with the
// workstation's other settings (Software\Kestrin\Fax, Gateway_Domain).
QString faxGatewayDomain();
QString faxGatewayDomain(QSettings& settings);
void setFaxGatewayDomain(QSettings& settings, const QString& domain);

// The gateway address of a fax number: its digits, "@" and the domain. A number without
// digits gives an empty address, which the e-mail window lets the user fill in.
QString faxAddress(const QString& faxNumber, const QString& domain);

} // namespace kestrin
