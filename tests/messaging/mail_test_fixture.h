#pragma once

// What the mail tests share: a logged-in application whose settings point at a local SMTP
// server or at a fake sendmail program, and files to attach.

#include "support/app_fixture.h"

#include "data/workstation_settings.h"
#include "messaging/mail_settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace kestrin::test {

// Settings and rows the mail code reads back from the database, committed.
inline void commitAndReread(AppFixture& app, const QString& text)
{
    sql(app).execute(text);
    app.data.commit();
    app.data.rereadSettings();
}

inline void setWorkstationValue(const QString& key, const QVariant& value)
{
    std::unique_ptr<QSettings> settings(newKestrinSettings());
    settings->setValue(key, value);
}

// A stand-in for sendmail that keeps its last arguments (one a line) and standard input in
// the folder, adds a line to "calls" each time, writes `complaint` to its standard error and exits
// with `exitCode`.
inline QString writeFakeSendmail(const QTemporaryDir& folder, int exitCode = 0,
                                 const QString& complaint = {})
{
    const QString path = folder.filePath(QStringLiteral("sendmail"));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\n"
                                "echo call >> '%1/calls'\n"
                                "printf '%s\\n' \"$@\" > '%1/args'\n"
                                "cat > '%1/stdin'\n"
                                "%2"
                                "exit %3\n")
                     .arg(folder.path(), complaint.isEmpty()
                                             ? QString()
                                             : QStringLiteral("echo '%1' >&2\n").arg(complaint))
                     .arg(exitCode)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

inline QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Bytes that survive no careless encoding: every byte value, twice.
inline QByteArray binaryBytes()
{
    QByteArray bytes;
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    return bytes;
}

} // namespace kestrin::test
