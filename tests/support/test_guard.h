#pragma once

// An exception that escapes a test function ends the whole test program and hides the
// results of the functions after it. Test functions are therefore written as
//
//     void someCase()
//     try {
//         ...
//     } catch (...) {
//         kestrin::test::failOnException();
//     }
//
// so a fault that throws fails that one function, with the exception's text.

#include <QTest>

#include <exception>
#include <source_location>
#include <string>

namespace kestrin::test {

// Call only inside a catch block: records a failure of the running test function.
inline void failOnException(std::source_location where = std::source_location::current())
{
    std::string text = "Unexpected exception: ";
    try {
        throw;
    } catch (const std::exception& error) {
        text += error.what();
    } catch (...) {
        text += "(not a std::exception)";
    }
    QTest::qFail(text.c_str(), where.file_name(), int(where.line()));
}

} // namespace kestrin::test
