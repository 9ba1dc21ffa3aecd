#include "managers/ElementStorageManager.h"

#include "async/Guarded.h"
#include "kx_storage_repository/DurableFile.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcStorage, "ElementStorageManager")

using kx::async::guarded;
using kx::json::Json;

struct ReadResult
{
    enum class State
    {
        missing,
        ok,
        unreadable
    } state = State::missing;
    Json list; // the "all" array when ok
    QString problem;
    // The file's members besides "all" (another version's), as the text that follows the list: ',"version":3'.
    std::string tail;
    // Elements that could not be read, by their position in the list, as they stand in the file.
    std::vector<std::pair<std::size_t, std::string>> unreadable;
};

constexpr int documentDepth = 64;

// The end of the JSON value that begins at `at`, found by its brackets and strings alone: a value that
// cannot be parsed (nested too deep, not UTF-8) still has an end. npos when there is none in the text.
std::size_t valueEnd(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return std::string_view::npos;
    int depth = 0;
    bool inString = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
                if (depth == 0)
                    return i + 1;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            ++depth;
            break;
        case ']':
        case '}':
            if (depth == 0)
                return i; // a scalar ends where its container does
            if (--depth == 0)
                return i + 1;
            break;
        case ',':
        case ' ':
        case '\t':
        case '\r':
        case '\n':
            if (depth == 0)
                return i;
            break;
        default:
            break;
        }
    }
    return depth == 0 && !inString ? text.size() : std::string_view::npos;
}

std::size_t skipSpace(std::string_view text, std::size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
        ++at;
    return at;
}

// A list file whose document as a whole cannot be read: when only elements of its list are at fault, the
// others are read one by one and those are set aside. False when the file's own shape is broken.
bool readElementByElement(std::string_view text, ReadResult& result)
{
    std::size_t at = skipSpace(text, 0);
    if (at >= text.size() || text[at] != '{')
        return false;
    at = skipSpace(text, at + 1);
    Json list = Json::array();
    std::string tail;
    std::vector<std::pair<std::size_t, std::string>> unreadable;
    bool first = true;
    while (at < text.size() && text[at] != '}') {
        if (!first) {
            if (text[at] != ',')
                return false;
            at = skipSpace(text, at + 1);
        }
        first = false;
        const std::size_t keyEnd = valueEnd(text, at);
        if (keyEnd == std::string_view::npos || text[at] != '"')
            return false;
        const std::optional<Json> key = kx::json::parseLimited(text.substr(at, keyEnd - at));
        if (!key || !key->is_string())
            return false;
        at = skipSpace(text, keyEnd);
        if (at >= text.size() || text[at] != ':')
            return false;
        at = skipSpace(text, at + 1);
        const std::size_t end = valueEnd(text, at);
        if (end == std::string_view::npos || end == at)
            return false;
        const std::string_view value = text.substr(at, end - at);
        if (key->get<std::string>() == "all" && value.front() == '[') {
            std::size_t inner = skipSpace(value, 1);
            for (std::size_t position = 0; inner < value.size() && value[inner] != ']'; ++position) {
                if (position > 0) {
                    if (value[inner] != ',')
                        return false;
                    inner = skipSpace(value, inner + 1);
                }
                const std::size_t elementEnd = valueEnd(value, inner);
                if (elementEnd == std::string_view::npos || elementEnd == inner)
                    return false;
                const std::string_view element = value.substr(inner, elementEnd - inner);
                std::optional<Json> parsed = kx::json::parseLimited(element, documentDepth - 2);
                if (parsed && parsed->is_object())
                    list.push_back(std::move(*parsed));
                else
                    unreadable.emplace_back(position, std::string(element));
                inner = skipSpace(value, elementEnd);
            }
            if (inner >= value.size())
                return false;
        } else {
            // Another member of the file must be readable as it is: only elements are set aside.
            const std::optional<Json> parsed = kx::json::parseLimited(value, documentDepth - 1);
            if (!parsed)
                return false;
            tail += ',' + key->dump() + ':' + parsed->dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        at = skipSpace(text, end);
    }
    if (at >= text.size() || skipSpace(text, at + 1) != text.size())
        return false;
    result.state = ReadResult::State::ok;
    result.list = std::move(list);
    result.tail = std::move(tail);
    result.unreadable = std::move(unreadable);
    return true;
}

ReadResult readListFile(const QString& path)
{
    ReadResult result;
    QFile file(path);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.state = ReadResult::State::unreadable;
        result.problem = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.state = ReadResult::State::unreadable;
        result.problem = file.errorString();
        return result;
    }
    // An empty file is what a fresh file store starts with: it reads as the empty object.
    const std::string_view text(bytes.data(), static_cast<std::size_t>(bytes.size()));
    std::optional<Json> document =
        bytes.trimmed().isEmpty() ? Json::object() : kx::json::parseLimited(text, documentDepth);
    if (!document && readElementByElement(text, result))
        return result;
    if (!document || !document->is_object()) {
        result.state = ReadResult::State::unreadable;
        result.problem = QStringLiteral("not a JSON object");
        return result;
    }
    auto all = document->find("all");
    if (all != document->end() && !all->is_array() && !all->is_null()) {
        result.state = ReadResult::State::unreadable;
        result.problem = QStringLiteral("\"all\" is not a list");
        return result;
    }
    result.state = ReadResult::State::ok;
    Json list = (all != document->end() && all->is_array()) ? std::move(*all) : Json::array();
    // An element that is no record at all is set aside like one that cannot be parsed.
    if (std::any_of(list.begin(), list.end(), [](const Json& element) { return !element.is_object(); })) {
        Json objects = Json::array();
        for (std::size_t position = 0; position < list.size(); ++position) {
            if (list[position].is_object())
                objects.push_back(std::move(list[position]));
            else
                result.unreadable.emplace_back(position,
                                               list[position].dump(-1, ' ', false, Json::error_handler_t::replace));
        }
        list = std::move(objects);
    }
    result.list = std::move(list);
    for (auto it = document->begin(); it != document->end(); ++it)
        if (it.key() != "all")
            result.tail +=
                ',' + Json(it.key()).dump() + ':' + it.value().dump(-1, ' ', false, Json::error_handler_t::replace);
    return result;
}

