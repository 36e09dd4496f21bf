#pragma once

#include "vek/base/Registry.h"
// The e-mail connection settings: the user's own address and POP3 login, the shared server settings and default
// recipients, the passwords kept in protected form, and the one-time move of the settings out of the older
// EmailConnection table of the client register.
//
// Protected values are enciphered with Blowfish (CBC, a random chaining value per value) under a random key and
// stored as "VEKP1:" + hex text. A user's own value takes the key in a file of the user's own data folder that only
// the user may read; a global value (location 4) takes the shared key beside the client register, readable by
// whoever may read the register. A value that cannot be read raises rather than reading as empty.
// A stored value without that mark is an older Base64 value: it is read as such and stored protected the next
// time it is written. Nothing here writes Base64 or clear text, and protected values are never traced.

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;
class QTabWidget;

// "Connection Details": the attachment folder, the user's address and POP3 login, and for administrators the
// servers (and for one firm its administrators' addresses).
class TfrmConnection : public QDialog {
public:
    explicit TfrmConnection(QWidget *Parent = nullptr);
    // Fills the fields from the settings; the attachment folder is made the default and stored when empty.
    void LoadSettings();
    // Shows the attachment folder from its start, its box as wide as it needs.
    void ShowAttachPath(const QString &Path);
    // Stores what the user may change (administrators also the server settings).
    void SaveSettings();
    QTabWidget *pcSettings;
    QWidget *tsEmail, *tsSystem, *tsAdminEmails;
    QLineEdit *edAttachPath, *edEmail, *edPOP3Login, *edPOP3Password, *edPOP3Host, *edPOP3Port, *edSMTPHost,
        *edSMTPPort, *edSMTPLogin, *edSMTPPassword, *edSysAdmin, *edMapAdmin, *edIARAdmin;
    QPushButton *btBrowse, *btOK, *btCancel;
};

namespace EmailSettings {

// The protected form of a value (empty stays empty), and back; an older Base64 value reads as its text.
QString ProtectValue(const QString &Value);
// Under the user's own key; raises when a protected value was made under another key.
QString UnprotectValue(const QString &Stored);
// Under the shared key when Shared (a value the user's own key made is still read, as older global values were).
QString UnprotectValue(const QString &Stored, bool Shared);
// The user's key file (created on first use, mode 0600); tests point it elsewhere.
QString KeyFileName();
void SetKeyFileName(const QString &FileName);
// The file of the database that holds the global settings, and the shared key beside it (created on first use
// with the register's read permissions, written by its maker only); raises when the register's file is unknown.
QString SharedRegisterFileName();
QString SharedKeyFileName();

// A port typed as text; Default when it is no number.
int PortOr(const QString &Text, int Default);

// A protected setting read and written through the settings store.
QString GetProtectedSetting(int Location, const QString &Key);
void SetProtectedSetting(int Location, const QString &Key, const QString &Value);

// Moves the EmailConnection row into the settings once per user (not in enterprise mode), then blanks the old
// table's clear-text password. A database error propagates.
void MigrateEmailSettings();

// Shows "Connection Details" modally; True when confirmed with OK (the settings are then stored).
bool ShowConnectionSettings();
// Tests answer in the user's place: the dialog once filled (return True for OK), and the folder picker.
struct TConnectionAnswer : std::function<bool(TfrmConnection *)> {
    using function::function;
    using function::operator=;
};
struct TFolderPicker : std::function<QString(const QString &Start)> {
    using function::function;
    using function::operator=;
};

// The main menu's "Email Connection Settings..." and the creator name "ShowConnectionSettings" other screens open.
void RegisterEmailSettingsCommands();

} // namespace EmailSettings
