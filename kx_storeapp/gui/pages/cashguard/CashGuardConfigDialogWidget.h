#pragma once

#include "entities/cashguard/CashGuardConfig.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>

class AppLocalizations;
class ButtonWidget;
class EditableTextField;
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
    static void _takeInto(CashGuardConfig& config, std::optional<QString>& password, Row row, const QString& text);
    void _take(Row row, EditableTextField* field, const QString& text);
    bool _canApply(const CashGuardConfig& config, const std::optional<QString>& password) const;
    void _showEndpoint();
    void _showApply();

    const AppLocalizations& _texts;
    CashGuardConfig _config;
    const std::size_t _openedHash;
    std::optional<QString> _password;
    QLabel* _endpoint = nullptr;
    // In the order of the rows.
    QList<EditableTextField*> _fields;
    ButtonWidget* _apply = nullptr;
};