// A text that is not UTF-8 is written with replacement characters rather than failing the whole save.
std::string encodeJson(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// {"all":[...]} without copying the list into a document first; `tail` holds the file's other members.
QByteArray encodeListFile(const Json& list, const std::string& tail)
{
    std::string text = "{\"all\":";
    text += encodeJson(list);
    text += tail;
    text += '}';
    return QByteArray::fromStdString(text);
}

using ElementTexts = ElementStorageManagerBase::ElementTexts;

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QString error;
    return kx::files::writeDurably(path, bytes, &error) ? QString() : (error.isEmpty() ? QStringLiteral("?") : error);
}

// The list file from elements encoded one by one: a compact array is its elements' texts between commas.
// Written piece by piece, the texts are never joined into one buffer: that would be megabytes on every
// save, in a heap of the worker that keeps them.
QString writeTextsFile(const QString& path, const ElementTexts& texts, std::size_t begin, std::size_t end,
                       const std::string& tail)
{
    std::vector<QByteArrayView> pieces;
    pieces.reserve(2 * (end - begin) + 4);
    pieces.emplace_back("{\"all\":[");
    for (std::size_t i = begin; i < end; ++i) {
        if (i != begin)
            pieces.emplace_back(",");
        pieces.emplace_back(texts[i]->data(), static_cast<qsizetype>(texts[i]->size()));
    }
    pieces.emplace_back("]");
    pieces.emplace_back(tail.data(), static_cast<qsizetype>(tail.size()));
    pieces.emplace_back("}");
    QString error;
    return kx::files::writeDurably(path, pieces, &error) ? QString() : (error.isEmpty() ? QStringLiteral("?") : error);
}

// Writes on a worker thread; the caller resumes on the event loop. Empty text means written.
QFuture<QString> writeInBackground(const QString& path, QByteArray bytes)
{
    return QtConcurrent::run([path, bytes = std::move(bytes)] { return writeFile(path, bytes); });
}

