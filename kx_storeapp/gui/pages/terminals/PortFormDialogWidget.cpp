/*
 * Asks for a port and offers Apply only while the committed number can be used. A commit in the
 * field sets _port and calls _showApply(), which swaps the button when the answer of canApply()
 * changes; the caller takes the result from port(). The button row with Cancel must exist before
 * the first _showApply(), which appends Apply to it.
 */
#include "pages/terminals/PortFormDialogWidget.h"

#include "l10n/AppLocalizations.h"
#include "pages/terminals/DialogParts.h"
#include "widgets/ButtonWidget.h"
#include "widgets/DigitsValidator.h"
#include "widgets/EditableTextField.h"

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

// _port starts as the configured port, so Apply is disabled until another number is committed.
PortFormDialogWidget::PortFormDialogWidget(Fields fields, QWidget* parent)
    : QDialog(parent), _texts(fields.texts), _configuredPort(fields.configuredPort), _port(fields.configuredPort)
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
                                       // The filter reaches up to the largest int, so 70000 is
                                       // committed, stored in _port and turns Apply off. Text that
                                       // does not read as an int leaves both the port and the
                                       // button as they were.
                                       bool number = false;
                                       const int port = text.toInt(&number);
                                       if (!number)
                                           return;
                                       _port = port;
                                       _showApply();
                                   },
                               .inputFormatters = std::make_shared<DigitsValidator>(0, std::numeric_limits<int>::max()),
                               .underlined = true,
                               .accessibleName = _texts.networkPortDialogTitle()},
                              this);
    field->setObjectName(QStringLiteral("portField"));
    column->addWidget(field);

    _buttons = new QHBoxLayout;
    _buttons->setSpacing(8);
    _buttons->addStretch();
    auto* cancel = new ButtonWidget({.text = _texts.buttonCancel(), .action = [this] { reject(); }}, this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    DialogParts::keepFromDefault(cancel);
    _buttons->addWidget(cancel);
    column->addSpacing(8);
    column->addLayout(_buttons);
    _showApply();
}

// With 22000 configured, 1024 and 65535 can be applied, while 1023, 65536 and 22000 itself cannot.
bool PortFormDialogWidget::canApply() const
{
    return _port != _configuredPort && _port >= lowestPort && _port <= highestPort;
}

void PortFormDialogWidget::_showApply()
{
    // A button shows its colour as it was made: a change of state is a new button.
    const bool enabled = canApply();
    // Going from one usable port to another keeps the button; it is remade when the state flips,
    // and made without comparison on the constructor's call.
    if (_apply && _apply->isEnabled() == enabled)
        return;
    auto* apply = new ButtonWidget({.text = _texts.buttonApply(),
                                    .action = [this] { accept(); },
                                    .background = ThemeColors::green,
                                    .enabled = enabled},
                                   this);
    apply->setObjectName(QStringLiteral("applyButton"));
    DialogParts::keepFromDefault(apply);
    // Noted before placeButton() deletes the old button. The first Apply needs no reordering: it
    // is created after Cancel and so follows it already.
    const bool replacing = _apply != nullptr;
    // Called from the port field's commit, never from inside the old button.
    DialogParts::placeButton(_buttons, _apply, apply);
    // The new button takes the old one's place in the tab order too.
    if (replacing)
        setTabOrder(findChild<QWidget*>(QStringLiteral("cancelButton")), apply);
    _apply = apply;
}
