// What each type of user reaches in the main window after logging in.

#include "shell_fixture.h"
#include "support/test_main.h"

#include "administration/password_hash.h"
#include "shell/event_log.h"
#include "shell/main_window.h"
#include "shell/navigation_bar.h"
#include "shell/splash_screen.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

using namespace kestrin;
using test::ShellFixture;

class TestPermissions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::isolateUserFolders(); }

    // One row per user type with the rights it should get. The lowercase "admin" row gets no Tools
    // menu, unlike "Admin", so the user type is matched case-sensitively. Manager loses Audit,
    // Backup and Import; Consultant loses the Reports group.
    void mainWindowByUserType_data()
    {
        QTest::addColumn<QString>("userType");
        QTest::addColumn<bool>("toolsMenu");
        QTest::addColumn<bool>("reportsGroup");
        QTest::addColumn<bool>("auditBackupImport");
        QTest::newRow("Admin") << "Admin" << true << true << true;
        QTest::newRow("Manager") << "Manager" << false << true << false;
        QTest::newRow("Consultant") << "Consultant" << false << false << true;
        QTest::newRow("User") << "User" << false << true << true;
        QTest::newRow("admin") << "admin" << false << true << true;
    }

    void mainWindowByUserType()
    {
        QFETCH(QString, userType);
        QFETCH(bool, toolsMenu);
        QFETCH(bool, reportsGroup);
        QFETCH(bool, auditBackupImport);
        ShellFixture f;
        // The password is stored hashed, as the login screen will check it, and the id comes from
        // the GEN_USER_ID generator.
        f.exec(QStringLiteral("INSERT INTO TBL_USER (USER_ID, USER_NAME, USER_PASSWORD, USER_TYPE) "
                              "VALUES (NEXT VALUE FOR GEN_USER_ID, 'Sam', :password, :type)"),
               {{QStringLiteral("password"), hashPassword(QStringLiteral("s3cret"))},
                {QStringLiteral("type"), userType}});

        Tfrm_Main main(f.context);
        // Every tools and report window is registered with a plain dialog, so none of their
        // actions is disabled for lack of a window. Only the user type can then decide what is
        // enabled.
        for (const char* window : {"Tfrm_Audit", "Tfrm_Backup", "Tfrm_Import", "Tfrm_Settings",
                                   "Tfrm_User", "Tfrm_Report_parameters"})
            main.registerWindow(QString::fromLatin1(window),
                                [](AppContext&, QWidget* parent) { return new QDialog(parent); });

        // Logging in through the real splash screen fills context.login from the inserted row, so
        // the user type tested is the one read from the database.
        Tfrm_Splash_Screen login(f.context, EventLog(f.logPath()), f.file.path());
        login.edt_User->setText(QStringLiteral("Sam"));
        login.edt_Password->setText(QStringLiteral("s3cret"));
        login.act_OK->trigger();
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(f.context.login.userType, userType);
        main.applyLogin(f.context.login.userType);

        QCOMPARE(main.menu(QStringLiteral("mnu_Tools"))->menuAction()->isEnabled(), toolsMenu);
        // isHidden is used rather than isVisible because this main window is never shown, so
        // isVisible would be false for every group.
        QCOMPARE(!main.navigationBar()->group(QStringLiteral("grp_Reports"))->isHidden(),
                 reportsGroup);
        for (const char* name : {"act_Audit", "act_Backup", "act_Import"})
            QCOMPARE(main.action(QString::fromLatin1(name))->isEnabled(), auditBackupImport);
        // These four stay enabled for every user type in the table.
        for (const char* name :
             {"act_Settings", "act_User", "act_Export_All", "act_Preview_Reports"})
            QVERIFY(main.action(QString::fromLatin1(name))->isEnabled());
    }
};

KESTRIN_TEST_MAIN(TestPermissions)
#include "tst_permissions.moc"
