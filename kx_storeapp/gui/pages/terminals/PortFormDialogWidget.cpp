#include "gui/pages/terminals/PortFormDialogWidget.h"

#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/DialogParts.h"
#include "gui/widgets/DigitsValidator.h"
#include "gui/widgets/EditableTextField.h"
#include "gui/widgets/ToggleSwitch.h"
#include "l10n/AppLocalizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <limits>
#include <memory>

namespace {
// Both limits are themselves allowed. Ports below 1024 are reserved for well-known services, and
// 65535 is the largest number a 16-bit port can hold.
constexpr int lowestPort = 1024;
constexpr int highestPort = 65535;
} // namespace

PortFormDialogWidget::PortFormDialogWidget(Fields fields, QWidget* parent)
    : QDialog(parent), _texts(fields.texts), _configuredPort(fields.configuredPort), _port(fields.configuredPort),
      _configuredReach(fields.acceptsOtherComputers), _acceptsOtherComputers(fields.acceptsOtherComputers)
{
    DialogParts::prepare(this, QStringLiteral("portDialog"));
    setWindowTitle(_texts.networkPortDialogTitle());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(DialogParts::title(_texts.networkPortDialogTitle() + QStringLiteral(":"), this));
    QLabel* warning = DialogParts::text(_texts.networkPortDialogWarning(), this);
    warning->setObjectName(QStringLiteral("portWarning"));
    warning->setFixedWidth(450);
    column->addWidget(warning);

    // Out-of-range numbers are committed too, so that the dialog can refuse them visibly.
    auto* field =
        new EditableTextField({.text = QString::number(_port),
                               .onChanged =
                                   [this](const QString& text) {
                                       _port = _portOf(text);
                                       _showApply(_port);
                                   },
                               .inputFormatters = std::make_shared<DigitsValidator>(0, std::numeric_limits<int>::max()),
                               .underlined = true,
                               .accessibleName = _texts.networkPortDialogTitle(),
                               // Too long to read as a number at all.
                               .refusedText = _texts.numberTooLarge(65535)},
                              this);
    field->setObjectName(QStringLiteral("portField"));
    // Apply follows the text as it is typed (and as Escape puts it back); the click on it commits the text.
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { _showApply(_portOf(text)); });
    column->addWidget(field);

    auto* reach = new QHBoxLayout;
    reach->setSpacing(8);
    auto* others = new ToggleSwitch(this);
    others->setObjectName(QStringLiteral("acceptOtherComputersSwitch"));
    others->setChecked(_acceptsOtherComputers);
    others->setAccessibleName(_texts.posAcceptOtherComputers());
    connect(others, &ToggleSwitch::toggled, this, [this](bool on) {
        _acceptsOtherComputers = on;
        _showApply(_port);
    });
    reach->addWidget(others);
    QLabel* othersLabel = DialogParts::text(_texts.posAcceptOtherComputers(), this);
    othersLabel->setBuddy(others);
    reach->addWidget(othersLabel, 1);
    column->addLayout(reach);
    QLabel* othersWarning = DialogParts::text(_texts.posAcceptOtherComputersWarning(), this);
    othersWarning->setObjectName(QStringLiteral("acceptOtherComputersWarning"));
    othersWarning->setFixedWidth(450);
    column->addWidget(othersWarning);

    _apply = DialogParts::addButtons(this, column, _texts.buttonCancel(), _texts.buttonApply(),
                                     QStringLiteral("applyButton"))
                 .confirm;
    _showApply(_port);
}

bool PortFormDialogWidget::canApply() const
{
    return _canApply(_port);
}

bool PortFormDialogWidget::_canApply(int port) const
{
    return (port != _configuredPort || _acceptsOtherComputers != _configuredReach) && port >= lowestPort &&
           port <= highestPort;
}

int PortFormDialogWidget::_portOf(const QString& text) const
{
    // A text that is no number (the empty one) leaves the edited port as it is.
    bool number = false;
    const int port = text.toInt(&number);
    return number ? port : _port;
}

void PortFormDialogWidget::_showApply(int port)
{
    _apply->setEnabled(_canApply(port));
}
