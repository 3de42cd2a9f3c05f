/*
 * Shows a record window modally inside a dialog made for the purpose, and offers helpers that open
 * a lookup list by class name or connect a "..." button to one.
 */
#include "modal_window.h"

#include "lookup_window.h"
#include "platform/desktop_services.h"
#include "shell/app_context.h"
#include "shell/kestrin_application.h"

#include <QAbstractButton>
#include <QDialog>
#include <QVBoxLayout>

#include <memory>

namespace kestrin {

void runRecordWindowModally(AppContext& context, RecordWindow* window, bool withNew)
{
    QDialog frame;
    frame.setWindowTitle(window->caption());
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the window to the frame's layout makes the frame its parent, so the window is deleted
    // when the frame goes out of scope.
    layout->addWidget(window);
    frame.resize(900, 560);
    if (withNew)
        context.openWithNew = true;
    context.desktop.execDialog(frame);
    context.openWithNew = false;
    // Its own close handling: a record left half-entered is cancelled, never posted.
    window->close();
}

void openLookupWindow(AppContext& context, const char* className, bool withNew)
{
    const LookupList* list = findLookupList(QString::fromLatin1(className));
    // An unknown class name opens nothing.
    if (!list)
        return;
    runRecordWindowModally(context, new LookupWindow(context, *list), withNew);
}

void connectLookupButton(AppContext& context, QAbstractButton* button, const char* className)
{
    // The lambdas keep a reference to the context and the className pointer itself, so both must
    // outlive the button.
    QObject::connect(button, &QAbstractButton::clicked, button, [&context, className] {
        runCommand(context.messages,
                   [&context, className] { openLookupWindow(context, className); });
    });
}

} // namespace kestrin
