#pragma once

#include "connection.h"
#include "fb_api.h"
#include "transaction.h"

namespace kestrin::db {

struct Connection::Impl {
    Impl();
    ConnectionParams params;
    // Tells one attachment from the next made by the same Connection.
    quint64 serial;
    detail::Ref<Firebird::IAttachment> attachment;
};

struct Transaction::Impl {
    detail::Ref<Firebird::ITransaction> handle;
};

namespace detail {
Firebird::IAttachment* attachmentOf(const Connection& connection);
// Starts the transaction when needed and returns its handle.
Firebird::ITransaction* handleOf(Transaction& transaction);
} // namespace detail

} // namespace kestrin::db
