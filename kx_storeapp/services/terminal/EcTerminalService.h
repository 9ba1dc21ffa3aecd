#pragma once

#include "entities/terminal/EcTerminal.h"
#include "managers/ElementStorageManager.h"
#include "platform/SecureStore.h"

#include <QObject>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class KxUuid;

// The card terminals, kept in "ec_terminals.json". Their passwords live in the secret store, one entry
// per terminal identifier; the file carries "password": "". The one exception is a password that the
// file itself held (an older file, a hand edit): it stays there until the secret store keeps it across
// a restart, so that a machine without a secret service does not lose it.
class EcTerminalService : public QObject
{
    Q_OBJECT
public:
    EcTerminalService(KxUuid& uuid, SecureStore& secrets, const QString& documentsFolder, QObject* parent = nullptr);

    // In the order they were set up (the file's order), so the page lists them the same way every time.
    std::vector<EcTerminal> allTerminals() const;
    bool hasTerminals() const { return !_terminals.empty(); }
    bool hasTerminal(const std::string& terminalId) const { return _terminals.count(terminalId) > 0; }
    std::optional<EcTerminal> getTerminal(const std::string& terminalId) const;
    // A terminal holding only the name, all else at its defaults; not stored.
    EcTerminal createNewTerminal(const std::string& name) const;

    // Gives a new terminal its identifier (kept on the object even when the terminal is refused),
    // then stores it at once if it is valid.
    void saveTerminal(EcTerminal& terminal);
    // Where the password of the terminal's latest save ended up: stored when it will be there after a
    // restart (in the secret store, or still in the file it came from), failed for a refused terminal or
    // one not saved in this session.
    QCoro::Task<SecureStore::WriteResult> passwordSaved(std::string terminalId);
    void deleteTerminal(const EcTerminal& terminal);

    ElementStorageManagerBase& storage() { return _storage; }
    // True once the stored terminals and their passwords are back in memory.
    bool isLoaded() const { return _loaded; }

signals:
    void changed();
    // The password of a save has found its place (see passwordSaved()).
    void passwordSaveEnded();

private:
    void _readElement(const kx::json::Json& element);
    // Adds or replaces; a new terminal goes to the end of the order.
    void _put(EcTerminal terminal);
    QCoro::Task<> _restorePasswords();
    // An empty password removes the entry (a removal counts as stored).
    QCoro::Task<SecureStore::WriteResult> _storePassword(std::string terminalId, std::string password);
    struct PasswordSave
    {
        std::optional<SecureStore::WriteResult> outcome;
    };
    QCoro::Task<> _keepPassword(std::string terminalId, std::string password, std::shared_ptr<PasswordSave> save);

    KxUuid& _uuid;
    SecureStore& _secrets;
    std::unordered_map<std::string, EcTerminal> _terminals;
    std::vector<std::string> _order;
    // Passwords that stood in the file in plain text, by terminal identifier. Every save writes them back
    // until the secret store has kept them durably; a password edited since is no longer the file's.
    std::unordered_map<std::string, std::string> _passwordsInFile;
    // The latest save of each terminal saved in this session, by identifier.
    std::unordered_map<std::string, std::shared_ptr<PasswordSave>> _passwordSaves;
    bool _loaded = false;
    bool _toldPasswordsStayInFile = false;
    ElementStorageManagerBase _storage;
};