// What a save made and wrote on the worker: the write's error (empty: written), or, for a list long enough
// for an archive, its texts, not written yet.
struct MadeAndWritten
{
    QString error;
    std::shared_ptr<const ElementTexts> longList;
};

// Making and encoding the list stay on the worker. Only a list that needs an archive first comes back.
QFuture<MadeAndWritten> makeAndWriteInBackground(const QString& path, std::function<ElementTexts()> make,
                                                 std::string tail)
{
    return QtConcurrent::run([path, make = std::move(make), tail = std::move(tail)] {
        auto texts = std::make_shared<const ElementTexts>(make());
        if (texts->size() >= static_cast<std::size_t>(ElementStorageManagerBase::archiveThreshold))
            return MadeAndWritten{{}, std::move(texts)};
        return MadeAndWritten{writeTextsFile(path, *texts, 0, texts->size(), tail), nullptr};
    });
}

QFuture<QString> writeTextsInBackground(const QString& path, std::shared_ptr<const ElementTexts> texts,
                                        std::size_t begin, std::size_t end, std::string tail)
{
    return QtConcurrent::run([path, texts = std::move(texts), begin, end, tail = std::move(tail)] {
        return writeTextsFile(path, *texts, begin, end, tail);
    });
}

// Encoding the list is the larger part of a save: it is done on the worker, which also frees it.
QFuture<QString> writeListInBackground(const QString& path, Json list, std::string tail)
{
    return QtConcurrent::run([path, list = std::move(list), tail = std::move(tail)]() mutable {
        const QByteArray bytes = encodeListFile(list, tail);
        list = Json();
        return writeFile(path, bytes);
    });
}
} // namespace

ElementStorageManagerBase::ElementStorageManagerBase(QString fileName, QString folder, Callbacks callbacks)
    : _reader(std::move(callbacks.reader)), _fileName(std::move(fileName)), _supplier(std::move(callbacks.supplier)),
      _makeList(std::move(callbacks.makeList)), _loaded(std::move(callbacks.loaded)),
      _cleared(std::move(callbacks.cleared)), _folder(std::move(folder))
{
}

QString ElementStorageManagerBase::filePath() const
{
    return QDir(_folder).filePath(_fileName);
}

QString ElementStorageManagerBase::archiveFileName(const QString& fileName, const QDateTime& at)
{
    const QString stamp = at.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A name without an extension still gets its time stamp: the archive must never be the list file itself.
    if (dot < 0)
        return fileName + QLatin1Char('-') + stamp;
    return fileName.left(dot) + QLatin1Char('-') + stamp + fileName.mid(dot);
}

std::string ElementStorageManagerBase::elementText(const Json& element)
{
    return encodeJson(element);
}

QString ElementStorageManagerBase::_uniqueArchivePath() const
{
    const QString name = archiveFileName(_fileName, QDateTime::currentDateTime());
    const QDir folder(_folder);
    QString candidate = name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    for (int n = 2; QFileInfo::exists(folder.filePath(candidate)); ++n) {
        const QString suffix = QLatin1Char('-') + QString::number(n);
        candidate = dot < 0 ? name + suffix : name.left(dot) + suffix + name.mid(dot);
    }
    return folder.filePath(candidate);
}

