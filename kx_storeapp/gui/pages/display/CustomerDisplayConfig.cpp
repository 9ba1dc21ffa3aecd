#include "gui/pages/display/CustomerDisplayConfig.h"

#include "gui/app/PageContext.h"
#include "gui/app/Theme.h"
#include "gui/widgets/Assets.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/ContentCard.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"
#include "kx_json/kx_json.h"
#include "kxstore_common/customer_display_payloads/CustomerDisplayMessage.h"
#include "kxstore_common/customer_display_payloads/CustomerDisplaySampleOrder.h"
#include "kxstore_common/request_payloads/UpdateBasketPayload.h"
#include "l10n/AppLocalizations.h"
#include "services/display/CustomerDisplayService.h"
#include "services/http/HttpService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {
constexpr int gap = 16;

// The object name is how a widget is found from outside, for example with findChild, since the
// page keeps no pointers to its labels and buttons.
QLabel* text(const QString& content, const QString& objectName, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(content, parent);
    label->setObjectName(objectName);
    label->setFont(font);
    return label;
}

// A rounded pill in the state's colour with white text.
QLabel* chip(const QString& content, Theme::Tone tone, QWidget* parent)
{
    auto* label = text(content, QStringLiteral("statusChip"), TextStyles::largeLabel(), parent);
    label->setAlignment(Qt::AlignCenter);
    Theme::setTone(label, tone);
    return label;
}
} // namespace

CustomerDisplayConfig::CustomerDisplayConfig(PageContext& context, QWidget* parent)
    : QWidget(parent), _context(context), _pictureSeeds(context.services.storage),
      _rebuildLater(this, [this] { _rebuild(); }), _column(new QVBoxLayout(this))
{
    _column->setContentsMargins(0, 0, 0, 0);
    connect(&_context.services.customerDisplay, &CustomerDisplayService::changed, this,
            [this] { _rebuildLater.request(); });
    // The service tells of every answered request; only a new port or a start or stop changes the link.
    connect(&_context.services.http, &HttpService::changed, this, [this] {
        if (_context.services.http.theLink() != _shownLink)
            _rebuildLater.request();
    });
    _rebuild();
}

QString CustomerDisplayConfig::link() const
{
    // The empty case is handled first, or a stopped service would yield the bare word
    // "customer_display". Nothing is inserted between the two parts, so the base has to bring its
    // own separator.
    const QString base = _context.services.http.theLink();
    return base.isEmpty() ? QString() : base + QStringLiteral("customer_display");
}

void CustomerDisplayConfig::_rebuild()
{
    _shownLink = _context.services.http.theLink();
    delete _content;
    _content = new QWidget(this);
    auto* cards = new QVBoxLayout(_content);
    cards->setContentsMargins(gap, gap, gap, gap);
    cards->setSpacing(gap);
    cards->addWidget(_buildCard(_content));
    cards->addStretch();
    _column->addWidget(_content);
    // Shown now rather than from the event loop, so that the page never lacks its content.
    _content->show();
}

QWidget* CustomerDisplayConfig::_buildCard(QWidget* parent)
{
    const AppLocalizations& texts = _context.texts;
    const bool connected = _context.services.customerDisplay.isConnected();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);

    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(text(texts.status(), QStringLiteral("statusLabel"), TextStyles::mediumTitle(), body));
    statusRow->addStretch();
    statusRow->addWidget(connected ? chip(texts.statusConnected(), Theme::Tone::green, body)
                                   : chip(texts.statusNotConnected(), Theme::Tone::danger, body));
    column->addLayout(statusRow);

    auto* linkRow = new QHBoxLayout;
    linkRow->setSpacing(4);
    linkRow->addWidget(text(texts.customerdisplayLink(), QStringLiteral("linkLabel"), TextStyles::mediumTitle(), body));
    linkRow->addSpacing(gap);
    // Without the HTTP service there is no address a POS could call.
    if (_context.services.http.isRunning()) {
        auto* linkText = text(link(), QStringLiteral("linkText"), TextStyles::body(), body);
        linkText->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* copy = new QToolButton(body);
        copy->setObjectName(QStringLiteral("copyLinkButton"));
        copy->setIcon(Assets::icon(u"copy"));
        copy->setIconSize(QSize(18, 18));
        copy->setAutoRaise(true);
        copy->setCursor(Qt::PointingHandCursor);
        copy->setFocusPolicy(Qt::StrongFocus);
        copy->setAccessibleName(texts.customerdisplayLink());
        copy->setToolTip(link());
        connect(copy, &QToolButton::clicked, this, [this] { _copyLink(); });
        linkRow->addWidget(linkText);
        linkRow->addWidget(copy);
    }
    linkRow->addStretch();
    column->addLayout(linkRow);

    struct Test
    {
        QString text;
        const char* objectName;
        CustomerDisplayState state;
        bool withPublicFiles;
    };
    const Test tests[] = {
        {texts.buttonTestDisplayBasket(), "testBasketButton", CustomerDisplayState::displayOrderInfo, false},
        {texts.buttonTestDisplayReceipt(), "testReceiptButton", CustomerDisplayState::displayPaymentInfo, true},
        {texts.buttonTestDisplayPayment(), "testPaymentButton", CustomerDisplayState::startPayment, false},
        {texts.buttonTestDisplayImages(), "testImagesButton", CustomerDisplayState::displayStoreImages, false},
    };
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (const Test& test : tests) {
        auto* button = new ButtonWidget(
            {.text = test.text,
             .action = [this, state = test.state, files = test.withPublicFiles] { _sendSample(state, files); },
             .background = ThemeColors::green,
             .enabled = connected},
            body);
        button->setObjectName(QLatin1String(test.objectName));
        buttons->addWidget(button);
    }
    buttons->addStretch();
    column->addLayout(buttons);
    return new ContentCard({.title = texts.customerdisplay(), .content = body}, parent);
}

void CustomerDisplayConfig::_copyLink()
{
    // Asked for again at the click instead of using the label's text: if the service has stopped
    // in the meantime, the clipboard stays as it was and no message appears.
    const QString address = link();
    if (address.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(address);
    _context.showSnackbarMessage(_context.texts.snackbarMessageCustomerdisplayLinkCopied(), {});
}

void CustomerDisplayConfig::_sendSample(CustomerDisplayState state, bool withPublicFiles)
{
    // Through the same text and decoder as a POS's basket call, so the display gets what a POS would send.
    const std::string sample =
        customerDisplayJsonPayload(withPublicFiles, [this] { return _pictureSeeds.v1().toStdString(); });
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the return below.
    const kx::json::Json body = kx::json::Json::parse(sample, nullptr, false);
    if (!body.is_object() || !body.contains("payload"))
        return;
    // Empty when the payload can't be decoded; nothing is sent then.
    std::optional<UpdateBasketPayload> payload = UpdateBasketPayload::fromJson(body.at("payload"));
    if (!payload)
        return;
    // The same sample serves all four buttons; the state is what tells the display which screen to
    // show.
    _context.services.customerDisplay.sendMessage(CustomerDisplayMessage(state, std::move(*payload)));
}
