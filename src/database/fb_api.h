#pragma once

// Internal to the database folder: the Firebird OO API, our status handling and the
// holders that release every interface. Nothing here is included outside src/database.

#include "database_error.h"

#include <firebird/Interface.h>

#include <utility>

namespace kestrin::db::detail {

Firebird::IMaster* master();
Firebird::IUtil* util();

// Turns a failed status into our DatabaseError, copying the server's text and codes.
DatabaseError errorFromStatus(const Firebird::IStatus* status);

// Runs one API call with a throwing status wrapper and converts a Firebird
// exception into DatabaseError, so no Firebird type leaves this folder.
template <typename Fn> decltype(auto) call(Fn&& fn)
{
    struct OwnedStatus {
        Firebird::IStatus* status = master()->getStatus();
        ~OwnedStatus() { status->dispose(); }
    } owned;
    Firebird::ThrowStatusWrapper wrapper(owned.status);
    try {
        return fn(&wrapper);
    } catch (const Firebird::FbException& e) {
        throw errorFromStatus(e.getStatus());
    }
}

// Holder for reference-counted interfaces (statements, cursors, metadata, blobs...).
template <typename T> class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : m_p(p) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_p = std::exchange(other.m_p, nullptr);
        }
        return *this;
    }
    ~Ref() { reset(); }

    void reset(T* p = nullptr)
    {
        if (m_p)
            m_p->release();
        m_p = p;
    }
    // Forget the pointer after a call (detach, free, close) has already released it.
    T* release() { return std::exchange(m_p, nullptr); }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

} // namespace kestrin::db::detail
