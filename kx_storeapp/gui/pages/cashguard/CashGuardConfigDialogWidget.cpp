/*
 * Builds the CashGuard settings dialog and carries what is typed into its own copy of the
 * configuration. A committed text goes through _take() into _config or _password, and from there
 * to the endpoint line and the Apply button. Text still being typed goes through _showApply()
 * instead, which tries it on a temporary copy and leaves the members alone. Both ways share
 * _takeInto(), so the button is judged by the same rules as the commit. The order of Row ties
 * together the row table, the object names and _fields.
 */
#include "gui/pages/cashguard/CashGuardConfigDialogWidget.h"

#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/DialogParts.h"
#include "gui/widgets/DigitsValidator.h"
#include "gui/widgets/EditableTextField.h"
#include "gui/widgets/TextStyles.h"
#include "gui/widgets/ThemeColors.h"
#include "l10n/AppLocalizations.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QValidator>

#include <limits>
#include <memory>

namespace {
// The server field takes a host name or address only; the path field a path without query or fragment.
// Spaces at either end are allowed while typing: they are trimmed when the edit is taken.
class PeerTextValidator : public QValidator
{
public:
    // True checks the text as a path, false as a server name.
    explicit PeerTextValidator(bool path) : _path(path) {}

    State validate(QString& input, int&) const override
    {
        const QString text = input.trimmed();
        const QString refused = _path ? QStringLiteral("?#") : QStringLiteral("/\\@?#% ");
        for (const QChar character : text) {
            if (refused.contains(character) || (!_path && character.isSpace()))
                return Invalid;
        }
        // A path such as "api" may stand while the leading slash is still to be typed, but it does
        // not count as acceptable input. An empty path does.
        if (_path && !text.isEmpty() && !text.startsWith(u'/'))
            return Intermediate;
        return Acceptable;
    }

private:
    bool _path;
};

// A port field may be emptied: that keeps the port as it was.
class PortValidator : public DigitsValidator
{
public:
    using DigitsValidator::DigitsValidator;

    State validate(QString& input, int& pos) const override
    {
        return input.isEmpty() ? Acceptable : DigitsValidator::validate(input, pos);
    }
};

QString withoutColon(const QString& label)
{
    // "Port:" and "Port :" both become "Port"; a label without a colon comes back unchanged.
    return label.endsWith(u':') ? label.chopped(1).trimmed() : label;
}
} // namespace

// _openedHash is taken from _config, not from the moved-from fields, and so relies on _config
// being declared before it.
CashGuardConfigDialogWidget::CashGuardConfigDialogWidget(Fields fields, QWidget* parent)
    : QDialog(parent), _texts(fields.texts), _config(std::move(fields.config)), _openedHash(_config.hash())
{
    DialogParts::prepare(this, QStringLiteral("cgConfigDialog"));
    setWindowTitle(_texts.cgConfig());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addWidget(DialogParts::title(_texts.cgConfig(), this));

    auto* endpointRow = new QHBoxLayout;
    endpointRow->setSpacing(8);
    auto* endpointLabel = new QLabel(_texts.cgConfigEndpointUrl(), this);
    endpointLabel->setFont(TextStyles::body());
    _endpoint = new QLabel(this);
    _endpoint->setObjectName(QStringLiteral("endpointUrlText"));
    _endpoint->setFont(TextStyles::mediumTitle());
    _endpoint->setTextFormat(Qt::PlainText);
    _endpoint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    endpointRow->addWidget(endpointLabel);
    endpointRow->addWidget(_endpoint, 1);
    column->addLayout(endpointRow);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(1, 1);
    // The rows stand in the order of Row, because the loop below casts the index to it. The
    // password is no part of the configuration and comes from the fields by itself.
    const std::pair<QString, QString> rows[] = {
        {_texts.cgConfigServer(), QString::fromStdString(_config.server)},
        {_texts.cgConfigPort(), QString::number(_config.port)},
        {_texts.cgConfigPath(), QString::fromStdString(_config.path)},
        {_texts.cgConfigUsername(), QString::fromStdString(_config.username)},
        {_texts.cgConfigPassword(), fields.password},
    };
    QWidget* previous = nullptr;
    for (int index = 0; index < 5; ++index) {
        auto* label = new QLabel(rows[index].first, this);
        label->setFont(TextStyles::mediumTitle());
        EditableTextField* field = _makeField(static_cast<Row>(index), rows[index].first, rows[index].second);
        label->setBuddy(field);
        grid->addWidget(label, index, 0);
        grid->addWidget(field, index, 1);
        if (previous)
            setTabOrder(previous, field);
        previous = field;
    }
    column->addLayout(grid);

    const DialogParts::Buttons buttons = DialogParts::addButtons(this, column, _texts.buttonCancel(),
                                                                 _texts.buttonApply(), QStringLiteral("applyButton"));
    // The button exists only from here on. The fields are made earlier and their signals already
    // lead to _showApply(), which therefore checks _apply for null.
    _apply = buttons.confirm;
    setTabOrder(previous, buttons.cancel);
    setMinimumWidth(560);
    _showEndpoint();
    _showApply();
}

