/*
 * Keeps a list of terminals in memory and in ec_terminals.json, while their passwords go to a
 * separate secret store. Loading fills the maps from the file, then a coroutine fetches missing
 * passwords and moves those found in the file into the store. Saving or deleting updates memory
 * first, starts the store operation without waiting for it, and then saves the file. _order holds
 * the ids in _terminals in list order, and _passwordsInFile holds the passwords the file may still
 * contain. A caller can await passwordSaved() to learn how the latest save ended.
 */
#include "services/terminal/EcTerminalService.h"

#include "async/Guarded.h"
#include "kx_json/kx_json.h"
#include "kx_uuid/KxUuid.h"
#include "platform/SecureStore.h"

#include <QCoroSignal>
#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcTerminals, "EcTerminalService")
}

using kx::async::guarded;

EcTerminalService::EcTerminalService(KxUuid& uuid, SecureStore& secrets, const QString& documentsFolder,
                                     QObject* parent)
    : QObject(parent), _uuid(uuid), _secrets(secrets),
      _storage(QStringLiteral("ec_terminals.json"), documentsFolder,
               {
                   .supplier =
                       [this] {
                           kx::json::Json list = kx::json::Json::array();
                           for (const std::string& id : _order) {
                               kx::json::Json element = _terminals.at(id).toFileJson();
                               // The password field is set here just for ids still in
                               // _passwordsInFile, so erasing an id there takes its password out
                               // at the next save.
                               if (auto kept = _passwordsInFile.find(id); kept != _passwordsInFile.end())
                                   element["password"] = kept->second;
                               list.push_back(std::move(element));
                           }
                           return list;
                       },
                   .reader = [this](const kx::json::Json& element) { _readElement(element); },
                   .cleared =
                       [this] {
                           // The three containers are emptied together: an id left in _order
                           // without its terminal would make at() throw in the supplier.
                           _terminals.clear();
                           _order.clear();
                           _passwordsInFile.clear();
                       },
                   .loaded = [this] { _restorePasswords(); },
               })
{
    // Loading starts in the constructor body because the callbacks reach the maps through this,
    // and the maps must be constructed by then.
    _storage.load();
}

void EcTerminalService::_readElement(const kx::json::Json& element)
{
    EcTerminal terminal = EcTerminal::fromJson(element);
    // The last element with a given id wins, for the password too: if "a" comes first with a
    // password and again without one, the earlier password is dropped.
    if (!terminal.password.empty())
        _passwordsInFile.insert_or_assign(terminal.terminalId, terminal.password);
    else
        _passwordsInFile.erase(terminal.terminalId);
    _put(std::move(terminal));
}

void EcTerminalService::_put(EcTerminal terminal)
{
    // The id is copied first because the terminal is moved from on the next line.
    const std::string id = terminal.terminalId;
    // Only a new id is appended, so a replaced terminal keeps its place: putting A, B and A again
    // leaves the order A, B.
    if (_terminals.insert_or_assign(id, std::move(terminal)).second)
        _order.push_back(id);
}

QCoro::Task<> EcTerminalService::_restorePasswords()
{
    // The ids are collected up front because terminals can be added or deleted during each
    // co_await, which would invalidate a map iterator.
    std::vector<std::string> ids;
    for (const auto& [id, terminal] : _terminals)
        if (terminal.password.empty())
            ids.push_back(id);
    for (const std::string& id : ids) {
        auto reading = guarded(this, _secrets.read(QString::fromStdString(id)));
        // The outer optional is empty when the guard ended the wait, and then no member may be
        // touched; the inner one is empty when there is no password to restore.
        const std::optional<std::optional<QString>> read = co_await reading;
        if (!read)
            co_return;
        const std::optional<QString>& password = *read;
        auto it = _terminals.find(id);
        // The terminal is looked up again after the wait and filled only if its password is still
        // empty, so one typed meanwhile is not overwritten.
        if (password && it != _terminals.end() && it->second.password.empty())
            it->second.password = password->toStdString();
    }
    // Works on a copy, since entries are erased from _passwordsInFile in the loop and may change
    // during the waits.
    std::vector<std::pair<std::string, std::string>> plain(_passwordsInFile.begin(), _passwordsInFile.end());
    std::size_t moved = 0;
    std::size_t keptInFile = 0;
    for (const auto& [id, password] : plain) {
        auto storing = guarded(this, _storePassword(id, password));
        const std::optional<SecureStore::WriteResult> stored = co_await storing;
        if (!stored)
            co_return;
        const SecureStore::WriteResult result = *stored;
        // Only a store that outlives the process may take the password out of the file; one edited or
        // deleted meanwhile is no longer the file's.
        auto kept = _passwordsInFile.find(id);
        if (kept == _passwordsInFile.end() || kept->second != password)
            continue;
        if (result == SecureStore::WriteResult::stored) {
            _passwordsInFile.erase(kept);
            ++moved;
        } else if (result == SecureStore::WriteResult::inMemoryOnly) {
            ++keptInFile;
        }
    }
    // The exchange runs only when something stayed in the file, so the warning appears at most
    // once per service object.
    if (keptInFile > 0 && !std::exchange(_toldPasswordsStayInFile, true))
        qCWarning(lcTerminals).noquote()
            << QStringLiteral("restorePasswords(): no secret store keeps passwords across a restart; %1 terminal "
                              "password(s) stay in ec_terminals.json until one is available")
                   .arg(keptInFile);
    // Rewrites the file at once so that a password now in the secret store does not stay on disk.
    if (moved > 0) {
        qCDebug(lcTerminals).noquote()
            << QStringLiteral("_storageDidLoad(): moved %1 password(s) to the secret store").arg(moved);
        _storage.save();
    }
    _loaded = true;
    emit changed();
}

