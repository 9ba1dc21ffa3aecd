#pragma once

#include <QDialog>

class AppLocalizations;
class ButtonWidget;

// The POS interface's network port ("portDialog"): the warning, one number field ("portField"), the switch
// that lets other computers call the POS interface ("acceptOtherComputersSwitch") with its warning line,
// Cancel and Apply. Apply accepts and is offered only for a change, with a port within 1024-65535.
class PortFormDialogWidget : public QDialog
{
    Q_OBJECT
public:
    struct Fields
    {
        const AppLocalizations& texts;
        int configuredPort = 0;
        bool acceptsOtherComputers = false;
    };

    PortFormDialogWidget(Fields fields, QWidget* parent);

    // The port as edited; the configured one until a number is committed.
    int port() const { return _port; }
    bool acceptsOtherComputers() const { return _acceptsOtherComputers; }
    bool canApply() const;

private:
    bool _canApply(int port) const;
    int _portOf(const QString& text) const;
    void _showApply(int port);

    const AppLocalizations& _texts;
    const int _configuredPort;
    int _port;
    const bool _configuredReach;
    bool _acceptsOtherComputers;
    ButtonWidget* _apply = nullptr;
};
