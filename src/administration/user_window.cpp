/*
 * Tfrm_User is the record window for the users dataset: a grid of names and types beside a details
 * form. The name and type boxes are bound to their fields, but the password box is not. Its text
 * is checked by checkRecord and hashed into USER_PASSWORD by normaliseRecord, and signals clear it
 * whenever the record or command changes. checkRecord and referenceCheck both call
 * otherAdminCount, so the last Admin can be neither demoted nor deleted.
 */
#include "user_window.h"

#include "administration/password_hash.h"
#include "data/data_access.h"
#include "dataset/dataset.h"
#include "dataset_widgets/field_binding.h"
#include "grid/data_grid.h"
#include "masters/field_rows.h"
#include "platform/message_service.h"
#include "shell/app_context.h"
#include "shell/text_helpers.h"
#include "user_rules.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace kestrin {

namespace {

const char* const nameHint = "Your name to log in to the system (case sensitive)";
const char* const passwordHint = "Your password to log in to the system (case sensitive)";
const char* const typeHint = "Different rights are assigned to users depending on their type";

// Converts the Latin-1 hint to a QString and passes it to form::setHint.
void setHint(QWidget* widget, const char* hint)
{
    form::setHint(widget, QString::fromLatin1(hint));
}

} // namespace

Tfrm_User::Tfrm_User(AppContext& context, QWidget* parent)
    : RecordWindow(context, QStringLiteral("Tfrm_User"), QStringLiteral("User"),
                   context.data.dt_User, parent),
      m_userName(new QLineEdit(this)), m_password(new QLineEdit(this)),
      m_userType(new QComboBox(this)),
      m_grid(new DataGrid(editable(), {QStringLiteral("USER_NAME"), QStringLiteral("USER_TYPE")},
                          this))
{
    setAuditPhrases(phrasesFor(QStringLiteral("user")));
    Dataset* users = editable();
    openClosed({users});

    m_userName->setObjectName(QStringLiteral("USER_NAME"));
    setHint(m_userName, nameHint);
    new FieldBinding(users, QStringLiteral("USER_NAME"), m_userName, this);

    // Not bound: the stored value is a hash, and showing it would help nobody but an
    // attacker. What is typed here is hashed when the record is saved.
    m_password->setObjectName(QStringLiteral("USER_PASSWORD"));
    m_password->setEchoMode(QLineEdit::Password);
    // This caps what is typed, not the hash that is stored.
    m_password->setMaxLength(64);
    setHint(m_password, passwordHint);

    m_userType->setObjectName(QStringLiteral("USER_TYPE"));
    // The box is editable, but with NoInsert a typed value is never added to the offered types.
    m_userType->setEditable(true);
    m_userType->setInsertPolicy(QComboBox::NoInsert);
    m_userType->addItems(userTypes());
    setHint(m_userType, typeHint);
    new FieldBinding(users, QStringLiteral("USER_TYPE"), m_userType, this);

    m_grid->setColumnWidth(QStringLiteral("USER_NAME"), 200);
    m_grid->setColumnWidth(QStringLiteral("USER_TYPE"), 140);

    QFormLayout* details = layOutListAndDetails(m_grid, QStringLiteral("User"), 360);
    details->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    setHint(form::addRow(details, QStringLiteral("User Name"), m_userName), nameHint);
    setHint(form::addRow(details, QStringLiteral("Password"), m_password), passwordHint);
    setHint(form::addRow(details, QStringLiteral("Type"), m_userType), typeHint);

    setEditWidgets({m_userName, m_password, m_userType}, m_userName);
    setList(m_grid, users);

    // The box starts empty for every record and every command; after a refused save it
    // keeps what was typed, so the user can save again.
    connect(users, &Dataset::currentChanged, m_password, &QLineEdit::clear);
    // New, Edit and Cancel each start or end an edit, so a password typed earlier never carries
    // over to it.
    for (QAction* action : {Act_New, act_Edit, act_Cancel})
        connect(action, &QAction::triggered, m_password, &QLineEdit::clear);
    connect(act_Save, &QAction::triggered, this, [this] {
        // The mode is read after the save has run: Browse means the record was stored, and any
        // other mode keeps the text.
        if (mode() == Mode::Browse)
            m_password->clear();
    });
    m_password->setPlaceholderText(QString());
    connect(users, &Dataset::stateChanged, this, [this](DatasetState state) {
        // "(unchanged)" shows only while an existing user is edited, where a blank box keeps the
        // stored hash; on insert nothing shows, because a password is required there.
        m_password->setPlaceholderText(state == DatasetState::Edit ? QStringLiteral("(unchanged)")
                                                                   : QString());
    });
}

