#pragma once

// Message and desktop services that tests drive: answers come from a script, and every
// message shown is recorded with its kind, text and buttons.

#include "platform/desktop_services.h"
#include "platform/message_service.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <QStringList>

namespace kestrin::test {

struct ShownMessage {
    MessageKind kind;
    QString text;
    MessageButtons buttons;
    int helpContext;
};

class ScriptedMessageService : public MessageService {
public:
    using MessageService::show;
    MessageAnswer show(MessageKind kind, const QString& text, MessageButtons buttons,
                       int helpContext = 0) override
    {
        shown.append({kind, text, buttons, helpContext});
        if (buttons == MessageButtons::YesNo)
            return answers.isEmpty() ? MessageAnswer::No : answers.takeFirst();
        return MessageAnswer::Ok;
    }
    // Answers for the next Yes/No questions, in order (No once the script runs out).
    void answer(std::initializer_list<MessageAnswer> next) { answers.append(QList(next)); }
    QStringList texts() const
    {
        QStringList t;
        for (const auto& m : shown)
            t << m.text;
        return t;
    }
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }

    QList<ShownMessage> shown;
    QList<MessageAnswer> answers;
};

class ScriptedDesktopServices : public DesktopServices {
public:
    QString openFileName(const QString&, const QString&, const QString& filter) override
    {
        lastFilter = filter;
        return nextFileName;
    }
    QString saveFileName(const QString&, const QString&, const QString& filter,
                         const QString&) override
    {
        lastFilter = filter;
        return nextFileName;
    }
    bool openExternally(const QString& fileOrUrl) override
    {
        opened << fileOrUrl;
        return true;
    }
    void setClipboardText(const QString& text) override { clipboard = text; }
    QString clipboardText() const override { return clipboard; }
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    // The "user" of a modal dialog: by default it is shown, recorded and closed with Cancel;
    // a test sets onDialog to fill it in and accept it instead.
    int execDialog(QDialog& dialog) override
    {
        dialogs << dialog.windowTitle();
        dialog.show();
        const int result = onDialog ? onDialog(dialog) : int(QDialog::Rejected);
        dialog.hide();
        return result;
    }

    QString nextFileName;
    QString lastFilter;
    QStringList opened;
    QString clipboard;
    int busyDepth = 0;
    QStringList dialogs;
    std::function<int(QDialog&)> onDialog;
};

} // namespace kestrin::test
