// A write that the disk refuses (full disk, file-size limit) leaves the old file as it was and says so.
// The refusal is real: a forked child lowers its own file-size limit (RLIMIT_FSIZE, with SIGXFSZ ignored
// so the write fails instead of killing it) and writes; the test process itself keeps writing freely.
#include "kx_storage_repository/DurableFile.h"
#include "kx_storage_repository/PreferencesKeyValueStore.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

#include "support/FileSizeLimit.h"

namespace {
enum class Writer
{
    plain,
    pieces,
    preferences
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the preferences store writes for its only value, a text.
QByteArray preferencesFile(const QByteArray& note)
{
    return "{\n  \"note\": \"" + note + "\"\n}";
}

QByteArray warnings; // what was logged as a warning, in the child

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        warnings += message.toUtf8() + '\n';
}

// Writes `bytes` to `path` through the writer; the preferences store writes them as a value, in a file of
// about that size. A failure must come with its reason: the error text, or the store's warning.
bool write(Writer writer, const QString& path, const QByteArray& bytes, QByteArray* reason = nullptr)
{
    bool written = false;
    if (writer == Writer::plain || writer == Writer::pieces) {
        QString errorText;
        if (writer == Writer::plain) {
            written = kx::files::writeDurably(path, bytes, &errorText);
        } else {
            // Pieces of every size, an empty one among them, as a list file is written.
            std::vector<QByteArrayView> pieces;
            const QByteArrayView all(bytes);
            for (qsizetype at = 0, size = 1; at < all.size(); at += size, size = size * 3 + 1)
                pieces.push_back(all.sliced(at, std::min(size, all.size() - at)));
            pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(pieces.size() / 2), QByteArrayView());
            written = kx::files::writeDurably(path, pieces, &errorText);
        }
        if (reason)
            *reason = errorText.toUtf8();
    } else {
        PreferencesKeyValueStore store(path);
        warnings.clear();
        written = QCoro::waitFor(store.setString(QStringLiteral("note"), QString::fromLatin1(bytes)));
        if (reason)
            *reason = warnings;
    }
    return written;
}

} // namespace

Q_DECLARE_METATYPE(Writer)

class DurableFileTest : public QObject
{
    Q_OBJECT
private slots:
    void refusedWriteKeepsOldFile_data();
    void refusedWriteKeepsOldFile();
};

void DurableFileTest::refusedWriteKeepsOldFile_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<qint64>("oldSize"); // -1: no file yet
    QTest::addColumn<qint64>("newSize");
    QTest::addColumn<qint64>("limit");

    // Small writes sit in QSaveFile's buffer until commit(); large ones go to the disk at once.
    for (const auto& [writer, name] : {std::pair(Writer::plain, "plain"), std::pair(Writer::pieces, "pieces"),
                                       std::pair(Writer::preferences, "preferences")}) {
        const QByteArray prefix = QByteArray(name) + ": ";
        QTest::newRow(prefix + "small write, nothing fits") << writer << qint64(40) << qint64(200) << qint64(0);
        QTest::newRow(prefix + "small write, part fits") << writer << qint64(40) << qint64(200) << qint64(100);
        QTest::newRow(prefix + "grows past the old size") << writer << qint64(4000) << qint64(4100) << qint64(4096);
        QTest::newRow(prefix + "large write, part fits") << writer << qint64(1000) << qint64(200000) << qint64(65536);
        QTest::newRow(prefix + "first write, no old file") << writer << qint64(-1) << qint64(200) << qint64(100);
    }
}

void DurableFileTest::refusedWriteKeepsOldFile()
{
    QFETCH(Writer, writer);
    QFETCH(qint64, oldSize);
    QFETCH(qint64, newSize);
    QFETCH(qint64, limit);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.json"));
    const QByteArray newBytes(newSize, 'n');
    QByteArray oldBytes;
    if (oldSize >= 0) {
        QVERIFY(write(writer, path, QByteArray(oldSize, 'o')));
        oldBytes = readFile(path);
        QVERIFY(!oldBytes.isEmpty());
    }

    // 0: refused with a reason; 1: claimed to be written; 2: refused without a word.
    const int outcome = kx::test::runWithFileSizeLimit(static_cast<rlim_t>(limit), [&] {
        qInstallMessageHandler(collectWarnings);
        QByteArray reason;
        if (write(writer, path, newBytes, &reason))
            return 1;
        return reason.isEmpty() ? 2 : 0;
    });
    QCOMPARE(outcome, 0);
    QCOMPARE(QFile::exists(path), oldSize >= 0);
    QCOMPARE(readFile(path), oldBytes);
    // No temporary file is left behind to fill the disk further.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             oldSize >= 0 ? QStringList{QStringLiteral("list.json")} : QStringList{});

    // Once writing works again, the same write goes through.
    QVERIFY(write(writer, path, newBytes));
    QCOMPARE(readFile(path), writer == Writer::preferences ? preferencesFile(newBytes) : newBytes);
}

QTEST_GUILESS_MAIN(DurableFileTest)
#include "DurableFileTest.moc"
