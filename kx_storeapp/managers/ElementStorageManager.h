#pragma once

#include "kx_json/kx_json.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Keeps one list of records in one JSON file {"all": [...]} in the documents folder. The owner holds
// the records; the manager reads them out through a supplier and hands loaded ones to a reader. Saves
// rewrite the whole file atomically; from 2000 elements on, everything after the first 1000 moves to a
// time-stamped archive first. A write mutex keeps writes of one file from overlapping.
class ElementStorageManagerBase : public QObject
{
    Q_OBJECT
public:
    using JsonSupplier = std::function<kx::json::Json()>; // a JSON array of the elements, in the owner's order
    // The elements of a list, each already encoded (elementText), in the owner's order.
    using ElementTexts = std::vector<std::shared_ptr<const std::string>>;
    // For a long list: takes what is needed on the owner's thread and hands back a job that makes the
    // elements' texts on the writer's thread. The job must touch nothing the owner may change meanwhile.
    using ListMaker = std::function<std::function<ElementTexts()>()>;
    using ElementReader = std::function<void(const kx::json::Json&)>;
    using Callback = std::function<void()>;

    static constexpr int keepCount = 1000;
    static constexpr int archiveThreshold = 2000;

    // What the owner hands over; named, so that two callbacks of the same type cannot change places.
    struct Callbacks
    {
        JsonSupplier supplier = {}; // the owner's current list
        ListMaker makeList = {};    // instead of the supplier
        ElementReader reader;       // one stored element back into the owner
        Callback cleared;           // a load is about to hand over its elements: empty the collection
        Callback loaded;            // a load has handed over all its elements
    };

    ElementStorageManagerBase(QString fileName, QString folder, Callbacks callbacks);

    QCoro::Task<> load();
    QCoro::Task<> save();

    const QString& fileName() const { return _fileName; }
    QString filePath() const;
    bool isWriting() const { return _writeMutex; }
    // How long a save that meets a running write waits before it tries again.
    void setWriteRetryDelay(std::chrono::milliseconds delay) { _writeRetryDelay = delay; }

    // The archive name for a file name at a moment: "transactions-2025-03-14-09-05-07.json".
    static QString archiveFileName(const QString& fileName, const QDateTime& at);
    // One element as the list file holds it.
    static std::string elementText(const kx::json::Json& element);

signals:
    // A load (also the one after an archive) has handed over all elements.
    void loadFinished();
    // A save has written the file, or given up on it.
    void saveFinished(bool written);

private:
    // Writes the elements after the first keepCount through `write`, which is given the archive's path.
    QCoro::Task<bool> _writeArchive(std::function<QFuture<QString>(QString)> write, std::size_t count);
    QString _uniqueArchivePath() const;
    // Writes elements that could not be read, with their positions, to a file beside the list file; its
    // path, or "" when it could not be written.
    QString _keepUnreadable(const std::vector<std::pair<std::size_t, std::string>>& elements);

    ElementReader _reader;
    QString _fileName;
    JsonSupplier _supplier;
    ListMaker _makeList;
    Callback _loaded;
    Callback _cleared;
    QString _folder;
    bool _writeMutex = false;
    std::chrono::milliseconds _writeRetryDelay{200};
    int _loadsRunning = 0;
    // Set when a file could not be read nor moved aside: saving would destroy what is still in it.
    bool _refuseWrites = false;
    // The file's members besides "all", as read (another version's), written back after the list.
    std::string _fileTail;
};

// The typed face of the manager: the supplier hands out the owner's records, which write themselves.
template <typename T> class ElementStorageManager : public ElementStorageManagerBase
{
public:
    using Supplier = std::function<std::vector<std::reference_wrapper<const T>>()>;

    struct Callbacks
    {
        Supplier supplier;
        ElementReader reader;
        Callback cleared;
        Callback loaded;
    };

    ElementStorageManager(QString fileName, QString folder, Callbacks callbacks)
        : ElementStorageManagerBase(std::move(fileName), std::move(folder),
                                    {.supplier = _encoder(std::move(callbacks.supplier)),
                                     .reader = std::move(callbacks.reader),
                                     .cleared = std::move(callbacks.cleared),
                                     .loaded = std::move(callbacks.loaded)})
    {
    }

private:
    static JsonSupplier _encoder(Supplier supplier)
    {
        return [supplier = std::move(supplier)] {
            kx::json::Json list = kx::json::Json::array();
            for (const T& element : supplier())
                list.push_back(element.toJson());
            return list;
        };
    }
};
