#pragma once

// A received message taken apart with vmime, for assertions.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kestrin::test {

struct ParsedAttachment {
    QString name;
    QByteArray data;
};

struct ParsedMail {
    QString from; // the From header's address; empty when there is none
    QStringList to;
    QString subject;
    QString body; // the plain-text part, decoded
    QList<ParsedAttachment> attachments;
};

ParsedMail parseMail(const QByteArray& data);

} // namespace kestrin::test