QCoro::Task<> ElementStorageManagerBase::load()
{
    // The owner may be gone by the time a read or write comes back; the file work itself is
    // self-contained and finishes regardless.
    ++_loadsRunning;
    qCDebug(lcStorage).noquote() << u"load(): awaiting readiness for file "_s + _fileName;
    const QString path = filePath();
    // Handed over by pointer: a future gives out copies of its result, and a copy of a large list's
    // document costs as much as reading it.
    std::shared_ptr<ReadResult> read;
    {
        auto reading =
            guarded(this, QtConcurrent::run([path] { return std::make_shared<ReadResult>(readListFile(path)); }));
        std::optional<std::shared_ptr<ReadResult>> got = co_await reading;
        if (!got)
            co_return;
        read = std::move(*got);
    } // the future's own copy goes with it
    // A small file can be read before the wait above begins, and then that wait does not wait. The list
    // is taken in from the event loop all the same, never inside the call that started the load: a
    // service being built at start-up, and the window built after it, are set up by then.
    auto nextTurn = guarded(this, QCoro::sleepFor(std::chrono::milliseconds(0)));
    if (!co_await nextTurn)
        co_return;
    ReadResult& result = *read;

    if (result.state == ReadResult::State::missing) {
        auto creating = guarded(this, writeInBackground(path, QByteArrayLiteral("{}")));
        const std::optional<QString> created = co_await creating;
        if (!created)
            co_return;
        const QString& error = *created;
        if (!error.isEmpty())
            qCWarning(lcStorage).noquote() << u"load(): cannot create file "_s + _fileName + u": "_s + error;
    } else if (result.state == ReadResult::State::unreadable) {
        const QString aside = kx::files::moveAside(path);
        if (aside.isEmpty()) {
            _refuseWrites = true;
            qCWarning(lcStorage).noquote() << u"load(): file "_s + _fileName + u" is unusable ("_s + result.problem +
                                                  u") and cannot be moved aside; it will not be written"_s;
        } else {
            qCWarning(lcStorage).noquote() << u"load(): file "_s + _fileName + u" is unusable ("_s + result.problem +
                                                  u"), moved to "_s + QFileInfo(aside).fileName();
        }
    }

    if (!result.unreadable.empty()) {
        // Left out of the list, kept beside it with their places: the next save must not lose them.
        const QString side = _keepUnreadable(result.unreadable);
        if (side.isEmpty()) {
            const QString aside = kx::files::moveAside(path);
            if (aside.isEmpty())
                _refuseWrites = true;
            qCWarning(lcStorage).noquote()
                << u"load(): unreadable elements of "_s + _fileName + u" cannot be kept beside it; the file "_s +
                       (aside.isEmpty() ? u"will not be written"_s : u"was moved to "_s + QFileInfo(aside).fileName());
        }
    }
    if (result.state == ReadResult::State::ok)
        _fileTail = std::move(result.tail);

    qCDebug(lcStorage).noquote() << u"load(): got data from file "_s + _fileName;
    _cleared();
    for (const Json& element : result.list) {
        if (element.is_object())
            _reader(element);
    }
    _loaded();
    // The document's thousands of blocks belong to a worker's heap. Freed here, each free would take
    // that heap's lock and contend with whatever the worker does next; freed on a worker, and before
    // the load counts as done, they cost a fraction of that.
    auto freeing = guarded(this, QtConcurrent::run([done = std::move(read)]() mutable { done.reset(); }));
    if (!co_await freeing)
        co_return;
    --_loadsRunning;
    emit loadFinished();
}

