#pragma once

// A logged-in application with the settings window open, its sending recorded.

#include "administration/settings_window.h"
#include "support/app_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace kestrin::test {

struct SentMail {
    QString from, to, subject, body;
};

struct SettingsFixture : AppFixture {
    Tfrm_Settings window{context};
    QList<SentMail> mails;
    QList<QStringList> sms;
    int backups = 0;

    // Sending is recorded unless the test wants the program's own mail system.
    explicit SettingsFixture(bool recordSending = true)
    {
        if (recordSending)
            window.setSenders({[this](const QString& from, const QString& to,
                                      const QString& subject, const QString& body) {
                                   mails.append({from, to, subject, body});
                               },
                               [this](const QString& cell, const QString& message) {
                                   sms.append({cell, message});
                               }});
        window.setBackupRunner([this] { ++backups; });
        window.resize(1000, 700);
        window.show();
    }

    template <typename W = QLineEdit> W* widget(const QString& name)
    {
        W* w = window.findChild<W*>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }

    QString one(const QString& sql)
    {
        const QStringList values = column(sql);
        return values.isEmpty() ? QString() : values.first();
    }
};

// Types into a line edit as a user does (the text replaced).
inline void type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    if (!text.isEmpty())
        QTest::keyClicks(edit, text);
}

} // namespace kestrin::test
