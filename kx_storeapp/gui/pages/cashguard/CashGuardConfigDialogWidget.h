#pragma once

#include "cashguard/CashGuardConfig.h"

#include <QDialog>
#include <QString>

#include <cstddef>
#include <optional>

class AppLocalizations;
class ButtonWidget;
class EditableTextField;
class QHBoxLayout;
class QLabel;

// The CashGuard server settings ("cgConfigDialog") on the dialog's own copy: the endpoint the copy makes
// ("endpointUrlText") and one field each for server, port, path, username and password ("field_server" …
// "field_password"). Apply accepts and is offered while the copy is valid and differs from the opened one or
// a password was typed. The caller reads config() and password() once it is accepted.
class CashGuardConfigDialogWidget : public QDialog
{
    Q_OBJECT
public:
    struct Fields
    {
        const AppLocalizations& texts;
        CashGuardConfig config{};
        QString password{};
    };

    CashGuardConfigDialogWidget(Fields fields, QWidget* parent);

    const CashGuardConfig& config() const { return _config; }
    // Only when the password field was committed in this dialog.
    const std::optional<QString>& password() const { return _password; }
    bool canApply() const;

private:
    enum class Row
    {
        server,
        port,
        path,
        username,
        password
    };

    EditableTextField* _makeField(Row row, const QString& label, const QString& text);
    void _take(Row row, EditableTextField* field, const QString& text);
    void _showEndpoint();
    void _showApply();

    const AppLocalizations& _texts;
    CashGuardConfig _config;
    const std::size_t _openedHash;
    std::optional<QString> _password;
    QLabel* _endpoint = nullptr;
    QHBoxLayout* _buttons = nullptr;
    ButtonWidget* _cancel = nullptr;
    ButtonWidget* _apply = nullptr;
};
