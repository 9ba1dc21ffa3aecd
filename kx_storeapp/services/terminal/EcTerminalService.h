#pragma once

#include "managers/ElementStorageManager.h"
#include "platform/SecureStore.h"
#include "terminal/EcTerminal.h"

#include <QObject>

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
    // then stores it at once if it is valid. The task tells where its password ended up: stored when it
    // will be there after a restart (in the secret store, or still in the file it came from), failed for a
    // refused terminal.
    QCoro::Task<SecureStore::WriteResult> saveTerminal(EcTerminal& terminal);
    void deleteTerminal(const EcTerminal& terminal);

    ElementStorageManagerBase& storage() { return _storage; }
    // True once the stored terminals and their passwords are back in memory.
    bool isLoaded() const { return _loaded; }

signals:
    void changed();

private:
    void _readElement(const kx::json::Json& element);
    // Adds or replaces; a new terminal goes to the end of the order.
    void _put(EcTerminal terminal);
    QCoro::Task<> _restorePasswords();
    // An empty password removes the entry (a removal counts as stored).
    QCoro::Task<SecureStore::WriteResult> _storePassword(std::string terminalId, std::string password);
    QCoro::Task<SecureStore::WriteResult> _passwordOutcome(std::string terminalId, std::string password);

    KxUuid& _uuid;
    SecureStore& _secrets;
    std::unordered_map<std::string, EcTerminal> _terminals;
    std::vector<std::string> _order;
    // Passwords that stood in the file in plain text, by terminal identifier. Every save writes them back
    // until the secret store has kept them durably; a password edited since is no longer the file's.
    std::unordered_map<std::string, std::string> _passwordsInFile;
    bool _loaded = false;
    bool _toldPasswordsStayInFile = false;
    ElementStorageManagerBase _storage;
};
