/*
 * Supplies the shared Firebird master and util interfaces and turns a failed Firebird status into
 * a DatabaseError. errorFromStatus formats the status into text, walks the error vector once for
 * the gds codes and once for the SQL state, and lets kindOf map the codes to an ErrorKind.
 */
#include "fb_api.h"

#include <ibase.h>
#include <iberror.h>

namespace kestrin::db::detail {

Firebird::IMaster* master()
{
    // Fetched once on first use; a function-local static makes that first initialisation
    // thread-safe.
    static Firebird::IMaster* instance = Firebird::fb_get_master_interface();
    return instance;
}

Firebird::IUtil* util()
{
    return master()->getUtilInterface();
}

namespace {

ErrorKind kindOf(const std::vector<std::intptr_t>& codes)
{
    // Codes are checked outermost first, so the first one that matches any case decides; a
    // unique-key code ahead of a lock conflict gives UniqueKey.
    for (auto code : codes) {
        switch (code) {
        case isc_lock_conflict:
        case isc_update_conflict:
        case isc_deadlock:
        case isc_lock_timeout:
        case isc_concurrent_transaction:
            return ErrorKind::LockConflict;
        case isc_unique_key_violation:
        case isc_no_dup:
            return ErrorKind::UniqueKey;
        case isc_foreign_key:
        case isc_foreign_key_target_doesnt_exist:
        case isc_foreign_key_references_present:
            return ErrorKind::ForeignKey;
        case isc_convert_error:
            return ErrorKind::Conversion;
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_lost_db_connection:
        case isc_conn_lost:
        case isc_att_shutdown:
        case isc_shutdown:
        case isc_net_server_shutdown:
            return ErrorKind::ConnectionLost;
        default:
            break;
        }
    }
    return ErrorKind::Other;
}

} // namespace

DatabaseError errorFromStatus(const Firebird::IStatus* status)
{
    auto* st = const_cast<Firebird::IStatus*>(status);
    // Zero-filled, and its size is passed to formatStatus to bound the text.
    char buffer[2048] = {};
    util()->formatStatus(buffer, sizeof buffer, st);

    std::vector<std::intptr_t> codes;
    const ISC_STATUS* v = st->getErrors();
    while (v && *v != isc_arg_end) {
        const ISC_STATUS arg = *v++;
        if (arg == isc_arg_gds)
            codes.push_back(*v);
        ++v; // every argument kind here carries exactly one value, except cstring
        if (arg == isc_arg_cstring)
            ++v;
    }

    QString sqlState;
    for (v = st->getErrors(); v && *v != isc_arg_end;) {
        const ISC_STATUS arg = *v++;
        if (arg == isc_arg_sql_state)
            sqlState = QString::fromLatin1(reinterpret_cast<const char*>(*v));
        v += (arg == isc_arg_cstring) ? 2 : 1;
    }
    const ErrorKind kind = kindOf(codes);
    return DatabaseError(QString::fromUtf8(buffer).trimmed(), kind, std::move(codes), sqlState);
}

} // namespace kestrin::db::detail
