/*
 * Shows a two-column table of facts about the running program and its environment, and copies a
 * row's value on click or key press. _readRows gathers the data, _rebuild stores it in _rows and
 * mirrors it into the table, and _copy reads from _rows, so a table row and its entry in _rows
 * must keep the same index. The constructor fills the table at once, with the platform version
 * still empty. _askPlatformVersion then waits for that version and triggers a second _rebuild,
 * which reads all the other values afresh as well.
 */
#include "gui/pages/info/AppInformation.h"

#include "AppVersion.h"
#include "async/Guarded.h"
#include "gui/app/PageContext.h"
#include "gui/pages/info/SecretVariableName.h"
#include "gui/widgets/ContentCard.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"
#include "kx_easyzvt/easyzvt.h"
#include "kx_plugin/plugin_host.h"
#include "l10n/AppLocalizations.h"
#include "services/http/HttpService.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProcessEnvironment>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Longer values (PATH and the like) are set smaller, so that more of them fits a line.
constexpr qsizetype longValue = 80;
constexpr qreal longValueScale = 0.66;

// Picks the font by length: a value of 80 characters keeps the body size, one of 81 is scaled, for
// example from 20 pixels to 13. The body font must be sized in pixels, because pixelSize() returns
// -1 for a font sized in points.
QFont valueFont(const QString& value)
{
    QFont font = TextStyles::body();
    if (value.size() > longValue)
        font.setPixelSize(qRound(font.pixelSize() * longValueScale));
    return font;
}

// Returns the item at this position, creating it on first use; the table owns it from then on. The
// flags leave out editing but keep the row selectable, which the keyboard copy depends on.
QTableWidgetItem* cell(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(row, column, item);
    }
    return item;
}
} // namespace

AppInformation::AppInformation(PageContext& context, QWidget* parent)
    : QWidget(parent), _context(context), _table(new QTableWidget(0, 2))
{
    const AppLocalizations& texts = _context.texts;
    _table->setObjectName(QStringLiteral("infoTable"));
    _table->setAccessibleName(context.texts.appinfoRuntimeInfo());
    _table->setFont(TextStyles::body());
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->setSelectionBehavior(QAbstractItemView::SelectRows);
    _table->setSelectionMode(QAbstractItemView::SingleSelection);
    _table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _table->setWordWrap(true);
    // Tab leaves the table for the window's next control; inside it the arrow keys move.
    _table->setTabKeyNavigation(false);
    _table->setShowGrid(false);
    _table->setFrameShape(QFrame::NoFrame);
    _table->verticalHeader()->hide();
    // Row heights follow their contents, so a value wrapped over several lines is shown in full.
    _table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    _table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    _table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    _table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _table->horizontalHeader()->setSectionsClickable(false);
    const QStringList headings{texts.datatableProperty(), texts.datatableValueClickToCopy()};
    for (int column = 0; column < headings.size(); ++column) {
        auto* heading = new QTableWidgetItem(headings[column]);
        QFont bold = TextStyles::body();
        bold.setBold(true);
        heading->setFont(bold);
        _table->setHorizontalHeaderItem(column, heading);
    }
    connect(_table, &QTableWidget::cellClicked, this, [this](int row, int /*column*/) { _copy(row); });
    // The filter sees key presses before the table handles them; without it eventFilter would
    // never get the table's events.
    _table->installEventFilter(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ContentCard({.title = texts.appinfoRuntimeInfo(), .content = _table}, this));

    // The rows are filled first so that the page doesn't wait for the answer. The task returned by
    // the second call is not kept: a QCoro coroutine starts at once and runs on without it.
    _rebuild();
    _askPlatformVersion();
}

// Gives the first row with exactly this label, or -1 if there is none. An environment variable
// named like one of the fixed labels is not found, since the fixed rows come first.
int AppInformation::rowOf(const QString& label) const
{
    for (int row = 0; row < _rows.size(); ++row)
        if (_rows[row].label == label)
            return row;
    return -1;
}

