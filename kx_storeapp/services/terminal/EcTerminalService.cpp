#include "services/terminal/EcTerminalService.h"

#include "kx_json/kx_json.h"
#include "kx_uuid/KxUuid.h"
#include "platform/SecureStore.h"

#include <QLoggingCategory>
#include <QPointer>

namespace {
Q_LOGGING_CATEGORY(lcTerminals, "EcTerminalService")
}

EcTerminalService::EcTerminalService(KxUuid& uuid, SecureStore& secrets, const QString& documentsFolder,
                                     QObject* parent)
    : QObject(parent), m_uuid(uuid), m_secrets(secrets),
      m_storage([this](const kx::json::Json& element) { readElement(element); },
                QStringLiteral("ec_terminals.json"),
                [this] {
                    kx::json::Json list = kx::json::Json::array();
                    for (const auto& [id, terminal] : m_terminals)
                        list.push_back(terminal.toFileJson());
                    return list;
                },
                [this] { restorePasswords(); },
                [this] {
                    m_terminals.clear();
                    m_plainTextPasswords.clear();
                },
                documentsFolder)
{
    m_storage.load();
}

void EcTerminalService::readElement(const kx::json::Json& element)
{
    EcTerminal terminal = EcTerminal::fromJson(element);
    if (!terminal.password.empty())
        m_plainTextPasswords.push_back(terminal.terminalId);
    m_terminals.insert_or_assign(terminal.terminalId, std::move(terminal));
}

QCoro::Task<> EcTerminalService::restorePasswords()
{
    const QPointer<EcTerminalService> self(this);
    std::vector<std::string> ids;
    for (const auto& [id, terminal] : m_terminals)
        if (terminal.password.empty())
            ids.push_back(id);
    for (const std::string& id : ids) {
        QCoro::Task<std::optional<QString>> reading = m_secrets.read(QString::fromStdString(id));
        const std::optional<QString> password = co_await reading;
        if (!self)
            co_return;
        auto it = m_terminals.find(id);
        if (password && it != m_terminals.end() && it->second.password.empty())
            it->second.password = password->toStdString();
    }
    const std::vector<std::string> plain = std::exchange(m_plainTextPasswords, {});
    for (const std::string& id : plain) {
        auto it = m_terminals.find(id);
        if (it != m_terminals.end()) {
            QCoro::Task<> storing = storePassword(id, it->second.password);
            co_await storing;
            if (!self)
                co_return;
        }
    }
    // Rewrites the file at once so that a password found in it does not stay on disk.
    if (!plain.empty()) {
        qCDebug(lcTerminals).noquote() << QStringLiteral("_storageDidLoad(): moved %1 password(s) to the secret store")
                                              .arg(plain.size());
        m_storage.save();
    }
    m_loaded = true;
    emit changed();
}

QCoro::Task<> EcTerminalService::storePassword(std::string terminalId, std::string password)
{
    const QString key = QString::fromStdString(terminalId);
    QCoro::Task<bool> writing = password.empty() ? m_secrets.remove(key)
                                                 : m_secrets.write(key, QString::fromStdString(password));
    if (!co_await writing)
        qCWarning(lcTerminals).noquote() << "saveTerminal(): the password of terminal " + key +
                                                " could not be kept in the secret store";
}

std::vector<EcTerminal> EcTerminalService::allTerminals() const
{
    std::vector<EcTerminal> list;
    list.reserve(m_terminals.size());
    for (const auto& [id, terminal] : m_terminals)
        list.push_back(terminal);
    return list;
}

std::optional<EcTerminal> EcTerminalService::getTerminal(const std::string& terminalId) const
{
    auto it = m_terminals.find(terminalId);
    if (it == m_terminals.end())
        return std::nullopt;
    return it->second;
}

EcTerminal EcTerminalService::createNewTerminal(const std::string& name) const
{
    return EcTerminal::fromJson(kx::json::Json{{"name", name}});
}

void EcTerminalService::saveTerminal(EcTerminal& terminal)
{
    if (terminal.terminalId.empty())
        terminal.terminalId = m_uuid.v1().toStdString();
    if (!terminal.valid())
        return;
    m_terminals.insert_or_assign(terminal.terminalId, terminal);
    storePassword(terminal.terminalId, terminal.password);
    emit changed();
    m_storage.save();
}

void EcTerminalService::deleteTerminal(const EcTerminal& terminal)
{
    if (m_terminals.erase(terminal.terminalId) == 0)
        return;
    // The entry goes with the terminal: transactions keep their own copies without a password.
    storePassword(terminal.terminalId, {});
    emit changed();
    m_storage.save();
}
