#pragma once

#include <QString>

namespace kestrin {

struct AppContext;

// What the e-mail window opens with.
struct EmailDraft {
    QString to;
    QString subject;
    QString body;
    QString from;
    QString attachmentList; // each path followed by "; "
};

// Shows the e-mail window filled with the draft, modally; it is destroyed when it closes.
void showEmailWindow(AppContext& context, const EmailDraft& draft);

// The prepared-message e-mail window: To and Subject as given, the body signed with a blank
// line, "Regards" and the current user's name, From the firm's EMAIL of the settings row,
// and the file (a PDF just written) as the attachment when one is given.
void openEmailWindow(AppContext& context, const QString& to, const QString& subject,
                     const QString& body, const QString& attachmentPath = {});

} // namespace kestrin
