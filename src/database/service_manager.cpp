/*
 * Drives the Firebird services API for backup and restore. A ServiceManager attaches to a host's
 * service manager, starts one action, and is then polled for verbose output lines and running
 * state until the action ends. SpbBuilder wraps the client library's parameter-block builder so
 * tags are encoded by the library. Calls go through call, so failures arrive as DatabaseError;
 * detach on destruction swallows them.
 */
#include "service_manager.h"

#include "fb_api.h"

#include <ibase.h>

#include <QByteArray>
#include <QThread>

namespace kestrin::db {

using namespace detail;

namespace {

// A parameter block of the services API, built by the client library.
class SpbBuilder {
public:
    // For a start block the action comes first, as a tag of its own.
    explicit SpbBuilder(unsigned kind, unsigned char action = 0)
        : m_builder(call([&](auto* st) { return util()->getXpbBuilder(st, kind, nullptr, 0); }))
    {
        // A zero action means an attach block, which has no leading action tag.
        if (action)
            flag(action);
    }
    ~SpbBuilder() { m_builder->dispose(); }
    // Copying is deleted so each builder is disposed exactly once.
    SpbBuilder(const SpbBuilder&) = delete;
    SpbBuilder& operator=(const SpbBuilder&) = delete;

    void string(unsigned char tag, const QString& value)
    {
        // The UTF-8 bytes stay alive until insertString returns.
        const QByteArray bytes = value.toUtf8();
        call([&](auto* st) { m_builder->insertString(st, tag, bytes.constData()); });
    }
    void integer(unsigned char tag, int value)
    {
        call([&](auto* st) { m_builder->insertInt(st, tag, value); });
    }
    void flag(unsigned char tag)
    {
        call([&](auto* st) { m_builder->insertTag(st, tag); });
    }
    unsigned length()
    {
        return call([&](auto* st) { return m_builder->getBufferLength(st); });
    }
    const unsigned char* buffer()
    {
        return call([&](auto* st) { return m_builder->getBuffer(st); });
    }

private:
    Firebird::IXpbBuilder* m_builder;
};

} // namespace

struct ServiceManager::Impl {
    Ref<Firebird::IService> service;
};

QString ServiceManager::serviceName(const QString& host)
{
    const QString trimmed = host.trimmed();
    // A blank host gives the local 'service_mgr'; 'db1' gives 'db1:service_mgr'.
    return trimmed.isEmpty() ? QStringLiteral("service_mgr")
                             : trimmed + QStringLiteral(":service_mgr");
}

ServiceManager::ServiceManager(const ServiceParams& params) : d(std::make_unique<Impl>())
{
    SpbBuilder spb(Firebird::IXpbBuilder::SPB_ATTACH);
    // Empty credentials are left out of the block instead of being sent empty.
    if (!params.user.isEmpty())
        spb.string(isc_spb_user_name, params.user);
    if (!params.password.isEmpty())
        spb.string(isc_spb_password, params.password);
    const QByteArray name = serviceName(params.host).toUtf8();
    // The dispatcher is needed only for the attach and is released on both the failure and success
    // paths.
    Firebird::IProvider* provider = master()->getDispatcher();
    try {
        d->service.reset(call([&](auto* st) {
            return provider->attachServiceManager(st, name.constData(), spb.length(), spb.buffer());
        }));
    } catch (...) {
        provider->release();
        throw;
    }
    provider->release();
}

ServiceManager::~ServiceManager()
{
    detach();
}

void ServiceManager::startBackup(const QString& databasePath, const QString& backupFile)
{
    SpbBuilder spb(Firebird::IXpbBuilder::SPB_START, isc_action_svc_backup);
    spb.string(isc_spb_dbname, databasePath);
    spb.string(isc_spb_bkp_file, backupFile);
    spb.flag(isc_spb_verbose);
    call([&](auto* st) { d->service->start(st, spb.length(), spb.buffer()); });
}

void ServiceManager::startRestore(const QString& backupFile, const QString& databasePath,
                                  bool replace)
{
    SpbBuilder spb(Firebird::IXpbBuilder::SPB_START, isc_action_svc_restore);
    spb.string(isc_spb_bkp_file, backupFile);
    spb.string(isc_spb_dbname, databasePath);
    spb.integer(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    // Verbose makes the service report the progress lines that nextLine reads.
    spb.flag(isc_spb_verbose);
    call([&](auto* st) { d->service->start(st, spb.length(), spb.buffer()); });
}

bool ServiceManager::nextLine(QString& line)
{
    if (!d->service)
        return false;
    const unsigned char items[] = {isc_info_svc_line};
    // Each query asks for one line; the reply is item, 2-byte length, text, then isc_info_end.
    unsigned char buffer[16384];
    call([&](auto* st) {
        d->service->query(st, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
    });
    const unsigned char* p = buffer;
    const unsigned char* const end = buffer + sizeof buffer;
    while (p < end && *p != isc_info_end) {
        const unsigned char item = *p++;
        // A truncated reply or a length field past the buffer ends the scan without a line.
        if (item == isc_info_truncated || p + 2 > end)
            break;
        const int length = p[0] | (p[1] << 8); // little-endian, as the API sends it
        p += 2;
        if (item != isc_info_svc_line) {
            p += length;
            continue;
        }
        if (length == 0)
            return false; // the service has no more output: it has ended
        line =
            QString::fromUtf8(reinterpret_cast<const char*>(p), qMin<qsizetype>(length, end - p));
        return true;
    }
    return false;
}

bool ServiceManager::isRunning()
{
    if (!d->service)
        return false;
    const unsigned char items[] = {isc_info_svc_running};
    unsigned char buffer[64] = {};
    call([&](auto* st) {
        d->service->query(st, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
    });
    // Any reply other than the running item counts as not running.
    if (buffer[0] != isc_info_svc_running)
        return false;
    // The answer is a 4-byte little-endian number after the item.
    const unsigned char* v = buffer + 1;
    // Bytes 01 00 00 00 read as 1, meaning still running; all zero means finished.
    return (v[0] | (v[1] << 8) | (v[2] << 16) | (v[3] << 24)) != 0;
}

void ServiceManager::waitUntilFinished()
{
    // Each poll is a query, so a service error throws out of the wait.
    while (isRunning())
        QThread::msleep(10);
}

void ServiceManager::detach() noexcept
{
    if (!d || !d->service)
        return;
    try {
        call([&](auto* st) { d->service->detach(st); });
        d->service.release(); // a successful detach has released it
    } catch (...) {
        // On failure the reference is dropped anyway, so detach never throws.
        d->service.reset();
    }
}

} // namespace kestrin::db
