#include "gui/widgets/SnackBar.h"

#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include <utility>

namespace {
constexpr int outerMargin = 8;
constexpr int padding = 14;
} // namespace

SnackBar::SnackBar(Fields fields) : QWidget(fields.host), _host(fields.host), _text(new QLabel(this))
{
    setObjectName(QStringLiteral("snackBar"));
    _text->setObjectName(QStringLiteral("snackBarText"));
    _text->setWordWrap(true);
    _text->setFont(TextStyles::body());
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->addWidget(_text);

    _timer.setSingleShot(true);
    _timer.setInterval(fields.duration);
    connect(&_timer, &QTimer::timeout, this, &SnackBar::_close);
    hide();
    if (_host) {
        _host->installEventFilter(this);
    }
}

QString SnackBar::message() const
{
    return _text->text();
}

void SnackBar::showSnackbarMessage(const QString& message, std::function<void()> onClosed)
{
    // An onClosed may show a message of its own; that one is replaced too, and closes like any other.
    while (isShowing()) {
        _close();
    }
    _text->setText(message);
    _onClosed = std::move(onClosed);
    setAccessibleName(message);
    show();
    raise();
    _place();
    _timer.start();
}

void SnackBar::dismiss()
{
    while (isShowing()) {
        _close();
    }
}

void SnackBar::_close()
{
    _timer.stop();
    hide();
    // Taken out before the call: onClosed may show the next message, or run only once either way.
    const auto onClosed = std::exchange(_onClosed, {});
    if (onClosed) {
        onClosed();
    }
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _host && event->type() == QEvent::Resize) {
        _place();
    }
    return QWidget::eventFilter(watched, event);
}

void SnackBar::_place()
{
    if (!_host) {
        return;
    }
    // Across the host's width, resting on its bottom edge.
    const int width = qMax(0, _host->width() - 2 * outerMargin);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry(outerMargin, _host->height() - height - outerMargin, width, height);
}
