#pragma once

#include <QString>

class QSettings;

namespace kestrin {

// The addresses of the SMS and fax services this installation uses, workstation settings
// under Software\Kestrin (beside SMS\Gateway_Domain of the SMS service) so an installation
// can point them at its own provider.
struct GatewayAddresses {
    QString smsSignUpPage;    // SMS\Sign_Up_Page
    QString smsWebSite;       // SMS\Web_Site
    QString faxWebSite;       // Fax\Web_Site
    QString faxDomain;        // Fax\Gateway_Domain: a fax is an e-mail to the number there
    QString faxSignUpAddress; // Fax\Sign_Up_Address

    static GatewayAddresses load();
    static GatewayAddresses load(QSettings& settings);
};

} // namespace kestrin