// Parameters are taken by value because the coroutine can outlive the caller's strings. An empty
// password means removing the entry.
QCoro::Task<SecureStore::WriteResult> EcTerminalService::_storePassword(std::string terminalId, std::string password)
{
    const QString key = QString::fromStdString(terminalId);
    SecureStore::WriteResult result = SecureStore::WriteResult::stored;
    if (password.empty()) {
        QCoro::Task<bool> removing = _secrets.remove(key);
        if (!co_await removing)
            result = SecureStore::WriteResult::failed;
    } else {
        QCoro::Task<SecureStore::WriteResult> writing = _secrets.write(key, QString::fromStdString(password));
        result = co_await writing;
    }
    if (result == SecureStore::WriteResult::failed)
        qCWarning(lcTerminals).noquote() << u"saveTerminal(): the password of terminal "_s + key +
                                                u" could not be kept in the secret store"_s;
    co_return result;
}

std::vector<EcTerminal> EcTerminalService::allTerminals() const
{
    std::vector<EcTerminal> list;
    list.reserve(_terminals.size());
    for (const std::string& id : _order)
        list.push_back(_terminals.at(id));
    return list;
}

std::optional<EcTerminal> EcTerminalService::getTerminal(const std::string& terminalId) const
{
    auto it = _terminals.find(terminalId);
    if (it == _terminals.end())
        return std::nullopt;
    return it->second;
}

EcTerminal EcTerminalService::createNewTerminal(const std::string& name) const
{
    return EcTerminal::fromJson(kx::json::Json{{"name", name}});
}

void EcTerminalService::saveTerminal(EcTerminal& terminal)
{
    // The new id is written back through the reference before the validity check, so the caller's
    // terminal has one even when it is not saved.
    if (terminal.terminalId.empty())
        terminal.terminalId = _uuid.v1().toStdString();
    if (!terminal.valid()) {
        // Forgets any earlier save, so passwordSaved() answers failed instead of reporting an
        // older outcome.
        _passwordSaves.erase(terminal.terminalId);
        return;
    }
    // A password typed here never goes into the file; only the one the file already held may stay there.
    if (auto kept = _passwordsInFile.find(terminal.terminalId);
        kept != _passwordsInFile.end() && kept->second != terminal.password)
        _passwordsInFile.erase(kept);
    _put(terminal);
    auto save = std::make_shared<PasswordSave>();
    // Each save gets its own record. An older save still running writes to the record it holds and
    // cannot pass for the newer one.
    _passwordSaves[terminal.terminalId] = save;
    _keepPassword(terminal.terminalId, terminal.password, std::move(save));
    emit changed();
    _storage.save();
}

QCoro::Task<> EcTerminalService::_keepPassword(std::string terminalId, std::string password,
                                               std::shared_ptr<PasswordSave> save)
{
    auto storing = guarded(this, _storePassword(terminalId, password));
    const std::optional<SecureStore::WriteResult> stored = co_await storing;
    if (!stored)
        co_return;
    // The password the file held stays there until a secret store keeps it: it outlives the process too.
    const auto kept = _passwordsInFile.find(terminalId);
    // If the file holds "x" and "x" is saved, the outcome is stored even when the store kept it in
    // memory only; a newly typed "y" gets the store's own result.
    const bool inFile = kept != _passwordsInFile.end() && kept->second == password;
    save->outcome = inFile ? SecureStore::WriteResult::stored : *stored;
    emit passwordSaveEnded();
}

QCoro::Task<SecureStore::WriteResult> EcTerminalService::passwordSaved(std::string terminalId)
{
    const auto found = _passwordSaves.find(terminalId);
    if (found == _passwordSaves.end())
        co_return SecureStore::WriteResult::failed;
    // Sharing ownership keeps the record alive across the waits if the terminal is saved again or
    // deleted.
    const std::shared_ptr<const PasswordSave> save = found->second;
    // The signal does not say which save ended, so this record is checked after each one. Checking
    // before the first wait also covers a save that has already finished.
    while (!save->outcome) {
        auto ended = guarded(this, qCoro(this, &EcTerminalService::passwordSaveEnded));
        if (!co_await ended)
            co_return SecureStore::WriteResult::failed;
    }
    const SecureStore::WriteResult outcome = *save->outcome;
    co_return outcome;
}

void EcTerminalService::deleteTerminal(const EcTerminal& terminal)
{
    // An unknown id changes nothing, so no signal is sent and no file is written.
    if (_terminals.erase(terminal.terminalId) == 0)
        return;
    _passwordSaves.erase(terminal.terminalId);
    std::erase(_order, terminal.terminalId);
    _passwordsInFile.erase(terminal.terminalId);
    // The entry goes with the terminal: transactions keep their own copies without a password.
    _storePassword(terminal.terminalId, {});
    emit changed();
    _storage.save();
}
