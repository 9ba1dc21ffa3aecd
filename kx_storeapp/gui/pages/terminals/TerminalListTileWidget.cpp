#include "gui/pages/terminals/TerminalListTileWidget.h"

#include "gui/app/PageContext.h"
#include "gui/pages/terminals/TerminalStatusIcon.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/ElidedLabel.h"
#include "gui/widgets/EntryList.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"
#include "l10n/AppLocalizations.h"
#include "services/http/HttpService.h"
#include "services/transaction/TransactionService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Selectable by mouse, so that a part of the line can be copied without the copy button.
QLabel* line(const QString& text, const QString& objectName, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

TerminalListTileWidget::TerminalListTileWidget(PageContext& context, Fields fields, QWidget* parent)
    : QWidget(parent), _context(context), _terminal(std::move(fields.terminal)), _icon(new TerminalStatusIcon(this)),
      _paymentLater(this, [this] { _showPayment(); })
{
    const QString terminalId = QString::fromStdString(_terminal.terminalId);
    setObjectName(QStringLiteral("terminalEntry_") + terminalId);
    _icon->setObjectName(QStringLiteral("statusIcon"));

    // A long name gives way: the buttons below stay in the entry.
    auto* titleText = new ElidedLabel({.text = QString::fromStdString(_terminal.name),
                                       .suffix = QStringLiteral(" | Kassen-Nr. ") + QString::number(_terminal.kasseNr)},
                                      this);
    titleText->setObjectName(QStringLiteral("titleText"));
    titleText->setFont(TextStyles::mediumTitle());

    const EntryList::LinkRow linkRow = EntryList::linkRow(
        this, [this] { return link(); },
        [this] { _context.showSnackbarMessage(_context.texts.snackbarMessageTerminalLinkCopied(), {}); });
    _linkText = linkRow.text;
    _copy = linkRow.copy;
    _showLink();

    const QString connection = _terminal.com == kx::easyzvt::EasyZvtCom::LAN
                                   ? QStringLiteral("IP ") + QString::fromStdString(_terminal.ip) +
                                         QStringLiteral(" port ") + QString::number(_terminal.port)
                                   : QStringLiteral("COM ") + QString::number(_terminal.comSpeed) +
                                         QStringLiteral("S") + QString::number(_terminal.comStop);
    auto* connectionText = line(connection, QStringLiteral("connectionText"), TextStyles::body(), this);

    const AppLocalizations& texts = _context.texts;
    const auto pass = [this](const std::function<void(const EcTerminal&)>& to) {
        return [to, terminal = _terminal] {
            if (to)
                to(terminal);
        };
    };
    auto* test = new ButtonWidget(
        {.text = texts.buttonTest(), .action = pass(fields.onTest), .background = ThemeColors::green}, this);
    test->setObjectName(QStringLiteral("testButton"));
    auto* edit = new ButtonWidget({.text = texts.buttonEdit(),
                                   .action = pass(fields.onEdit),
                                   .background = ThemeColors::accent,
                                   .enabled = fields.editable},
                                  this);
    edit->setObjectName(QStringLiteral("editButton"));
    auto* remove = new ButtonWidget({.text = texts.buttonDelete(),
                                     .action = pass(fields.onDelete),
                                     .background = ThemeColors::danger,
                                     .enabled = fields.editable},
                                    this);
    remove->setObjectName(QStringLiteral("deleteButton"));

    linkRow.row->addSpacing(16);
    for (ButtonWidget* button : {test, edit, remove}) {
        linkRow.row->addSpacing(4);
        linkRow.row->addWidget(button);
    }

    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    lines->addWidget(titleText);
    lines->addLayout(linkRow.row);
    lines->addWidget(connectionText);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 16, 12);
    row->setSpacing(16);
    row->addWidget(_icon, 0, Qt::AlignTop);
    row->addLayout(lines, 1);

    connect(&_context.services.transactions, &TransactionService::changed, this, [this] { _paymentLater.request(); });
    // The service tells of every answered request; only a new port or a start or stop changes the link.
    connect(&_context.services.http, &HttpService::changed, this, [this] { _showLink(); });
    _showPayment();
}

// The id is appended without a separator, so the base link has to bring its own. An empty base
// gives an empty link rather than a bare id.
QString TerminalListTileWidget::link() const
{
    const QString base = _context.services.http.theLink();
    return base.isEmpty() ? QString() : base + QString::fromStdString(_terminal.terminalId);
}

void TerminalListTileWidget::_showLink()
{
    const QString shown = link();
    if (shown == _shownLink && !_linkText->fullText().isEmpty())
        return;
    _shownLink = shown;
    // Without the service there is no link a POS could call.
    EntryList::showLink({_linkText, _copy, nullptr}, shown, !shown.isEmpty());
}

// Spins the icon while the pending transaction belongs to this terminal, matched by terminalId,
// and stops it otherwise. The terminal of a transaction may be unset, so it is tested before its
// id is read.
void TerminalListTileWidget::_showPayment()
{
    const Transaction pending = _context.services.transactions.pendingTransaction();
    _icon->setSpinning(pending.valid() && pending.terminal && pending.terminal->terminalId == _terminal.terminalId);
}