bool Tfrm_User::inserting() const
{
    return editable()->state() == DatasetState::Insert;
}

QString Tfrm_User::storedName() const
{
    // oldValue holds the value from before this edit, so comparing with it tells whether the name
    // was changed.
    return editable()->field(QStringLiteral("USER_NAME")).oldValue().toString();
}

bool Tfrm_User::checkRecord()
{
    const QString name = editable()->field(QStringLiteral("USER_NAME")).asString();
    if (trimControl(name).isEmpty())
        return refuse(QStringLiteral("Please insert a user name."), m_userName);
    // The length is measured after capitalise, on the form that will be stored. A kept name is not
    // measured again, so an existing longer name can still be saved unchanged.
    if (userNameChanged(name, storedName(), inserting()) &&
        capitalise(name).size() > userNameLength)
        return refuse(QStringLiteral("Please keep the user name to %1 characters or fewer.")
                          .arg(userNameLength),
                      m_userName);
    // Blank while editing keeps the stored password; a new user needs one.
    if (inserting() && trimControl(m_password->text()).isEmpty())
        return refuse(QStringLiteral("Please insert a password."), m_password);
    // While editing, a box holding only blanks, such as "   ", is refused, whereas " a " is
    // accepted and hashed exactly as typed.
    if (!inserting() && !m_password->text().isEmpty() && trimControl(m_password->text()).isEmpty())
        return refuse(QStringLiteral("Please insert a password."), m_password);

    Field& type = editable()->field(QStringLiteral("USER_TYPE"));
    // A new record has no earlier type, so only users who were already Admin are guarded.
    const bool wasAdmin = !inserting() && type.oldValue().toString() == adminUserType;
    // The record's own USER_ID is left out of the count. With Admins A and B, A can become a User
    // because B remains (count 1), but B then cannot (count 0).
    if (wasAdmin && type.asString() != adminUserType &&
        otherAdminCount(context().data, editable()->field(QStringLiteral("USER_ID")).asInt()) == 0)
        return refuse(QStringLiteral("This is the only Admin user, so it must stay an Admin. "
                                     "Make another user an Admin first."),
                      m_userType);
    return true;
}

void Tfrm_User::normaliseRecord()
{
    Field& name = editable()->field(QStringLiteral("USER_NAME"));
    // The name goes through storedUserName, so an unchanged name is written back exactly as
    // stored.
    name.setValue(storedUserName(name.asString(), storedName(), inserting()));
    // The password is kept exactly as typed (blanks included) and stored only as a hash.
    if (!m_password->text().isEmpty())
        editable()
            ->field(QStringLiteral("USER_PASSWORD"))
            .setValue(hashPassword(m_password->text()));
}

QString Tfrm_User::auditRecordText() const
{
    // The user's name, as the field now holds it, is the text given for this record.
    return editable()->field(QStringLiteral("USER_NAME")).asString();
}

bool Tfrm_User::referenceCheck()
{
    Dataset* users = editable();
    // This uses the current type and counts the Admins other than this user; when there are none,
    // the delete is refused.
    if (users->field(QStringLiteral("USER_TYPE")).asString() == adminUserType &&
        otherAdminCount(context().data, users->field(QStringLiteral("USER_ID")).asInt()) == 0) {
        context().messages.warning(QStringLiteral(
            "This is the only Admin user and cannot be deleted. Make another user an Admin "
            "first."));
        setMode(Mode::Browse);
        refreshList();
        return false;
    }
    return true;
}

} // namespace kestrin
