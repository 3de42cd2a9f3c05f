#pragma once

#include <QString>

namespace kestrin {

class DataAccess;
class MessageService;

// What a command meets when the database server went away under it. While one is installed,
// the lost connection is reported with the server's text and the user may connect again in
// place: nothing of the failed command was kept by the server, and what was typed stays on
// screen to be saved again. Where connecting again in place would leave a screen showing
// rows the server took back, the user is told to restart instead.
class ConnectionRecovery {
public:
    // Installs itself for the commands of the run; the data module must outlive it.
    explicit ConnectionRecovery(DataAccess& data);
    ~ConnectionRecovery();
    ConnectionRecovery(const ConnectionRecovery&) = delete;
    ConnectionRecovery& operator=(const ConnectionRecovery&) = delete;

    // Call inside a catch. True when the exception in flight was a lost connection and the
    // user has been told (and offered to reconnect); false leaves it to the caller.
    static bool handleCurrentException(MessageService& messages);

private:
    void offerReconnect(MessageService& messages, const QString& serverText);

    DataAccess& m_data;
    ConnectionRecovery* m_previous = nullptr;
};

} // namespace kestrin
