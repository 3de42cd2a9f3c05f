#pragma once

#include <QString>

class QSettings;

namespace kestrin {

// The addresses of the SMS and fax services this installation uses, kept per user under
// Software\Kestrin\Gateways so an installation can point them at its own provider.
struct GatewayAddresses {
    QString smsSignUpPage; // SMS_Sign_Up_Page
    QString smsWebSite;    // SMS_Web_Site
    QString faxWebSite;    // Fax_Web_Site
    QString faxDomain;     // Fax_Domain: a fax is an e-mail to the number at this domain
    QString faxSignUpAddress; // Fax_Sign_Up_Address

    static GatewayAddresses load();
    static GatewayAddresses load(QSettings& settings);
};

} // namespace kestrin
