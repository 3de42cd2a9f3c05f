/*
 * Enables New, Edit and Delete when browsing and Save and Cancel when editing; every pointer is
 * dereferenced, so none may be null.
 */
#include "record_commands.h"

#include <QAction>

namespace kestrin {

void setRecordCommandsMode(bool editing, QAction* newRecord, QAction* edit, QAction* remove,
                           QAction* save, QAction* cancel)
{
    for (QAction* action : {newRecord, edit, remove})
        action->setEnabled(!editing);
    for (QAction* action : {save, cancel})
        action->setEnabled(editing);
}

} // namespace kestrin
