#pragma once

#include <QString>

namespace kestrin {

enum class MessageKind { Information, Warning, Error, Confirmation };
enum class MessageButtons { Ok, YesNo, OkHelp };
enum class MessageAnswer { Ok, Yes, No, Help };

// Every message box of the program goes through this seam, titled with the application
// title. Windows receive it; tests install a scripted one that answers and records.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(MessageKind kind, const QString& text, MessageButtons buttons,
                               int helpContext = 0) = 0;

    void information(const QString& text)
    {
        show(MessageKind::Information, text, MessageButtons::Ok);
    }
    void warning(const QString& text) { show(MessageKind::Warning, text, MessageButtons::Ok); }
    void error(const QString& text) { show(MessageKind::Error, text, MessageButtons::Ok); }
    // Yes and No with a question icon; true for Yes.
    bool confirm(const QString& text)
    {
        return show(MessageKind::Confirmation, text, MessageButtons::YesNo) == MessageAnswer::Yes;
    }
    // Yes and No with another icon (some questions carry the error or information icon).
    bool ask(MessageKind kind, const QString& text)
    {
        return show(kind, text, MessageButtons::YesNo) == MessageAnswer::Yes;
    }
};

} // namespace kestrin