bool CashGuardConfigDialogWidget::canApply() const
{
    return _canApply(_config, _password);
}

bool CashGuardConfigDialogWidget::_canApply(const CashGuardConfig& config, const std::optional<QString>& password) const
{
    // Typing a setting back to its opened value restores the hash and turns Apply off again. A
    // password counts as soon as it is set, whatever it is, since the hash does not cover it.
    return config.valid() && (config.hash() != _openedHash || password.has_value());
}

EditableTextField* CashGuardConfigDialogWidget::_makeField(Row row, const QString& label, const QString& text)
{
    // Indexed by Row, so the order must follow the enumeration.
    static const char16_t* const names[] = {u"field_server", u"field_port", u"field_path", u"field_username",
                                            u"field_password"};
    std::shared_ptr<QValidator> filter;
    // The username and password rows get no filter and take any text.
    if (row == Row::server || row == Row::path)
        filter = std::make_shared<PeerTextValidator>(row == Row::path);
    else if (row == Row::port)
        filter = std::make_shared<PortValidator>(0, std::numeric_limits<qint64>::max());
    // The field is known only once made; the commit reaches it through this.
    auto self = std::make_shared<EditableTextField*>(nullptr);
    auto* field = new EditableTextField(
        {.text = text,
         .onChanged = [this, row, self](const QString& committed) { _take(row, *self, committed); },
         .inputFormatters = filter,
         .underlined = true,
         .obscureText = row == Row::password,
         .accessibleName = withoutColon(label),
         // A port too long to read as a number at all.
         .refusedText = row == Row::port ? _texts.numberTooLarge(65535) : QString()},
        this);
    *self = field;
    field->setObjectName(QString::fromUtf16(names[static_cast<int>(row)]));
    // Apply follows the text as it is typed; the click on it is what commits the text.
    connect(field, &QLineEdit::textChanged, this, [this] { _showApply(); });
    // The position in the list is the row: _showApply() casts it back to Row, so fields must be
    // made in row order.
    _fields.push_back(field);
    return field;
}

// Static and working only on what it is handed, so that it can fill the dialog's own members or a
// trial copy alike.
void CashGuardConfigDialogWidget::_takeInto(CashGuardConfig& config, std::optional<QString>& password, Row row,
                                            const QString& text)
{
    // What names the peer is trimmed however the edit ended; a password is taken as typed.
    const QString trimmed = text.trimmed();
    switch (row) {
    case Row::server:
        config.server = trimmed.toStdString();
        break;
    case Row::path:
        config.path = trimmed.toStdString();
        break;
    case Row::username:
        config.username = trimmed.toStdString();
        break;
    case Row::port: {
        bool number = false;
        // An empty or unreadable text leaves number false and the port as it was.
        const qint64 port = trimmed.toLongLong(&number);
        if (number)
            config.port = port;
        break;
    }
    case Row::password:
        password = text;
        break;
    }
}

void CashGuardConfigDialogWidget::_take(Row row, EditableTextField* field, const QString& text)
{
    const QString trimmed = text.trimmed();
    _takeInto(_config, _password, row, text);
    if (field && row != Row::password) {
        // The port is shown as stored: with port 80 stored, an emptied field shows 80 again, and
        // "0080" becomes "80". The other rows show the trimmed text. The password is left out,
        // since it is kept exactly as typed.
        const QString shown = row == Row::port ? QString::number(_config.port) : trimmed;
        if (field->value() != shown || field->text() != shown)
            field->setValue(shown);
    }
    _showEndpoint();
    _showApply();
}

void CashGuardConfigDialogWidget::_showEndpoint()
{
    _endpoint->setText(QString::fromStdString(_config.endpointUrl()));
}

void CashGuardConfigDialogWidget::_showApply()
{
    // The settings as they will be once the text being typed is committed (a text the field refuses is not).
    CashGuardConfig config = _config;
    std::optional<QString> password = _password;
    for (qsizetype index = 0; index < _fields.size(); ++index) {
        const EditableTextField* field = _fields[index];
        // Only fields with uncommitted text matter, as the rest is already in _config. A path
        // still lacking its slash is skipped, so Apply is judged by the path committed last.
        if (field->text() != field->value() && field->hasAcceptableInput())
            _takeInto(config, password, static_cast<Row>(index), field->text());
    }
    if (_apply)
        _apply->setEnabled(_canApply(config, password));
}