QCoro::Task<> ElementStorageManagerBase::save()
{
    if (_writeMutex) {
        qCDebug(lcStorage).noquote() << u"save(): hit write-mutex for file "_s + _fileName;
        QTimer::singleShot(_writeRetryDelay, this, [this] { save(); });
        co_return;
    }
    // Taken before the archive is awaited: the list is written even when the owner goes meanwhile.
    const QPointer<const QObject> owner(this);
    _writeMutex = true;
    qCDebug(lcStorage).noquote() << u"save(): awaiting readiness for file "_s + _fileName;
    // A save must never write before a running load has handed the file's elements to the owner:
    // it would replace the stored list with whatever the owner held so far.
    while (_loadsRunning > 0) {
        auto loaded = qCoro(this, &ElementStorageManagerBase::loadFinished);
        co_await loaded;
    }

    if (_refuseWrites) {
        qCWarning(lcStorage).noquote() << u"save(): file "_s + _fileName + u" is kept as it is; not written"_s;
        _writeMutex = false;
        emit saveFinished(false);
        co_return;
    }

    const QString path = filePath();
    // A copy: the list is written after the archive even when the owner is gone by then.
    const std::string tail = _fileTail;
    std::optional<QString> outcome;
    bool archived = false;
    // The archive is written before the shortened list: if it cannot be written, the elements stay in the
    // list file rather than being lost. Only locals are touched until the list is written.
    if (_makeList) {
        auto making = guarded(owner, makeAndWriteInBackground(path, _makeList(), tail));
        std::optional<MadeAndWritten> made = co_await making;
        if (!made)
            co_return;
        if (std::shared_ptr<const ElementTexts> texts = std::move(made->longList)) {
            QCoro::Task<bool> archiving = _writeArchive(
                [texts, tail](QString archivePath) {
                    return writeTextsInBackground(archivePath, texts, keepCount, texts->size(), tail);
                },
                texts->size() - keepCount);
            archived = co_await archiving;
            auto writing =
                guarded(owner, writeTextsInBackground(path, texts, 0, archived ? keepCount : texts->size(), tail));
            outcome = co_await writing;
        } else {
            outcome = std::move(made->error);
        }
    } else {
        Json list = _supplier();
        if (list.size() >= static_cast<std::size_t>(archiveThreshold)) {
            auto rest = std::make_shared<Json>(list.begin() + keepCount, list.end());
            const std::size_t count = rest->size();
            QCoro::Task<bool> archiving = _writeArchive(
                [rest, tail](QString archivePath) {
                    return writeListInBackground(archivePath, std::move(*rest), tail);
                },
                count);
            archived = co_await archiving;
            if (archived)
                list.erase(list.begin() + keepCount, list.end());
        }
        auto writing = guarded(owner, writeListInBackground(path, std::move(list), tail));
        outcome = co_await writing;
    }
    if (!outcome)
        co_return;
    const QString& error = *outcome;
    const bool written = error.isEmpty();
    if (written) {
        qCDebug(lcStorage).noquote() << u"save(): saved and flushed file "_s + _fileName;
        if (archived)
            load();
    } else {
        qCWarning(lcStorage).noquote() << u"save(): writing file "_s + _fileName + u" failed: "_s + error;
    }
    _writeMutex = false;
    emit saveFinished(written);
}

QCoro::Task<bool> ElementStorageManagerBase::_writeArchive(std::function<QFuture<QString>(QString)> write,
                                                           std::size_t count)
{
    const QString path = _uniqueArchivePath();
    QFuture<QString> writing = write(path);
    const QString error = co_await writing;
    if (!error.isEmpty()) {
        qCWarning(lcStorage).noquote() << u"_saveArchive(): writing archive-file "_s + QFileInfo(path).fileName() +
                                              u" failed: "_s + error;
        co_return false;
    }
    qCDebug(lcStorage).noquote() << u"_saveArchive(): saved and flushed last "_s + QString::number(count) +
                                        u" elements to archive-file "_s + QFileInfo(path).fileName();
    co_return true;
}

QString ElementStorageManagerBase::_keepUnreadable(const std::vector<std::pair<std::size_t, std::string>>& elements)
{
    Json kept = Json::array();
    for (const auto& [position, text] : elements) {
        Json entry = Json::object();
        entry["position"] = position;
        // A text that is not UTF-8 cannot stand in JSON as it is; its bytes can.
        const QByteArray bytes = QByteArray::fromStdString(text);
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder(bytes);
        if (!decoder.hasError())
            entry["text"] = text;
        else
            entry["base64"] = bytes.toBase64().toStdString();
        kept.push_back(std::move(entry));
    }
    Json side = Json::object();
    side["file"] = _fileName.toStdString();
    side["elements"] = std::move(kept);
    const QString base =
        filePath() + u".unreadable-elements-"_s + QDateTime::currentDateTime().toString(u"yyyy-MM-dd-HH-mm-ss"_s);
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    const QString error = writeFile(target, QByteArray::fromStdString(encodeJson(side)));
    if (!error.isEmpty()) {
        qCWarning(lcStorage).noquote() << u"load(): cannot write "_s + QFileInfo(target).fileName() + u": "_s + error;
        return {};
    }
    for (const auto& [position, text] : elements)
        qCWarning(lcStorage).noquote()
            << u"load(): element %1 of %2 cannot be read (%3 bytes); left out and kept in %4"_s.arg(position)
                   .arg(_fileName)
                   .arg(text.size())
                   .arg(QFileInfo(target).fileName());
    return target;
}