bool AppInformation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool confirms = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        const int row = _table->currentRow();
        // The current row can exist without being selected, so both are checked. Returning true
        // keeps the table from handling the key as well; without a selected row the key goes on as
        // usual.
        if (confirms && row >= 0 && _table->selectionModel()->isRowSelected(row)) {
            _copy(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QList<AppInformation::Row> AppInformation::_readRows() const
{
    const AppLocalizations& texts = _context.texts;
    const Services& services = _context.services;
    const auto yesNo = [&texts](bool value) { return value ? texts.yes() : texts.no(); };
    // Read once, so that the running row and the address row can't contradict each other; the
    // address stays empty while the service is not running.
    const bool httpRunning = services.http.isRunning();
    QList<Row> rows{
        {texts.appinfoAppVersion(), QString::fromUtf8(appversion::text)},
        {texts.appinfoAppPath(), QCoreApplication::applicationFilePath()},
        {texts.appinfoEasyZvtInstalled(), yesNo(services.easyzvt.easyZvtInstalled())},
        {texts.appinfoHttpRunning(), yesNo(httpRunning)},
        {texts.appinfoHttpUrl(), httpRunning ? services.http.theLink() : QString()},
        {texts.appinfoPosCallsAccepted(), services.http.acceptsOtherComputers() ? texts.appinfoPosCallsAllComputers()
                                                                                : texts.appinfoPosCallsThisComputer()},
        {texts.appinfoOs(), _platformVersion},
        {texts.appinfoWindowsBuild(), QString::number(KxEasyzvt::windowsBuildNumber())},
    };
    for (const QString& entry : QProcessEnvironment::systemEnvironment().toStringList()) {
        // Windows keeps per-drive folders in names that begin with '='.
        const qsizetype equals = entry.indexOf(u'=', 1);
        // The search starts at index 1, so "=C:=C:\work" splits at index 3 into "=C:" and
        // "C:\work". For an entry without a separator, equals is -1 and left() returns the whole
        // entry as the name, with an empty value.
        const QString name = entry.left(equals);
        const QString value = equals < 0 ? QString() : entry.mid(equals + 1);
        // Masking happens before the row is stored, so both the table and the clipboard get the
        // masked text. A secret name hides the whole value; for other names the value goes through
        // the URL masking.
        rows.append({name, isSecretVariableName(name) ? maskedSecretValue() : withUrlCredentialsMasked(value)});
    }
    return rows;
}

void AppInformation::_rebuild()
{
    _rows = _readRows();
    // Rows are refilled in place, so that the selection and the scroll position stay.
    _table->setRowCount(int(_rows.size()));
    for (int row = 0; row < _rows.size(); ++row) {
        cell(_table, row, 0)->setText(_rows[row].label);
        QTableWidgetItem* value = cell(_table, row, 1);
        value->setText(_rows[row].value);
        // Set on each rebuild, because a reused cell may now hold a value of a different length.
        value->setFont(valueFont(_rows[row].value));
    }
}

// Takes the value from _rows and not from the cell. An index outside the list is ignored; an empty
// value is still copied and replaces what the clipboard held.
void AppInformation::_copy(int row)
{
    if (row < 0 || row >= _rows.size())
        return;
    // Held by value, so the label for the message doesn't depend on _rows staying unchanged during
    // the calls below.
    const Row copied = _rows[row];
    QGuiApplication::clipboard()->setText(copied.value);
    _context.showSnackbarMessage(_context.texts.snackbarMessageItemCopied(copied.label), {});
}

// The result has two levels: an empty outer optional ends the coroutine before it touches a
// member, while an answer with no version leaves the table as it was.
QCoro::Task<> AppInformation::_askPlatformVersion()
{
    auto asking = kx::async::guarded(this, KxEasyzvt::platformVersion(&_context.services.pluginHost.messenger()));
    const std::optional<KxPlatformVersion> answer = co_await asking;
    if (!answer)
        co_return;
    // Without an answer the row stays empty; the reason is in the service's log.
    if (!answer->version)
        co_return;
    // Must be stored before the rebuild, since _readRows takes the version from this member.
    _platformVersion = *answer->version;
    _rebuild();
}
